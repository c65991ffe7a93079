// .odt: the input is content.xml of a package with a header in styles.xml; read, «ё» and «е» swapped,
// written and read again.

#include "fuzz/packagefuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray styles = QByteArrayLiteral(
        "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:master-styles><style:master-"
        "page>"
        "<style:header><text:p>еще</text:p></style:header></style:master-page></office:master-styles>"
        "</office:document-styles>");
    PackageRoundTrip(
        MakeZip({{QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text")},
                 {QStringLiteral("content.xml"), InputBytes(data, size)},
                 {QStringLiteral("styles.xml"), styles}}),
        TDPackageKind::Odt);
    return 0;
}
