/*
 * Tests for file-name helpers, the UTF-8 content test and document loading. The name tests pin
 * down how case, folder names with dots and names with several dots affect type lookup, save-type
 * index and save names. The loading tests write bytes into a fresh TestFolder and open them with
 * TDDocument::FileOpen. They then compare the line list, the reported file encoding, the line
 * list's own encoding, the note and the remembered folder. Failures are caught as TDError through
 * ErrorOf and checked for the file name and line numbers, and a failed open must leave the
 * document that was already open unchanged.
 */
#include "core/error.h"
#include "core/filetypes.h"
#include "documents/documentsaving.h"
#include "documents/encodingdetection.h"
#include "tests/core/testfiles.h"
#include "tests/documents/documenttesting.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// The UTF-8 byte-order mark; alone it already counts as UTF-8 for the content test, and before
// text it makes the load read UTF-8.
const QByteArray kBom = "\xEF\xBB\xBF";

// The QByteArray constructor copies up to the first NUL, so bytes with an inner NUL are built by
// appending '\0' instead, as the binary case does.
QByteArray Utf8(const char* text) {
    return QByteArray(text);
}

// Expected lines are decoded from UTF-8 literals so they compare directly with the QStrings the
// document produces.
QStringList Lines(std::initializer_list<const char*> lines) {
    QStringList out;
    for (const char* line : lines)
        out << QString::fromUtf8(line);
    return out;
}

// The message of the TDError that f throws; empty when it throws none.
template <class F> QString ErrorOf(F f) {
    // Only TDError is caught; any other exception leaves ErrorOf and fails the test.
    try {
        f();
    } catch (const TDError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

// The extension is matched without regard to case, and only the last suffix of the last path part
// counts: "book.fb2.zip", "name." and "a.b/file" all give ftNone.
TEST(FileNames, TypeOfName) {
    const struct {
        const char* Name;
        TDFileType Type;
    } cases[] = {
        {"Book.FB2", ftFB2}, {"book.fb2", ftFB2},      {"BOOK.Fb2", ftFB2},  {"/книги/Роман.fb2", ftFB2},
        {"README", ftNone},  {"book.fb2.zip", ftNone}, {"page.HTM", ftHtml}, {"page.html", ftHtml},
        {"data.xml", ftXML}, {"note.TXT", ftTXT},      {"doc.rtf", ftRTF},   {"doc.doc", ftNone},
        {"name.", ftNone},   {"a.b/file", ftNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeOfName(QString::fromUtf8(c.Name)), c.Type) << c.Name;
}

// Unlike the type lookup, only the lower-case extensions are recognised: ".TXT" and ".Fb2" get 6,
// the same as an empty or unknown extension, while ".htm" and ".html" share 2.
TEST(FileNames, SaveTypeIndexComparesTheExtensionAsWritten) {
    const struct {
        const char* Ext;
        int Index;
    } cases[] = {{".fb2", 1}, {".html", 2}, {".htm", 2}, {".xml", 3}, {".txt", 4},
                 {".rtf", 5}, {".TXT", 6},  {".Fb2", 6}, {"", 6},     {".doc", 6}};
    for (const auto& c : cases)
        EXPECT_EQ(SaveTypeIndexOfExt(QString::fromUtf8(c.Ext)), c.Index) << c.Ext;
}

// The default name strips the folder, whether it uses '/' or '\\', and the extension, then appends
// " (ё)"; text with no path or extension still gets the suffix and an empty Ext.
TEST(FileNames, DefaultSaveNameAndExtensions) {
    const TDSaveName novel = DefaultSaveName(QStringLiteral("/книги/Роман.fb2"));
    EXPECT_EQ(novel.Name, QStringLiteral("Роман (ё)"));
    EXPECT_EQ(novel.Ext, QStringLiteral(".fb2"));
    const TDSaveName windows = DefaultSaveName(QStringLiteral("C:\\Книги\\Роман.fb2"));
    EXPECT_EQ(windows.Name, QStringLiteral("Роман (ё)"));
    const TDSaveName none = DefaultSaveName(QStringLiteral("нет открытых документов"));
    EXPECT_EQ(none.Name, QStringLiteral("нет открытых документов (ё)"));
    EXPECT_EQ(none.Ext, QString());
    // A dot in a folder name is no extension.
    EXPECT_EQ(DefaultSaveName(QStringLiteral("/a.b/Текст")).Ext, QString());

    // A known extension is replaced and a name without one gets the new one appended.
    EXPECT_EQ(SaveFileName(QStringLiteral("/tmp/out.txt"), QStringLiteral(".fb2")),
              QStringLiteral("/tmp/out.fb2"));
    EXPECT_EQ(SaveFileName(QStringLiteral("/tmp/out"), QStringLiteral(".fb2")),
              QStringLiteral("/tmp/out.fb2"));
    // Dots inside a name do not start an extension: the default name of "Т. Манн. Будденброки.txt".
    EXPECT_EQ(SaveFileName(QStringLiteral("/tmp/Т. Манн. Будденброки (ё)"), QStringLiteral(".txt")),
              QStringLiteral("/tmp/Т. Манн. Будденброки (ё).txt"));
    // A trailing ".htm*" is taken off as well, so "(ё).htm*" with ".txt" becomes "(ё).txt".
    EXPECT_EQ(SaveFileName(QStringLiteral("/tmp/Т. Манн. Будденброки (ё).htm*"), QStringLiteral(".txt")),
              QStringLiteral("/tmp/Т. Манн. Будденброки (ё).txt"));
    // Here the text after the last dot stays part of the name and ".fb2" is appended after it.
    EXPECT_EQ(SaveFileName(QStringLiteral("/tmp/Глава 1.Начало"), QStringLiteral(".fb2")),
              QStringLiteral("/tmp/Глава 1.Начало.fb2"));
    // ChangeFileExt swaps the final extension; when only a folder holds a dot, as in "/a.b/c", the
    // extension is appended instead.
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/tmp/список.txt"), QStringLiteral(".wtr")),
              QStringLiteral("/tmp/список.wtr"));
    EXPECT_EQ(ChangeFileExt(QStringLiteral("/a.b/c"), QStringLiteral(".wtr")), QStringLiteral("/a.b/c.wtr"));
}

TEST(EncodingDetection, Utf8ContentTest) {
    QByteArray asciiThenUtf8;
    for (int i = 0; i < 100; ++i)
        asciiThenUtf8 += "line\n";
    const struct {
        const char* What;
        QByteArray Bytes;
        TDFileEncoding Expected;
    } cases[] = {
        {"pure ASCII does not pass", "plain text\nmore", feNone},
        {"Cyrillic in UTF-8", Utf8("Привет"), feUTF8},
        {"windows-1251", To1251(QStringLiteral("Привет")), feNone},
        {"the byte-order mark alone", kBom, feUTF8},
        {"a failing line before a passing one", To1251(QStringLiteral("Ёж")) + "\n" + Utf8("ёж"), feUTF8},
        {"overlong C0 80", "a\xC0\x80", feNone},
        {"E0 needs A0..BF", "\xE0\x80\x80", feNone},
        {"a surrogate ED A0 80", "\xED\xA0\x80", feNone},
        {"F0 9F 98 80 (a pictograph)", "\xF0\x9F\x98\x80", feUTF8},
        {"«Её!» in windows-1251 is well-formed UTF-8 but reads as windows-1251",
         To1251(QStringLiteral("Её!")), feNone},
        {"above U+10FFFF", "\xF4\x90\x80\x80", feNone},
        {"a sequence cut by the line end", "\xD0\n\xB5", feNone},
        {"UTF-8 only in line 101", asciiThenUtf8 + Utf8("ёж"), feNone},
        {"UTF-8 in line 100", asciiThenUtf8.left(asciiThenUtf8.size() - 5) + Utf8("ёж"), feUTF8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ContentTest(c.Bytes), c.Expected) << c.What;
}

// What the line list holds after a load, and the encodings found, by type and content.
TEST(DocumentLoading, ByTypeAndContent) {
    // 120 ASCII lines push the UTF-8 line past the content test's 100 lines, yet the "late.txt"
    // case expects the load to read it as UTF-8.
    QByteArray asciiThenUtf8;
    for (int i = 0; i < 120; ++i)
        asciiThenUtf8 += "line\r\n";
    asciiThenUtf8 += Utf8("ещё");
    QStringList asciiThenUtf8Lines(120, QStringLiteral("line"));
    asciiThenUtf8Lines << QStringLiteral("ещё");
    // After the FF FE mark come the UTF-16 LE code units of «еще» and a line feed, which is what
    // the expected single line shows.
    const QByteArray utf16le = QByteArray("\xFF\xFE") + QByteArray("\x35\x04\x49\x04\x35\x04\n\0", 8);

    // Encoding is what FileEncoding reports and ListEncoding what the line list holds. They differ
    // for latin1.xml and page.htm (feNone against feWin1251), utf16.txt (feWin1251 against
    // feUTF16LE) and other.doc. Note is expected only where the declaration disagrees with the
    // bytes.
    const struct {
        const char* Name;
        QByteArray Bytes;
        QStringList Lines;
        TDFileEncoding Encoding;
        TDFileEncoding ListEncoding;
        bool Note;
    } cases[] = {
        {"utf8.fb2", Utf8("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<p>ещё</p>"),
         Lines({"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<p>ещё</p>"}), feUTF8, feUTF8, false},
        {"caps.fb2", Utf8("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<p>ещё</p>\r\n"),
         Lines({"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<p>ещё</p>"}), feUTF8, feUTF8, false},
        // Encoding names are not case-sensitive in XML: no empty document for "Utf-8".
        {"mixedcase.xml", Utf8("<?xml version='1.0' encoding='Utf-8'?><a>ещё</a>"),
         Lines({"<?xml version='1.0' encoding='Utf-8'?><a>ещё</a>"}), feUTF8, feUTF8, false},
        {"cp.fb2", To1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<p>ещё</p>")),
         Lines({"<?xml version=\"1.0\" encoding=\"windows-1251\"?>", "<p>ещё</p>"}), feWin1251, feWin1251,
         false},
        // The declaration lies: the bytes win, and the note says so.
        {"lies.fb2", Utf8("<?xml version=\"1.0\" encoding=\"Windows-1251\"?>\n<p>Иван ещё</p>"),
         Lines({"<?xml version=\"1.0\" encoding=\"Windows-1251\"?>", "<p>Иван ещё</p>"}), feUTF8, feUTF8,
         true},
        {"lies.xml", To1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<a>ещё</a>")),
         Lines({"<?xml version=\"1.0\" encoding=\"utf-8\"?>", "<a>ещё</a>"}), feWin1251, feWin1251, true},
        // No declaration: the bytes decide; pure ASCII is UTF-8 as XML says.
        {"nodecl.fb2", To1251(QStringLiteral("<FictionBook>\n<p>ещё</p>")),
         Lines({"<FictionBook>", "<p>ещё</p>"}), feWin1251, feWin1251, false},
        {"ascii.xml", "<a>text</a>", Lines({"<a>text</a>"}), feUTF8, feUTF8, false},
        // Another encoding is accepted where it cannot matter, and written back as it was.
        {"latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>",
         Lines({"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>"}), feNone, feWin1251, false},
        {"ascii1251.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>",
         Lines({"<?xml version=\"1.0\" encoding=\"windows-1251\"?><a/>"}), feWin1251, feWin1251, false},
        {"page.html", Utf8("<p>ещё</p>"), Lines({"<p>ещё</p>"}), feUTF8, feUTF8, false},
        {"page.htm", To1251(QStringLiteral("<p>ещё</p>")), Lines({"<p>ещё</p>"}), feNone, feWin1251, false},
        {"utf8.txt", Utf8("ещё\nи всё"), Lines({"ещё", "и всё"}), feUTF8, feUTF8, false},
        {"cp.txt", To1251(QStringLiteral("ещё\rи всё\r\n")), Lines({"ещё", "и всё"}), feWin1251, feWin1251,
         false},
        // windows-1251 that is also well-formed UTF-8 («Её» is C5 B8), and windows-1251 that starts
        // with the bytes of a UTF-16 mark («яю» is FF FE).
        {"yo.txt", To1251(QStringLiteral("Её!")), Lines({"Её!"}), feWin1251, feWin1251, false},
        {"yo.fb2", To1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<p>Её!</p>")),
         Lines({"<?xml version=\"1.0\" encoding=\"windows-1251\"?>", "<p>Её!</p>"}), feWin1251, feWin1251,
         false},
        {"yaya.txt", To1251(QStringLiteral("яю ещё\r\nвсё")), Lines({"яю ещё", "всё"}), feWin1251, feWin1251,
         false},
        {"yuya.txt", To1251(QStringLiteral("юяшка")), Lines({"юяшка"}), feWin1251, feWin1251, false},
        {"ascii.txt", "plain\n\nend", Lines({"plain", "", "end"}), feWin1251, feWin1251, false},
        {"bom.txt", kBom + Utf8("ещё"), Lines({"ещё"}), feUTF8, feUTF8, false},
        {"utf16.txt", utf16le, Lines({"еще"}), feWin1251, feUTF16LE, false},
        {"empty.txt", QByteArray(), QStringList(), feWin1251, feWin1251, false},
        // UTF-8 that shows only after the first 100 lines is still UTF-8, not garbled windows-1251.
        {"late.txt", asciiThenUtf8, asciiThenUtf8Lines, feUTF8, feUTF8, false},
        {"other.doc", Utf8("ещё"), QStringList(), feUTF8, feWin1251, false},
    };
    // Each case gets its own folder, so LastFolderOpened is checked against that folder's absolute
    // path with a trailing '/'.
    for (const auto& c : cases) {
        TestFolder dir;
        const QString name = dir.WriteBytes(QString::fromUtf8(c.Name), c.Bytes);
        TDDocument doc;
        doc.FileOpen(name);
        EXPECT_EQ(doc.CommonFile().Lines(), c.Lines) << c.Name;
        EXPECT_EQ(doc.FileEncoding(), c.Encoding) << c.Name;
        EXPECT_EQ(doc.CommonFile().Encoding(), c.ListEncoding) << c.Name;
        EXPECT_EQ(!doc.Note().isEmpty(), c.Note) << c.Name << " " << doc.Note().toStdString();
        // The opened type follows the name alone, which is why "other.doc" yields no lines
        // although its bytes are UTF-8.
        EXPECT_EQ(doc.FileTypeOpened(), FileTypeOfName(name)) << c.Name;
        EXPECT_EQ(doc.FileName(), name);
        EXPECT_EQ(doc.LastFolderOpened(), QFileInfo(dir.Dir()).absoluteFilePath() + QLatin1Char('/'));
    }
}

// A windows-1251 book with a line of scanned text whose bytes rate as UTF-8 but are no UTF-8 is read
// as the windows-1251 it declares; mixed encodings name two different lines. A book that declares
// windows-1251 with a line of clear UTF-8 beside its windows-1251 lines is read as it declares, with a
// note naming both lines (a save writes every byte back as it was).
TEST(DocumentLoading, OnlyWellFormedUtf8CountsAsUtf8) {
    TestFolder dir;
    // UTF-8 text followed by windows-1251 «елка» makes a line that is not well-formed UTF-8 as a
    // whole.
    const QByteArray scanned = Utf8("привет всем ") + To1251(QStringLiteral("елка"));
    const QString book = dir.WriteBytes(
        QStringLiteral("scanned.fb2"),
        To1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<p>")) + scanned + "</p>");
    TDDocument doc;
    doc.FileOpen(book);
    EXPECT_EQ(doc.FileEncoding(), feWin1251);
    ASSERT_EQ(doc.CommonFile().Count(), 2);
    EXPECT_TRUE(doc.CommonFile().Lines()[1].endsWith(QStringLiteral("елка</p>")));

    const QByteArray utf8Line = Utf8("<p>ещё</p>");
    const QString declared = dir.WriteBytes(
        QStringLiteral("mixed.fb2"),
        To1251(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<p>елка</p>\n")) +
            utf8Line);
    TDDocument declaredBook;
    declaredBook.FileOpen(declared);
    EXPECT_EQ(declaredBook.FileEncoding(), feWin1251);
    ASSERT_EQ(declaredBook.CommonFile().Count(), 3);
    EXPECT_EQ(declaredBook.CommonFile().Lines()[1], QStringLiteral("<p>елка</p>"));
    // The UTF-8 line is decoded byte for byte as windows-1251, as the declaration says, rather
    // than as UTF-8.
    EXPECT_EQ(declaredBook.CommonFile().Lines()[2], QStringDecoder("windows-1251").decode(utf8Line));
    // The note counts lines from 1: the UTF-8 line at index 2 is «строка 3» and the windows-1251
    // line at index 1 is «строка 2».
    EXPECT_TRUE(declaredBook.Note().contains(QStringLiteral("строка 3 похожа на UTF-8, а строка 2 — нет")))
        << declaredBook.Note().toStdString();

    // Without a declaration, as in a .txt file, the same mix is refused with an error naming both
    // lines instead of being opened.
    const QString mixed = dir.WriteBytes(QStringLiteral("mixed.txt"), scanned + "\n" + Utf8("ещё"));
    const QString message = ErrorOf([&] { TDDocument().FileOpen(mixed); });
    EXPECT_TRUE(message.contains(QStringLiteral("строка 2 записана в UTF-8, а строка 1 — нет")))
        << message.toStdString();
}

TEST(DocumentLoading, RtfDocumentGivesItsParagraphs) {
    TDDocument doc;
    // The paragraphs of the RTF fixture become the common line list unchanged, so both lists must
    // be equal.
    doc.FileOpen(DocumentFixture(QStringLiteral("документ.rtf")));
    ASSERT_NE(doc.RtfDocument(), nullptr);
    EXPECT_EQ(doc.CommonFile().Lines(), doc.RtfDocument()->Lines());
    ASSERT_GE(doc.CommonFile().Count(), 3);
    EXPECT_EQ(doc.CommonFile().Lines()[0], QStringLiteral("Глава первая"));
    EXPECT_EQ(doc.CommonFile().Lines()[2],
              QStringLiteral("Ее письмо лежало на столе, а елка в углу была зеленая."));
    EXPECT_EQ(doc.FileEncoding(), feNone); // RTF is ASCII: the content test finds no UTF-8
}

// Input that is not what its name says gets a message naming the file, and the document that was
// open stays open.
TEST(DocumentLoading, BadInputIsRefusedAndTheOpenDocumentStays) {
    TestFolder dir;
    const QString good = dir.WriteBytes(QStringLiteral("good.txt"), Utf8("ещё"));
    // The NUL falls in the second line, which the expected message reports as «строке 2»;
    // append('\0') keeps it, where the literal would have ended there.
    QByteArray binary = "first line\nPK\x03\x04";
    binary.append('\0');
    binary.append("\x01\x02 binary");
    const struct {
        const char* Name;
        QByteArray Bytes;
        std::initializer_list<const char*> MessageHas;
    } cases[] = {
        {"binary.txt", binary, {"binary.txt", "нулевой байт", "строке 2"}},
        {"mixed.txt",
         Utf8("ещё\n") + To1251(QStringLiteral("ещё")),
         {"mixed.txt", "смешаны", "строка 1", "строка 2"}},
        {"koi.xml",
         "<?xml version=\"1.0\" encoding=\"koi8-r\"?>\n<a>\xC5\xDD\xC5</a>",
         {"koi.xml", "koi8-r"}},
        {"truncated.rtf", "{\\rtf1\\ansi\\ansicpg1251 \\'e5\\'f9\\'e5", {"truncated.rtf"}},
        {"unbalanced.rtf", "{\\rtf1\\ansi {\\b text}}}}", {"unbalanced.rtf"}},
        {"notrtf.rtf", "plain text", {"notrtf.rtf"}},
    };
    for (const auto& c : cases) {
        TDDocument doc;
        // The good file is opened first each time, so the checks after the failure show that its
        // name, lines and type survive the refused open.
        doc.FileOpen(good);
        const QString bad = dir.WriteBytes(QString::fromUtf8(c.Name), c.Bytes);
        const QString message = ErrorOf([&] { doc.FileOpen(bad); });
        ASSERT_FALSE(message.isEmpty()) << c.Name;
        for (const char* part : c.MessageHas)
            EXPECT_TRUE(message.contains(QString::fromUtf8(part))) << c.Name << ": " << message.toStdString();
        EXPECT_EQ(doc.FileName(), good) << c.Name;
        EXPECT_EQ(doc.CommonFile().Lines(), QStringList{QStringLiteral("ещё")}) << c.Name;
        EXPECT_EQ(doc.FileTypeOpened(), ftTXT) << c.Name;
    }

    // A missing file gives an exact message built from the full path, and opening a folder gives
    // some error.
    const QString missing = dir.Path(QStringLiteral("нет.fb2"));
    EXPECT_EQ(ErrorOf([&] { TDDocument().FileOpen(missing); }),
              QStringLiteral("Файл ") + missing + QStringLiteral(" не найден."));
    EXPECT_FALSE(ErrorOf([&] { TDDocument().FileOpen(dir.Dir()); }).isEmpty());
}

// A file above the limit is refused by its size before anything is read (the file is sparse).
TEST(DocumentLoading, TooLargeFileIsRefusedBeforeReading) {
    TestFolder dir;
    const QString name = dir.Path(QStringLiteral("huge.txt"));
    {
        // resize makes a file one byte over kMaxFileSize without writing its contents, and the
        // scope closes it before the open.
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(TDDocument::kMaxFileSize + 1));
    }
    qint64 progressCalls = 0;
    const QString message =
        ErrorOf([&] { TDDocument().FileOpen(name, [&](qint64, qint64) { ++progressCalls; }); });
    EXPECT_TRUE(message.contains(QStringLiteral("huge.txt"))) << message.toStdString();
    // The message names the limit in megabytes as «256 МБ».
    EXPECT_TRUE(message.contains(QStringLiteral("256 МБ"))) << message.toStdString();
    EXPECT_EQ(progressCalls, 0);
}

TEST(DocumentLoading, ProgressOfALargeFile) {
    TestFolder dir;
    QByteArray text;
    const QByteArray line = Utf8("Он пришел домой, и все было как прежде.\n");
    // About 20 MB of whole UTF-8 lines, large enough for several progress calls.
    while (text.size() < (qint64(20) << 20))
        text += line;
    const QString name = dir.WriteBytes(QStringLiteral("big.txt"), text);
    QList<qint64> done;
    TDDocument doc;
    // Every call must report the file size as total, and the done values are collected to check
    // their order.
    doc.FileOpen(name, [&](qint64 d, qint64 total) {
        EXPECT_EQ(total, text.size());
        done << d;
    });
    ASSERT_GE(done.size(), 3);
    // is_sorted accepts equal neighbours, so repeated values pass, but done must never go back.
    EXPECT_TRUE(std::is_sorted(done.begin(), done.end()));
    EXPECT_EQ(done.last(), text.size());
    // The text is made of whole lines, each ending in '\n', so the count is exactly size divided
    // by line length with no empty line after the last break.
    EXPECT_EQ(doc.CommonFile().Count(), text.size() / line.size());
    EXPECT_EQ(doc.FileEncoding(), feUTF8);
}
