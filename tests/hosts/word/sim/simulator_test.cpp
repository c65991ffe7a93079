// What only the simulated Word promises: its plain-text format, its fixed layout, its records of the
// window, and its documents.
#include "hosts/word/sim/wordsimulator.h"
#include "tests/hosts/word/wordtesting.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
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

// Replacing every match of a long document at once gives what replacing them one by one from the last
// gives: the same text, the selection and bookmarks at the same places, table cells, paragraphs and lines
// where they were; a mirror that refuses a replacement keeps those it took before.
TEST(WordSimulator, ReplacingManyMatchesAtOnceIsReplacingThemOneByOne) {
    // A table row, then many sentences, as paragraphs of their own or as one paragraph of lines.
    QStringList lines = {S(u"| ели | и пели |")};
    for (int i = 0; i < 1500; ++i)
        lines << S(u"Мы ели и пели, а потом опять ели ") + QString::number(i) + QLatin1Char('.');
    struct Case {
        const char16_t* find;    // as Word's find text
        const char16_t* literal; // the same as plain text
        const char16_t* replace; // as Word's replacement
        const char16_t* written; // the same as plain text
    };
    const Case cases[] = {
        {u"ели", u"ели", u"съели", u"съели"}, {u"ели", u"ели", u"е", u"е"},
        {u"пели", u"пели", u"пели", u"пели"}, {u".^p", u".\r", u"!", u"!"}, // paragraphs merged
        {u"и", u"и", u"и^pи", u"и\rи"},                                     // paragraphs split, cells too
        {u"ели ^#", u"", u"", u""}, // matches gone, the numbers with them
    };
    for (const bool perLine : {true, false}) {
        SCOPED_TRACE(perLine ? "a paragraph per line" : "one paragraph");
        const QString text =
            TDWordSimDocument::FromPlainText(QStringLiteral("x"), lines.join(QLatin1Char('\n')), perLine)
                ->Text();
        for (const Case& c : cases) {
            SCOPED_TRACE(QString::fromUtf16(c.find).toStdString());
            TDWordSimDocument doc(QStringLiteral("x"), text);
            TDWordSimDocument one(QStringLiteral("x"), text);
            // Bookmarks on a match far in, inside one and behind the last; the selection backwards over one.
            const qsizetype far = text.indexOf(S(u"ели 1000."));
            for (TDWordSimDocument* d : {&doc, &one}) {
                d->Select(far, far + 3);
                d->AddBookmark(QStringLiteral("match"));
                d->Select(far + 1, far + 2);
                d->AddBookmark(QStringLiteral("inside"));
                d->Select(text.size() - 2, text.size() - 1);
                d->AddBookmark(QStringLiteral("end"));
                d->Select(far + 3, far);
            }
            TDWordFindArgs a;
            a.FindText = S(c.find);
            a.ReplaceWith = S(c.replace);
            a.MatchCase = true;
            a.MatchWildcards = QString::fromUtf16(c.find).contains(QLatin1Char('#'));
            if (a.MatchWildcards)
                a.FindText = S(u"ели [0-9]@.");
            a.Wrap = wdFindContinue;
            a.Replace = wdReplaceAll;
            // The matches, then replaced one by one from the last.
            QList<std::pair<qsizetype, qsizetype>> matches;
            if (a.MatchWildcards) {
                const QRegularExpression re(S(u"ели [0-9]+\\."));
                for (auto it = re.globalMatch(text); it.hasNext();) {
                    const auto m = it.next();
                    matches.append({m.capturedStart(), m.capturedLength()});
                }
            } else {
                for (qsizetype at = text.indexOf(S(c.literal)); at >= 0;
                     at = text.indexOf(S(c.literal),
                                       at + qMax<qsizetype>(1, QString::fromUtf16(c.literal).size())))
                    matches.append({at, QString::fromUtf16(c.literal).size()});
            }
            ASSERT_FALSE(matches.isEmpty());
            for (qsizetype i = matches.size() - 1; i >= 0; --i)
                one.ReplaceRange(matches[i].first, matches[i].first + matches[i].second, S(c.written));

            ASSERT_TRUE(doc.Execute(a));
            EXPECT_TRUE(doc.Text() == one.Text());
            EXPECT_EQ(doc.SelectionStart(), one.SelectionStart());
            EXPECT_EQ(doc.SelectionEnd(), one.SelectionEnd());
            EXPECT_EQ(doc.Active(), one.Active());
            for (const char* name : {"match", "inside", "end"}) {
                doc.SelectBookmark(QString::fromLatin1(name));
                one.SelectBookmark(QString::fromLatin1(name));
                EXPECT_EQ(doc.SelectionStart(), one.SelectionStart()) << name;
                EXPECT_EQ(doc.SelectionEnd(), one.SelectionEnd()) << name;
            }
            EXPECT_EQ(doc.ParagraphsCount(), one.ParagraphsCount());
            EXPECT_EQ(doc.PagesCount(), one.PagesCount());
            // What a fresh document of the same text says of its cells and lines.
            const TDWordSimDocument fresh(QStringLiteral("y"), one.Text());
            EXPECT_EQ(doc.ParagraphsCount(), fresh.ParagraphsCount());
            for (qsizetype pos = 0; pos < doc.Text().size(); pos += 97) {
                qsizetype s1 = -1, e1 = -1, s2 = -1, e2 = -1;
                ASSERT_EQ(doc.InCell(pos, &s1, &e1), fresh.InCell(pos, &s2, &e2)) << pos;
                EXPECT_EQ(s1, s2) << pos;
                EXPECT_EQ(e1, e2) << pos;
                EXPECT_EQ(doc.LineOf(pos), fresh.LineOf(pos)) << pos;
                EXPECT_EQ(doc.PageOf(pos), fresh.PageOf(pos)) << pos;
            }
        }

        // A mirror that refuses the tenth replacement from the end: the nine behind it are made.
        TDWordSimDocument refused(QStringLiteral("x"), text);
        int calls = 0;
        refused.SetEditHook([&](qsizetype, qsizetype, const QString&) {
            if (++calls == 10)
                throw TDWordError(QStringLiteral("refused"));
        });
        TDWordFindArgs a;
        a.FindText = S(u"опять");
        a.ReplaceWith = S(u"снова");
        a.Wrap = wdFindContinue;
        a.Replace = wdReplaceAll;
        EXPECT_THROW(refused.Execute(a), TDWordError);
        QString expected = text;
        qsizetype at = expected.size();
        for (int i = 0; i < 9; ++i) {
            at = expected.lastIndexOf(S(u"опять"), at - 1);
            expected.replace(at, 5, S(u"снова"));
        }
        EXPECT_TRUE(refused.Text() == expected);
    }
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
