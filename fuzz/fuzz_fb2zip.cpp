// .fb2.zip: the input is the FB2 file inside; read by the FB2 reader, «ё» and «е» swapped, written back
// into the archive (only the letters may change) and read again.

#include "fuzz/packagefuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PackageRoundTrip(MakeZip({{QStringLiteral("book.fb2"), InputBytes(data, size)},
                              {QStringLiteral("cover.jpg"), QByteArrayLiteral("jpeg")}}),
                     TDPackageKind::Fb2Zip);
    return 0;
}
