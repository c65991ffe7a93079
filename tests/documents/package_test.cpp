/*
 * Tests reading and writing zipped document packages (.docx, .odt, .epub and zipped FB2) through
 * TDDocument. Most tests build or generate a package, open it, and check the lines a reader would
 * see and which part and paragraph they came from. They then change letters through the document
 * or its package, save it, and compare the saved archive entry by entry with the source. Some
 * packages are written by hand with WriteZip from XML held in the test; others come from the
 * packagetest converter helpers, and the test is skipped when a helper yields no file. The letter
 * count returned by WriteYoEverywhere is checked against the per-entry counts from CompareEntries.
 */
#include "core/error.h"
#include "core/filetypes.h"
#include "documents/document.h"
#include "documents/documentsaving.h"
#include "documents/packagedocument.h"
#include "packagetesting.h"
#include "tests/documents/documenttesting.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using packagetest::CompareEntries;
using packagetest::WriteYoEverywhere;

namespace {

// Searching the joined text lets a test look for a sentence with contains() without knowing which
// line holds it.
QString Joined(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

// Loads a package file into a document; the error text, or empty.
QString OpenError(const QString& path) {
    // A fresh document for each call, so one table row's failure cannot leave state behind for the
    // next.
    TDDocument doc;
    try {
        doc.FileOpen(path);
    } catch (const TDError& e) {
        // The message is returned rather than rethrown, so the table test can check every row's
        // text in one loop.
        return e.Message();
    }
    // An empty result means the open succeeded; the caller treats that as a failed expectation.
    return QString();
}

// Declares both the w and mc namespaces, so bodies can use w: elements and mc:AlternateContent.
// The prolog says UTF-8; the UTF-16 test rewrites that word before re-encoding the bytes.
QByteArray Docx(const QString& body) {
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
               "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
               "<w:body>%1</w:body></w:document>")
        .arg(body)
        .toUtf8();
}

// Each package shares one set of relationships: the package points at word/document.xml, and the
// document points at a header part and at an external hyperlink that is not a part in the archive.
// The header's Cyrillic text turns up as the last line read, after the body. The image is 3000
// non-text bytes that must come back unchanged.
QList<ZipEntry> DocxPackage(const QByteArray& document) {
    return {
        {QStringLiteral("[Content_Types].xml"), QByteArrayLiteral("<?xml version=\"1.0\"?><Types/>")},
        {QStringLiteral("_rels/.rels"),
         QByteArrayLiteral(
             "<?xml version=\"1.0\"?><Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"r1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>")},
        {QStringLiteral("word/document.xml"), document},
        {QStringLiteral("word/_rels/document.xml.rels"),
         QByteArrayLiteral(
             "<?xml version=\"1.0\"?><Relationships "
             "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"r2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships/header\" Target=\"header1.xml\"/>"
             "<Relationship Id=\"r3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
             "relationships/hyperlink\" Target=\"http://example.com/\" TargetMode=\"External\"/>"
             "</Relationships>")},
        {QStringLiteral("word/header1.xml"),
         QByteArrayLiteral("<w:hdr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                           "<w:p><w:r><w:t>Колонтитул: еще</w:t></w:r></w:p></w:hdr>")},
        {QStringLiteral("word/media/image1.png"), QByteArray(3000, '\x7f'), true},
    };
}

} // namespace

// Packages made by pandoc: the text a reader sees, «ё» written over every «е», the new package differs only
// in those letters, and read again it has nothing left to write. The table of contents of the e-book
// follows its titles.
TEST(Packages, PandocDocumentsReadAndWriteOnlyLetters) {
    // One directory serves all three formats; the generated and saved files differ only by
    // extension.
    QTemporaryDir dir;
    for (const QString& format : {QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("epub")}) {
        SCOPED_TRACE(format.toStdString());
        QString why;
        // An empty path with a reason in why means no package could be made. GTEST_SKIP returns
        // from the whole test, so the later formats are not tried either.
        const QString path = packagetest::Pandoc(dir.path(), QStringLiteral("Книга"), format, why);
        if (path.isEmpty())
            GTEST_SKIP() << why.toStdString();
        TDDocument doc;
        doc.FileOpen(path);
        ASSERT_NE(doc.Package(), nullptr);
        const QString text = Joined(doc.CommonFile().Lines());
        // Words split by bold and italic are one word; footnotes and table cells are text.
        EXPECT_TRUE(text.contains(QStringLiteral("Мы еще раз увидели зеленую елку и все равно пришли.")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Сноска: еще елка."))) << text.toStdString();
        // Compared as a whole line, not a substring: the word must stand alone on its line.
        EXPECT_TRUE(doc.CommonFile().Lines().contains(QStringLiteral("пришел"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("«еще» и елки, & знак."))) << text.toStdString();
        // No markup may leak into the text the reader shows.
        EXPECT_FALSE(text.contains(QStringLiteral("<"))) << text.toStdString();
        // Places: part and paragraph.
        const int line = int(doc.CommonFile().Lines().indexOf(QStringLiteral("Он пришел домой.")));
        ASSERT_GE(line, 0);
        EXPECT_FALSE(doc.Package()->PartOf(line).isEmpty());
        // Paragraphs count from 1 within their part, as the hand-made .docx test also shows.
        EXPECT_GE(doc.Package()->ParagraphOf(line), 1);

        // WriteYoEverywhere returns how many letters it replaced; more than 15 shows the run
        // reached real text and not just a title.
        const int letters = WriteYoEverywhere(doc);
        EXPECT_GT(letters, 15);
        const QString saved = QDir(dir.path()).filePath(QStringLiteral("Книга (ё).") + format);
        SaveDocument(doc, saved, NewStyleSavePlan(feUTF8, feUTF8, 6));
        // CompareEntries gives a count per archive entry; the sum is compared with the letters
        // written, so changes anywhere else would show up as a mismatch.
        const QMap<QString, int> changed = CompareEntries(path, saved);
        int total = 0;
        for (const int n : changed)
            total += n;
        // «Зеленая елка» holds three «е» (two in the first word, one in the second), so each of
        // its two extra copies adds 3, giving letters + 6.
        if (format == QLatin1String("epub")) {
            // The navigation document and the NCX repeat «Зеленая елка»: its 3 letters more in each.
            EXPECT_EQ(total, letters + 6) << QStringList(changed.keys()).join(' ').toStdString();
            TDDocument again;
            again.FileOpen(saved);
            const QList<ZipEntry> entries = ReadZip(saved);
            int labels = 0;
            for (const ZipEntry& e : entries) {
                // One relabelled title is expected in the NCX and one in the navigation document,
                // two in total.
                if (e.Name.endsWith(QLatin1String(".ncx")) || e.Name.endsWith(QLatin1String("nav.xhtml")))
                    labels += QString::fromUtf8(e.Data).count(QStringLiteral("Зёлёная ёлка"));
            }
            EXPECT_EQ(labels, 2);
        } else {
            EXPECT_EQ(total, letters);
        }
        // Reopening the saved file must show no «е» left, and the same lines and line count as the
        // edited document.
        TDDocument again;
        again.FileOpen(saved);
        EXPECT_FALSE(Joined(again.CommonFile().Lines()).contains(QChar(u'е')));
        EXPECT_EQ(again.CommonFile().Lines(), doc.CommonFile().Lines());
        EXPECT_EQ(again.CommonFile().Count(), doc.CommonFile().Count());
    }
}

// What a reader does not see in a .docx: field codes, deleted and moved-away text, the fallback copy of a
// drawing, the separator notes; what it does see: inserted text, field results, text boxes, tabs, breaks,
// symbols, headers.
TEST(Packages, DocxTextIsWhatAReaderSees) {
    QTemporaryDir dir;
    // Expected reading: the deletion and the field instruction are dropped, while the insertion
    // and the field result «7» stay. The soft hyphen vanishes, so «ш» and «ел» join runs into
    // «пришел». w:br and w:cr become spaces, the no-break hyphen and the Symbol-font character
    // become U+2011 and U+2014, and the numeric reference becomes its letter. The moveFrom text
    // and the mc:Fallback copy of the text box are dropped.
    const QString body = QStringLiteral(
        "<w:p><w:pPr><w:tabs><w:tab w:val=\"left\" w:pos=\"720\"/></w:tabs></w:pPr>"
        "<w:r><w:t xml:space=\"preserve\">Мы </w:t></w:r><w:del><w:r><w:delText>старое "
        "</w:delText></w:r></w:del>"
        "<w:ins><w:r><w:t>еще</w:t></w:r></w:ins><w:r><w:tab/><w:t>при</w:t></w:r>"
        "<w:r><w:rPr><w:b/></w:rPr><w:t>ш</w:t></w:r><w:r><w:softHyphen/><w:t>ел</w:t></w:r></w:p>"
        "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE еще </w:instrText></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>7</w:t></w:r>"
        "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:br/><w:t>а</w:t><w:noBreakHyphen/>"
        "<w:t>б</w:t><w:sym w:font=\"Symbol\" w:char=\"2014\"/><w:cr/><w:t>&#1077;ж</w:t></w:r>"
        "<w:moveFrom><w:r><w:t>ушло</w:t></w:r></w:moveFrom></w:p>"
        "<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><w:txbxContent>"
        "<w:p><w:r><w:t>В рамке</w:t></w:r></w:p></w:txbxContent></w:drawing></mc:Choice>"
        "<mc:Fallback><w:pict><w:txbxContent><w:p><w:r><w:t>В рамке</w:t></w:r></w:p></w:txbxContent>"
        "</w:pict></mc:Fallback></mc:AlternateContent><w:t>Снаружи</w:t></w:r></w:p>"
        "<w:sectPr><w:headerReference w:type=\"default\"/></w:sectPr>");
    // The name is Cyrillic, so opening and saving must handle non-ASCII paths.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ручной.docx"));
    ASSERT_TRUE(WriteZip(path, DocxPackage(Docx(body))));
    TDDocument doc;
    doc.FileOpen(path);
    EXPECT_EQ(doc.CommonFile().Lines(),
              QStringList({QStringLiteral("Мы еще\tпришел"), QStringLiteral("7 а\u2011б\u2014 еж"),
                           QStringLiteral("Снаружи"), QStringLiteral("В рамке"),
                           QStringLiteral("Колонтитул: еще")}));
    EXPECT_EQ(doc.Package()->PartOf(4), QStringLiteral("word/header1.xml"));
    // Paragraphs in the body are 1 to 3, so the text box's paragraph is counted as 4, after the
    // paragraph that holds it.
    EXPECT_EQ(doc.Package()->ParagraphOf(3), 4); // the text box's paragraph, after the one it stands in
    // A letter written as a reference takes the letter; a tab has no place of its own.
    doc.Package()->SetChar(1, 7, QChar(u'ё'));
    EXPECT_THROW(doc.Package()->SetChar(0, 6, QChar(u'x')), TDError);
    // PackageBytes returns the whole archive in memory; it is written out directly instead of
    // going through SaveDocument.
    const QByteArray bytes = doc.PackageBytes();
    const QString saved = QDir(dir.path()).filePath(QStringLiteral("ручной (ё).docx"));
    WriteFileBytes(saved, bytes);
    const QList<ZipEntry> entries = ReadZip(saved);
    const ZipEntry* part = FindEntry(entries, QStringLiteral("word/document.xml"));
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(QString::fromUtf8(part->Data).contains(QStringLiteral("<w:t>ёж</w:t>")));
}

// A Word document that names only another language for its text is read with a note that says so; one
// that names Russian anywhere (a run typed in Russian in a document of English defaults) is not.
TEST(Packages, ForeignLanguageIsNoted) {
    QTemporaryDir dir;
    const QString bulgarian = QStringLiteral("<w:p><w:r><w:rPr><w:lang w:val=\"bg-BG\"/></w:rPr>"
                                             "<w:t>прочете</w:t></w:r></w:p>");
    // Keeps the Bulgarian paragraph and adds a run tagged ru-RU in w:val with en-US only in
    // w:eastAsia; one Russian tag anywhere is enough to suppress the note.
    const QString mixed =
        bulgarian + QStringLiteral("<w:p><w:r><w:rPr><w:lang w:val=\"ru-RU\" "
                                   "w:eastAsia=\"en-US\"/></w:rPr><w:t>еще</w:t></w:r></w:p>");
    // A null Language means the expected ForeignLanguage is empty and no note is expected. The
    // .dotm row has no language tags at all and must still open as a package.
    const struct {
        const char* Name;
        QString Body;
        const char* Language; // nullptr: no note
    } cases[] = {
        {"bg.docx", bulgarian, "bg-BG"},
        {"ru.docx", mixed, nullptr},
        {"none.dotm", QStringLiteral("<w:p><w:r><w:t>еще</w:t></w:r></w:p>"), nullptr},
    };
    for (const auto& c : cases) {
        const QString path = QDir(dir.path()).filePath(QString::fromUtf8(c.Name));
        ASSERT_TRUE(WriteZip(path, DocxPackage(Docx(c.Body))));
        TDDocument doc;
        doc.FileOpen(path);
        ASSERT_NE(doc.Package(), nullptr) << c.Name;
        // A null Language is compared as an empty string.
        EXPECT_EQ(doc.Package()->ForeignLanguage(), QString::fromUtf8(c.Language ? c.Language : ""))
            << c.Name;
        // The note must mention the language exactly when a language is expected, and never
        // otherwise.
        EXPECT_EQ(doc.Note().contains(QStringLiteral("указан язык")), c.Language != nullptr)
            << c.Name << doc.Note().toStdString();
    }
}

// What a reader sees in an .odt: spans, spaces, tabs and breaks written as elements, notes after their
// paragraph, the header of the master page; not the deletions kept by change tracking nor the note's mark.
TEST(Packages, OdtTextIsWhatAReaderSees) {
    QTemporaryDir dir;
    // Expected reading of content.xml: the tracked deletion is skipped, and the span inside the
    // heading joins «Зел», «е» and «ная» into one word. text:s with c="3" gives three spaces, the
    // line break a space, and the soft page break nothing. The note citation «1» is dropped, and
    // the note body becomes its own line after the paragraph, whose final «.» still follows
    // «пришел».
    const QByteArray content = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">\n"
        "<office:body>\n <office:text>\n"
        "  <text:tracked-changes><text:changed-region text:id=\"c1\"><text:deletion>"
        "<text:p>удаленное еще</text:p></text:deletion></text:changed-region></text:tracked-changes>\n"
        "  <text:h text:outline-level=\"1\">Зел<text:span>е</text:span>ная</text:h>\n"
        "  <text:p>Мы<text:s text:c=\"3\"/>еще<text:tab/>раз<text:line-break/>при<text:soft-page-break/>шел"
        "<text:note text:id=\"n1\"> <text:note-citation>1</text:note-citation> <text:note-body> "
        "<text:p>Сноска: елка</text:p> </text:note-body> </text:note>.</text:p>\n"
        " </office:text>\n</office:body>\n</office:document-content>\n");
    // The style name «все» holds an «е» but is not text, so it must not be read or rewritten; only
    // the master page's header becomes a line.
    const QByteArray styles = QByteArrayLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document-styles xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
        "<office:styles><style:style style:name=\"все\"/></office:styles>"
        "<office:master-styles><style:master-page style:name=\"Standard\"><style:header>"
        "<text:p>Верхний колонтитул еще</text:p></style:header></style:master-page></office:master-styles>"
        "</office:document-styles>");
    const QString path = QDir(dir.path()).filePath(QStringLiteral("ручной.odt"));
    ASSERT_TRUE(
        WriteZip(path, {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", true},
                        {QStringLiteral("content.xml"), content},
                        {QStringLiteral("styles.xml"), styles},
                        {QStringLiteral("META-INF/manifest.xml"),
                         "<?xml version=\"1.0\"?><manifest:manifest "
                         "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>"}}));
    TDDocument doc;
    doc.FileOpen(path);
    EXPECT_EQ(doc.CommonFile().Lines(),
              QStringList({QStringLiteral("Зеленая"), QStringLiteral("Мы   еще\tраз пришел."),
                           QStringLiteral("Сноска: елка"), QStringLiteral("Верхний колонтитул еще")}));
    EXPECT_EQ(doc.Package()->PartOf(3), QStringLiteral("styles.xml"));
    WriteYoEverywhere(doc);
    const QString saved = QDir(dir.path()).filePath(QStringLiteral("ручной (ё).odt"));
    WriteFileBytes(saved, doc.PackageBytes());
    const QMap<QString, int> changed = CompareEntries(path, saved);
    // content.xml has 6 «е»: 2 in «Зеленая», 2 in «еще», 1 in «пришел» and 1 in «елка». styles.xml
    // has 3: 1 in «Верхний» and 2 in «еще».
    EXPECT_EQ(changed.value(QStringLiteral("content.xml")), 6);
    EXPECT_EQ(changed.value(QStringLiteral("styles.xml")), 3);
    const QList<ZipEntry> entries = ReadZip(saved);
    const ZipEntry* part = FindEntry(entries, QStringLiteral("content.xml"));
    ASSERT_NE(part, nullptr);
    // The deleted text kept by change tracking still has its «е».
    EXPECT_TRUE(QString::fromUtf8(part->Data).contains(QStringLiteral("удаленное еще"))); // not touched
}

// A zipped FB2 is read by the FB2 reader and written back as a zipped FB2 in which only the letters differ:
// its line ends, its byte-order mark and its encoding stay.
TEST(Packages, ZippedFb2KeepsEveryByteButTheLetters) {
    QTemporaryDir dir;
    // The UTF-8 book starts with a byte-order mark and uses \n line ends; the windows-1251 book
    // has no mark and uses \r\n. Both must survive byte for byte.
    const QByteArray fb2 =
        QStringLiteral("\uFEFF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                       "<FictionBook><body><p>Еще елка</p>\n<p>пришел</p></body></FictionBook>\n")
            .toUtf8();
    QStringEncoder to1251("windows-1251");
    const QByteArray fb2in1251 = to1251.encode(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<FictionBook><p>Еще елка</p></FictionBook>"));
    for (const QByteArray& book : {fb2, fb2in1251}) {
        // Both passes write the same path, overwriting the archive from the previous pass.
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Книга.fb2.zip"));
        ASSERT_TRUE(
            WriteZip(path, {{QStringLiteral("Книга.fb2"), book}, {QStringLiteral("cover.jpg"), "jpeg"}}));
        TDDocument doc;
        doc.FileOpen(path);
        EXPECT_EQ(doc.FileTypeOpened(), ftFB2);
        EXPECT_EQ(doc.PackageKind(), TDPackageKind::Fb2Zip);
        WriteYoEverywhere(doc);
        const QString saved = QDir(dir.path()).filePath(QStringLiteral("Книга (ё).fb2.zip"));
        // Saving in the encoding the book was opened with.
        SaveDocument(doc, saved, NewStyleSavePlan(doc.FileEncoding(), doc.FileEncoding(), 6));
        const QList<ZipEntry> entries = ReadZip(saved);
        ASSERT_EQ(entries.size(), 2);
        // Expected bytes are the source with only the changed words replaced. For example, «Еще
        // елка» becomes «Ёщё ёлка», with the capital Е turned into Ё. Every other byte, including
        // the mark and the line ends, must match.
        QByteArray expected = book;
        if (book == fb2)
            expected.replace("Еще елка", "Ёщё ёлка").replace("пришел", "пришёл");
        else
            expected.replace(QByteArray(to1251.encode(QStringLiteral("Еще елка"))),
                             QByteArray(to1251.encode(QStringLiteral("Ёщё ёлка"))));
        EXPECT_EQ(entries[0].Data, expected);
        // The cover entry is untouched and keeps its place after the book.
        EXPECT_EQ(entries[1].Data, QByteArray("jpeg"));
    }
    // .fb2.zip is recognised as one double extension. SaveFileName leaves a name that already ends
    // in it alone and appends it to a bare name.
    EXPECT_EQ(DefaultSaveName(QStringLiteral("/к/Книга.fb2.zip")).Ext, QStringLiteral(".fb2.zip"));
    EXPECT_EQ(SaveFileName(QStringLiteral("/к/Новая.fb2.zip"), QStringLiteral(".fb2.zip")),
              QStringLiteral("/к/Новая.fb2.zip"));
    EXPECT_EQ(SaveFileName(QStringLiteral("/к/Новая"), QStringLiteral(".fb2.zip")),
              QStringLiteral("/к/Новая.fb2.zip"));
}

// The new letters of a zipped FB2 are new bytes, and the same bytes can be windows-1251 and UTF-8: «ё»
// in windows-1251 (B8) completes a UTF-8 pair after a capital («Пё» is CF B8), «е» (E5) breaks one
// («Сё» is D1 B8). A book is written only when it reads back as written: one that declares windows-1251
// is read so even when a line looks like UTF-8 (with a note); another that would read differently is
// refused with a message, and nothing is written.
TEST(Packages, ZippedFb2ReadsBackAsWritten) {
    QStringEncoder to1251("windows-1251");
    // Re-encodes UTF-8 source text as windows-1251 bytes, so one book can mix the two encodings.
    const auto cp = [&](const char* text) {
        return QByteArray(to1251.encode(QString::fromUtf8(text)));
    };
    // The first paragraph is raw UTF-8 and the second is windows-1251.
    const QByteArray mixedLines = "<FictionBook><body><p>" + QByteArray("ё ё") + "</p>\n<p>" + cp("Сё Сё") +
                                  "</p></body></FictionBook>\n";
    // Written says whether the save must succeed and read back unchanged, or be refused.
    const struct {
        const char* Name;
        QByteArray Book;
        bool Written;
    } cases[] = {
        {"a UTF-8 line beside windows-1251 that is UTF-8 too, no declaration", mixedLines, false},
        {"the same, declared windows-1251",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + mixedLines, true},
        {"UTF-8 and windows-1251 in one line",
         "<FictionBook><body><p>" + QByteArray("дом") + "</p><p>" + cp("Пе") + "</p></body></FictionBook>\n",
         false},
        {"windows-1251 as declared", cp("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<p>Пе Её</p>"),
         true},
    };
    // Swaps «е» with «ё» and «Е» with «Ё»; any other character comes back unchanged.
    const auto swapped = [](QChar c) {
        const QString from = QStringLiteral("еёЕЁ");
        const QString to = QStringLiteral("ёеЁЕ");
        const qsizetype at = from.indexOf(c);
        return at < 0 ? c : to[at];
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A directory per case, so a file left by one case cannot satisfy the next case's
        // existence check.
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("книга.fb2.zip"));
        ASSERT_TRUE(WriteZip(path, {{QStringLiteral("книга.fb2"), c.Book}}));
        TDDocument doc;
        doc.FileOpen(path);
        // «ё» over every «е» and «е» over every «ё», as a run over words with «ё» may write.
        QStringList expected = doc.CommonFile().Lines();
        // Every swapped letter is set through CommonFile and recorded in expected, so the reread
        // lines can be compared in full.
        for (int line = 0; line < expected.size(); ++line)
            for (qsizetype pos = 0; pos < expected[line].size(); ++pos)
                if (swapped(expected[line][pos]) != expected[line][pos]) {
                    expected[line][pos] = swapped(expected[line][pos]);
                    doc.CommonFile().SetChar(line, pos, expected[line][pos]);
                }
        const QString saved = QDir(dir.path()).filePath(QStringLiteral("книга (ё).fb2.zip"));
        if (!c.Written) {
            QString message;
            try {
                // The default plan, which is what saving uses when no encodings are chosen.
                SaveDocument(doc, saved, {});
            } catch (const TDError& e) {
                message = e.Message();
            }
            // The refusal names the book's entry inside the archive, not just the archive.
            EXPECT_TRUE(message.contains(QStringLiteral("«книга.fb2» нельзя записать")))
                << message.toStdString();
            // No file may appear at the target when the save is refused.
            EXPECT_FALSE(QFileInfo::exists(saved));
            continue;
        }
        SaveDocument(doc, saved, {});
        TDDocument again;
        again.FileOpen(saved);
        // The reread text must equal the edited text and still be windows-1251, the declared
        // encoding.
        EXPECT_EQ(again.CommonFile().Lines(), expected);
        EXPECT_EQ(again.CommonFile().Encoding(), feWin1251);
    }
}

// Bad input gets a clear message naming the file and the reason, and the open document stays.
TEST(Packages, BrokenPackagesAreRefusedWithAClearMessage) {
    QTemporaryDir dir;
    // Writes raw bytes, for inputs that are not ZIP archives at all.
    auto file = [&](const QString& name, const QByteArray& bytes) {
        const QString p = QDir(dir.path()).filePath(name);
        WriteFileBytes(p, bytes);
        return p;
    };
    auto zip = [&](const QString& name, const QList<ZipEntry>& entries) {
        const QString p = QDir(dir.path()).filePath(name);
        WriteZip(p, entries);
        return p;
    };
    // The document part is used as given, not wrapped by Docx, so a row can supply broken XML.
    auto docxWith = [&](const QString& name, const QByteArray& document) {
        return zip(name, DocxPackage(document));
    };
    const QString good = docxWith(QStringLiteral("хороший.docx"),
                                  Docx(QStringLiteral("<w:p><w:r><w:t>еще</w:t></w:r></w:p>")));
    // Removing the last 40 bytes cuts off the ZIP end-of-central-directory record and part of the
    // directory before it.
    QByteArray truncated = ReadBytes(good);
    truncated.chop(40);
    // A ZIP entry that claims 50 MB unpacked in a few bytes: its stated size is changed in both headers.
    QByteArray bomb = ReadBytes(good);
    // The name appears in both the local and the central header, and also as text in the
    // relationships part. An occurrence counts only when a header signature sits at the fixed
    // distance before the name: 30 bytes for a local header, 46 for a central one. Their
    // uncompressed-size fields sit at offsets 22 and 24; 50 << 20 is 52,428,800 bytes.
    for (qsizetype at = bomb.indexOf("word/document.xml"); at >= 0;
         at = bomb.indexOf("word/document.xml", at + 1)) {
        const bool central = bomb.mid(at - 46, 4) == QByteArray("PK\x01\x02", 4);
        const bool local = bomb.mid(at - 30, 4) == QByteArray("PK\x03\x04", 4);
        const qsizetype size = central ? at - 46 + 24 : local ? at - 30 + 22 : -1;
        if (size >= 0)
            qToLittleEndian<quint32>(50u << 20, bomb.data() + size);
    }
    // The manifest marks content.xml with encryption-data, so the package must be refused as
    // encrypted.
    QList<ZipEntry> encrypted = {
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", true},
        {QStringLiteral("content.xml"), "\x01\x02 шифр"},
        {QStringLiteral("META-INF/manifest.xml"),
         "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
         "<manifest:file-entry manifest:full-path=\"content.xml\"><manifest:encryption-data/>"
         "</manifest:file-entry></manifest:manifest>"}};
    // Each row holds a file and the strings its error message must contain; the file name is
    // always one of them.
    const struct {
        QString file;
        QStringList mentions;
    } table[] = {
        {file(QStringLiteral("текст.docx"), "Это просто текст."), {"текст.docx", "ZIP"}},
        {file(QStringLiteral("обрезанный.docx"), truncated), {"обрезанный.docx", "ZIP"}},
        {file(QStringLiteral("бомба.docx"), bomb), {"бомба.docx", "word/document.xml", "zip-бомба"}},
        {file(QStringLiteral("пароль.docx"),
              QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 0)),
         {"пароль.docx", "паролем"}},
        {zip(QStringLiteral("пароль.odt"), encrypted), {"пароль.odt", "зашифрован"}},
        {zip(QStringLiteral("пустой.docx"), {{QStringLiteral("a.txt"), "a"}}),
         {"пустой.docx", "word/document.xml"}},
        {docxWith(QStringLiteral("сломанный.docx"), "<w:document><w:body><w:p></w:body>"),
         {"сломанный.docx", "word/document.xml", "строка 1"}},
        {docxWith(QStringLiteral("сущность.docx"),
                  "<!DOCTYPE w [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><w:document>&e;</w:document>"),
         {"сущность.docx", "DOCTYPE"}},
        {docxWith(QStringLiteral("кодировка.docx"),
                  "<?xml version=\"1.0\" encoding=\"windows-1251\"?><w:document>\xE5\xF9\xE5</w:document>"),
         {"кодировка.docx", "windows-1251", "UTF-8"}},
        {docxWith(QStringLiteral("байты.docx"), "<w:document>\xE5\xF9\xE5</w:document>"),
         {"байты.docx", "UTF-8"}},
        {zip(QStringLiteral("книга.epub"), {{QStringLiteral("mimetype"), "application/epub+zip", true}}),
         {"книга.epub", "container.xml"}},
        {zip(QStringLiteral("пустая.fb2.zip"), {{QStringLiteral("a.txt"), "a"}}), {"пустая.fb2.zip", "FB2"}},
    };
    // OpenError returns empty on success, so an empty result means an input that should have been
    // refused was opened.
    for (const auto& row : table) {
        const QString error = OpenError(row.file);
        ASSERT_FALSE(error.isEmpty()) << row.file.toStdString();
        for (const QString& m : row.mentions)
            EXPECT_TRUE(error.contains(m)) << error.toStdString() << " lacks " << m.toStdString();
    }
    // A failed open keeps the document that was open.
    TDDocument doc;
    doc.FileOpen(good);
    // table[0] is the plain-text file; opening it must throw without replacing the lines or the
    // package already loaded.
    EXPECT_THROW(doc.FileOpen(table[0].file), TDError);
    EXPECT_EQ(doc.CommonFile().Lines().first(), QStringLiteral("еще"));
    EXPECT_NE(doc.Package(), nullptr);
}

// A text part in UTF-16 is read and patched in UTF-16.
TEST(Packages, Utf16PartsArePatchedInTheirEncoding) {
    QTemporaryDir dir;
    // WriteBom puts a byte-order mark before the first encoded character.
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    // The prolog is changed to say UTF-16 before encoding, so the declaration matches the bytes.
    const QByteArray document = utf16.encode(QString::fromUtf8(
        Docx(QStringLiteral("<w:p><w:r><w:t>Он пришел</w:t></w:r></w:p>")).replace("UTF-8", "UTF-16")));
    const QString path = QDir(dir.path()).filePath(QStringLiteral("шестнадцать.docx"));
    ASSERT_TRUE(WriteZip(path, DocxPackage(document)));
    TDDocument doc;
    doc.FileOpen(path);
    ASSERT_EQ(doc.CommonFile().Lines().first(), QStringLiteral("Он пришел"));
    // Position 7 of «Он пришел» is its «е».
    doc.Package()->SetChar(0, 7, QChar(u'ё'));
    WriteFileBytes(QDir(dir.path()).filePath(QStringLiteral("ё.docx")), doc.PackageBytes());
    const QList<ZipEntry> entries = ReadZip(QDir(dir.path()).filePath(QStringLiteral("ё.docx")));
    const ZipEntry* part = FindEntry(entries, QStringLiteral("word/document.xml"));
    ASSERT_NE(part, nullptr);
    // The expected part is the source with only one two-byte unit changed, from «е» to «ё» in
    // little-endian order. «Он» has no «е» and the markup is ASCII, so the last matching unit is
    // the one in «пришел».
    QByteArray expected = document;
    const QByteArray e = QByteArray("\x35\x04", 2);
    expected.replace(expected.lastIndexOf(e), 2, QByteArray("\x51\x04", 2));
    // The whole part must match, so the mark and the UTF-16 encoding are kept rather than
    // converted.
    EXPECT_EQ(part->Data, expected);
}

// LibreOffice's own .docx and .odt (made from pandoc's .odt): the text is read, only letters change.
TEST(Packages, LibreOfficeDocumentsReadAndWriteOnlyLetters) {
    QTemporaryDir dir;
    QString why;
    // The source .odt comes from packagetest::Pandoc; without it, both formats are skipped.
    const QString odt =
        packagetest::Pandoc(dir.path(), QStringLiteral("Исходный"), QStringLiteral("odt"), why);
    if (odt.isEmpty())
        GTEST_SKIP() << why.toStdString();
    for (const QString& format : {QStringLiteral("docx"), QStringLiteral("odt")}) {
        SCOPED_TRACE(format.toStdString());
        // packagetest::Soffice converts that .odt into the target format; an empty path skips the
        // rest of the test.
        const QString path = packagetest::Soffice(dir.path(), odt, format, why);
        if (path.isEmpty())
            GTEST_SKIP() << why.toStdString();
        TDDocument doc;
        doc.FileOpen(path);
        const QString text = Joined(doc.CommonFile().Lines());
        EXPECT_TRUE(text.contains(QStringLiteral("Мы еще раз увидели зеленую елку и все равно пришли.")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Сноска: еще елка."))) << text.toStdString();
        const int letters = WriteYoEverywhere(doc);
        const QString saved = QDir(dir.path()).filePath(QStringLiteral("Исходный (ё).") + format);
        SaveDocument(doc, saved, NewStyleSavePlan(feUTF8, feUTF8, 6));
        int total = 0;
        for (const int n : CompareEntries(path, saved))
            total += n;
        // Unlike the e-book, these packages hold no repeated copies of the titles, so the changes
        // must equal the letters exactly.
        EXPECT_EQ(total, letters);
    }
}
