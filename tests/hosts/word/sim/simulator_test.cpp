// What only the simulated Word promises: its plain-text format, its fixed layout, its records of the
// window, and its documents.
#include "hosts/word/sim/wordsimulator.h"
#include "tests/hosts/word/wordtesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(WordSimulator, PlainTextFormat) {
    struct Case {
        const char16_t* text;
        bool perLine;
        const char16_t* story;
    };
    const Case cases[] = {
        {u"Один.\n\nДва.", false, u"Один.\rДва.\r"},
        {u"Один.\n\n\n\nДва.\n", false, u"Один.\rДва.\r"},
        {u"Строка один\nстрока два", false, u"Строка один\u000bстрока два\r"},
        {u"До.\n| a | b |\n| c |\nПосле.", false, u"До.\ra\u0007b\u0007c\u0007После.\r"},
        {u"| a | b", false, u"a\u0007b\u0007\r"}, // a paragraph always follows a table
        {u"\\| не таблица", false, u"| не таблица\r"},
        {u"\ufeffТекст\r\n\r\nЕщё", false, u"Текст\rЕщё\r"},
        {u"", false, u"\r"},
        {u"x\u0007y", false, u"x y\r"},
        {u"a\n\nb\nc", true, u"a\r\rb\rc\r"},
    };
    for (const Case& c : cases) {
        const auto doc = TDWordSimDocument::FromPlainText(QStringLiteral("x"), S(c.text), c.perLine);
        EXPECT_EQ(doc->Text(), S(c.story)) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(WordSimulator, FixedLayout) {
    TDWordSimLayout layout;
    layout.CharsPerLine = 10;
    layout.LinesPerPage = 3;
    // Line 1: ten A and its mark; 2: ten B; 3: five B; page 2: "CC" and a manual break; "DD".
    TDWordSimDocument doc(QStringLiteral("x"), S(u"AAAAAAAAAA\rBBBBBBBBBBBBBBB\rCC\u000bDD"), layout);
    struct Case {
        qsizetype pos;
        int page, line, column;
    };
    const Case cases[] = {
        {0, 1, 1, 1},  {9, 1, 1, 10}, {10, 1, 1, 11}, {11, 1, 2, 1}, {20, 1, 2, 10}, {21, 1, 3, 1},
        {26, 1, 3, 6}, {27, 2, 1, 1}, {29, 2, 1, 3},  {30, 2, 2, 1}, {32, 2, 2, 3},  {33, 2, 2, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.PageOf(c.pos), c.page) << c.pos;
        EXPECT_EQ(doc.LineOf(c.pos), c.line) << c.pos;
        EXPECT_EQ(doc.ColumnOf(c.pos), c.column) << c.pos;
    }
    EXPECT_EQ(doc.PagesCount(), 2);

    // The same through the Word operations.
    TDWordSimulator word(layout);
    word.AddDocument(std::make_unique<TDWordSimDocument>(QStringLiteral("x"), doc.Text(), layout));
    word.MoveRight(wdCharacter, 29, false);
    word.MoveRight(wdCharacter, 2, true);
    EXPECT_EQ(word.SelectionRangeInformation(wdFirstCharacterLineNumber), 1);
    EXPECT_EQ(word.SelectionRangeInformation(wdFirstCharacterColumnNumber), 3);
    EXPECT_EQ(word.SelectionRangeInformation(wdActiveEndPageNumber), 2);
    EXPECT_EQ(word.SelectionInformation(wdNumberOfPagesInDocument), 2);
    EXPECT_THROW(word.SelectionInformation(1), TDWordError);
}

TEST(WordSimulator, Counts) {
    TDWordSimulator word;
    word.AddPlainText(QStringLiteral("x"), S(u"Он пришёл, все ушли.\n\n| a | b |"));
    // Он, пришёл, ",", все, ушли, ".", ¶, a, ¤, b, ¤, ¶
    EXPECT_EQ(word.ActiveDocumentWordsCount(), 12);
    EXPECT_EQ(word.ActiveDocumentParagraphsCount(), 4);
}

TEST(WordSimulator, SeveralDocuments) {
    TDWordSimulator word;
    EXPECT_EQ(word.DocumentsCount(), 0);
    try {
        word.ActiveDocumentFullName();
        ADD_FAILURE();
    } catch (const TDWordError& e) {
        EXPECT_EQ(e.Message(), S(u"Эта команда недоступна, так как нет открытых документов."));
    }
    EXPECT_THROW(word.HomeKey(wdStory, false), TDWordError);

    QTemporaryDir dir;
    const QString a = QDir(dir.path()).filePath(QStringLiteral("a.txt"));
    QFile f(a);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A.");
    f.close();
    word.AddPlainText(QStringLiteral("/x/b.docx"), QStringLiteral("B."));
    word.DocumentsOpen(a);
    EXPECT_EQ(word.DocumentsCount(), 2);
    EXPECT_EQ(word.ActiveDocumentFullName(), a);
    word.Activate(0);
    EXPECT_EQ(word.ActiveDocumentFullName(), QStringLiteral("/x/b.docx"));
    word.DocumentsOpen(a); // open already: it only becomes active
    EXPECT_EQ(word.DocumentsCount(), 2);
    EXPECT_EQ(word.ActiveDocumentFullName(), a);
    word.Close(1);
    EXPECT_EQ(word.ActiveDocumentFullName(), QStringLiteral("/x/b.docx"));
    try {
        word.DocumentsOpen(QDir(dir.path()).filePath(QStringLiteral("нет.txt")));
        ADD_FAILURE();
    } catch (const TDWordError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("нет.txt")));
    }
}

TEST(WordSimulator, RecordsWhatTheWindowWentThrough) {
    TDWordSimulator word;
    TDWordSimDocument& doc = word.AddPlainText(QStringLiteral("x"), QStringLiteral("A."));
    EXPECT_FALSE(word.Visible());
    word.SetVisible(true);
    EXPECT_TRUE(word.Visible());
    word.SetWindowState(wdWindowStateMinimize);
    word.SetWindowState(wdWindowStateMaximize);
    EXPECT_EQ(word.WindowStates(), (QList<int>{wdWindowStateMinimize, wdWindowStateMaximize}));
    EXPECT_THROW(word.SetWindowState(7), TDWordError);
    word.SetViewType(1);
    EXPECT_EQ(doc.ViewType(), 1);
    word.SmallScroll(-3, 0, 0, 0);
    ASSERT_EQ(doc.Scrolls().size(), 1);
    EXPECT_EQ(doc.Scrolls()[0].Down, -3);
}

TEST(WordSimulator, EditsKeepSelectionAndBookmarksInStep) {
    TDWordSimDocument doc(QStringLiteral("x"), S(u"все и все, и все."));
    doc.Select(13, 16); // the third
    doc.AddBookmark(QStringLiteral("third"));
    doc.Select(6, 9); // the second
    TDWordFindArgs a;
    a.FindText = S(u"все");
    a.ReplaceWith = S(u"всех");
    a.Wrap = wdFindContinue;
    a.Replace = wdReplaceAll;
    ASSERT_TRUE(doc.Execute(a));
    EXPECT_EQ(doc.Text(), S(u"всех и всех, и всех.\r"));
    EXPECT_EQ(doc.SelectionText(), S(u"всех"));
    doc.SelectBookmark(QStringLiteral("THIRD")); // names ignore letter case
    EXPECT_EQ(doc.SelectionText(), S(u"всех"));
    EXPECT_EQ(doc.SelectionStart(), 15);

    // Replace one: the next match from the selection, then the replacement is selected.
    doc.Select(0, 0);
    a.FindText = S(u"всех");
    a.ReplaceWith = S(u"^&^^");
    a.Replace = wdReplaceOne;
    a.Wrap = wdFindStop;
    ASSERT_TRUE(doc.Execute(a));
    EXPECT_EQ(doc.Text(), S(u"всех^ и всех, и всех.\r"));
    EXPECT_EQ(doc.SelectionText(), S(u"всех^"));

    // Backwards: the last match before the selection.
    doc.Select(16, 16);
    a.Replace = wdReplaceNone;
    a.Forward = false;
    ASSERT_TRUE(doc.Execute(a));
    EXPECT_EQ(doc.SelectionStart(), 8);
    doc.Select(0, 0);
    EXPECT_FALSE(doc.Execute(a));
    a.Wrap = wdFindContinue;
    ASSERT_TRUE(doc.Execute(a));
    EXPECT_EQ(doc.SelectionStart(), 16);
}

TEST(WordSimulator, InsertionPointStaysBeforeTheLastMark) {
    TDWordSimDocument doc(QStringLiteral("x"), S(u"Да."));
    doc.Move(wdStory, 1);
    EXPECT_EQ(doc.SelectionStart(), 3);
    doc.Move(wdCharacter, 5);
    EXPECT_EQ(doc.SelectionStart(), 3);
    doc.MoveRight(wdCharacter, 5, true);
    EXPECT_EQ(doc.SelectionText(), S(u"\r"));
    EXPECT_THROW(doc.Move(5, 1), TDWordError);
    EXPECT_THROW(doc.HomeKey(wdWord, false), TDWordError);
}

} // namespace
