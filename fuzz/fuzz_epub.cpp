// .epub: the input is the one chapter of a book whose navigation document points into it; read, «ё» and
// «е» swapped (the table of contents following), written and read again.

#include "fuzz/packagefuzzing.h"

// Wraps each input as the chapter OPS/text/ch1.xhtml of an in-memory EPUB archive and passes it to
// PackageRoundTrip as TDPackageKind::Epub. The fixed parts form the chain a reader follows:
// container.xml names OPS/book.opf, whose manifest lists the chapter and a nav document and whose
// spine orders them. The nav links into the chapter, one link with a fragment, and its labels
// contain «е».
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The rootfile path must stay equal to the OPS/book.opf entry name given to MakeZip below.
    static const QByteArray container =
        QByteArrayLiteral("<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
                          "<rootfile full-path=\"OPS/book.opf\" "
                          "media-type=\"application/oebps-package+xml\"/></rootfiles></container>");
    static const QByteArray opf = QByteArrayLiteral(
        "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\"><manifest>"
        "<item id=\"c1\" href=\"text/ch1.xhtml\" media-type=\"application/xhtml+xml\"/>"
        "<item id=\"nav\" href=\"nav.xhtml\" media-type=\"application/xhtml+xml\" properties=\"nav\"/>"
        "</manifest><spine><itemref idref=\"c1\"/><itemref idref=\"nav\"/></spine></package>");
    // Hrefs are relative to OPS/nav.xhtml, so text/ch1.xhtml resolves to the fuzzed entry; the
    // input may or may not define the #h target.
    static const QByteArray nav = QByteArrayLiteral(
        "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><nav><ol><li><a "
        "href=\"text/ch1.xhtml#h\">Зеленая "
        "елка</a></li><li><a href=\"text/ch1.xhtml\">Еще</a></li></ol></nav></body></html>");
    PackageRoundTrip(MakeZip({{QStringLiteral("mimetype"), QByteArrayLiteral("application/epub+zip")},
                              {QStringLiteral("META-INF/container.xml"), container},
                              {QStringLiteral("OPS/book.opf"), opf},
                              {QStringLiteral("OPS/text/ch1.xhtml"), InputBytes(data, size)},
                              {QStringLiteral("OPS/nav.xhtml"), nav}}),
                     TDPackageKind::Epub);
    return 0;
}
