// .docx: the input is the main part (word/document.xml) of a package with a header; read, «ё» and «е»
// swapped, written and read again.

#include "fuzz/packagefuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray rels = QByteArrayLiteral(
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"r1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" "
        "Target=\"header1.xml\"/></Relationships>");
    static const QByteArray header = QByteArrayLiteral(
        "<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:p><w:r><w:t>еще"
        "</w:t></w:r></w:p></w:hdr>");
    PackageRoundTrip(MakeZip({{QStringLiteral("[Content_Types].xml"), QByteArrayLiteral("<Types/>")},
                              {QStringLiteral("word/document.xml"), InputBytes(data, size)},
                              {QStringLiteral("word/_rels/document.xml.rels"), rels},
                              {QStringLiteral("word/header1.xml"), header}}),
                     TDPackageKind::Docx);
    return 0;
}
