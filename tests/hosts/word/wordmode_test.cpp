// The window's Word steps on the simulated Word: connection, synchronisation, the run, showing an
// occurrence, the replacement, "Найти снова" and opening a file.
#include "core/decisions.h"
#include "core/orderings.h"
#include "core/word2replace.h"
#include "hosts/word/wordmode.h"
#include "review/wordhost.h"
#include "tests/hosts/word/wordtesting.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using WordMode = WordFixture;

QString WriteFile(const QTemporaryDir& dir, const QString& name, const QString& text) {
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

TEST_F(WordMode, ConnectionAndDocumentState) {
    Open(S(u"Текст."));
    bool called = false;
    TDWordVarApplication fresh([this]() -> std::shared_ptr<TDWordOperations> { return word; });
    const TDWordConnection c =
        ConnectWord(fresh, [&](QObject*, int, int, int, int, int, TDSearchKind) { called = true; });
    EXPECT_TRUE(c.Connected);
    EXPECT_EQ(c.DocumentsCount, 1);
    EXPECT_EQ(c.FileNameOpened, S(u"/tmp/документ.docx"));
    EXPECT_TRUE(word->Visible());
    ASSERT_TRUE(fresh.OnFindWordE());
    fresh.OnFindWordE()(nullptr, 0, 0, 0, 0, 0, skMidle);
    EXPECT_TRUE(called);

    const TDWordDocumentState s = WordDocumentState(fresh);
    EXPECT_TRUE(s.Connected);
    EXPECT_EQ(s.Caption, S(u"документ.docx"));
    EXPECT_TRUE(s.HasPages);
    EXPECT_EQ(s.PageCurrent, 1);
    EXPECT_EQ(s.PagesTotal, 1);

    TDWordVarApplication failing(
        []() -> std::shared_ptr<TDWordOperations> { throw TDWordError(QStringLiteral("Word не найден")); });
    const TDWordConnection f = ConnectWord(failing, {});
    EXPECT_FALSE(f.Connected);
    EXPECT_EQ(f.Error, QStringLiteral("Word не найден"));
    EXPECT_EQ(S(kWordConnectErrorMessage),
              S(u"MS Word — ошибка соединения.\rПерезапустите и попробуйте снова"));
    // Not connected: activation asks Word nothing and leaves the caption.
    const TDWordDocumentState none = WordDocumentState(failing);
    EXPECT_FALSE(none.Connected);
    EXPECT_TRUE(none.Caption.isEmpty());
}

TEST_F(WordMode, ConnectedWithNoDocument) {
    Open(S(u"x"));
    word->Close(0);
    TDWordVarApplication fresh([this]() -> std::shared_ptr<TDWordOperations> { return word; });
    const TDWordConnection c = ConnectWord(fresh, {});
    EXPECT_TRUE(c.Connected);
    EXPECT_EQ(c.DocumentsCount, 0);
    EXPECT_TRUE(c.FileNameOpened.isEmpty());
    const TDWordDocumentState s = WordDocumentState(fresh);
    EXPECT_EQ(s.Caption, S(kNoDocumentsCaption));
    EXPECT_FALSE(s.HasPages);
    // A run fails with Word's text and Word's window comes back.
    const TDWordRunResult r = RunWordAnalysis(fresh, words, &groups, entries, WordRunOptions());
    EXPECT_TRUE(r.Failed);
    EXPECT_EQ(r.Error, S(u"Эта команда недоступна, так как нет открытых документов."));
    EXPECT_EQ(word->WindowStates(), (QList<int>{wdWindowStateMinimize, wdWindowStateNormal}));
    EXPECT_FALSE(ShowOccurrenceInWord(fresh, TDContextEntry()));
}

TEST_F(WordMode, AnalysisRun) {
    Open(S(u"Ещё он пришёл.\n\nВсе ушли, а ёлка стоит."));
    word->SetWindowState(wdWindowStateMaximize);
    TDWordRunResult counts;
    int added = -1;
    app.SetOnFindWordE([&](QObject*, int a, int, int, int, int, TDSearchKind) { added = a; });
    const TDWordRunResult r =
        RunWordAnalysis(app, words, &groups, entries, WordRunOptions(), [&](const TDWordRunResult& c) {
            counts = c;
            EXPECT_EQ(word->WindowState(), wdWindowStateMinimize);
        });
    EXPECT_FALSE(r.Failed);
    EXPECT_FALSE(r.Stopped);
    EXPECT_EQ(r.EntriesAdded, 4);
    EXPECT_EQ(counts.PagesTotal, 1);
    EXPECT_EQ(counts.ParagraphsCount, 2);
    EXPECT_EQ(counts.WordsCount, 13);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(word->WindowStates(),
              (QList<int>{wdWindowStateMaximize, wdWindowStateMinimize, wdWindowStateMaximize}));
    EXPECT_EQ(Doc().ViewType(), 1);
    // Word forms sorted by name.
    QStringList forms;
    for (const TDWord2Replace* w : words)
        forms << w->WordE();
    EXPECT_EQ(forms, (QStringList{S(u"все"), S(u"елка"), S(u"еще"), S(u"пришел")}));
    EXPECT_EQ(WordProgressPosition(3, 10, skEnd), 23);

    // A stop request during the run.
    Clear();
    app.SetOnFindWordE([&](QObject*, int, int, int, int, int, TDSearchKind) { app.SetStopOperation(true); });
    const TDWordRunResult stopped = RunWordAnalysis(app, words, nullptr, entries, WordRunOptions());
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.EntriesAdded, 1);
    EXPECT_FALSE(app.StopOperation());
}

TEST_F(WordMode, FocusFindsTheOccurrenceAndScrolls) {
    Open(S(u"Он пришёл. Потом все ушли домой.\n\nВсе равно."));
    Run();
    const QList<const TDContextEntry*> all = Of(S(u"все"));
    ASSERT_EQ(all.size(), 2);
    const TDContextEntry* e = all[0]->Page() == 1 && all[0]->Column() > 1 ? all[0] : all[1];
    EXPECT_EQ(OccurrenceFindText(*e), S(u"Потом все ушли домой."));
    // The word itself is selected, at its place.
    ASSERT_TRUE(ShowOccurrenceInWord(app, *e));
    EXPECT_EQ(Doc().SelectionText(), S(u"все"));
    EXPECT_EQ(Doc().SelectionStart(), Doc().Text().indexOf(S(u"все")));
    ASSERT_EQ(Doc().Scrolls().size(), 1);
    EXPECT_EQ(Doc().Scrolls()[0].Down, -3);

    // Not while Word's window is minimised.
    Doc().Select(0, 0);
    word->SetWindowState(wdWindowStateMinimize);
    EXPECT_FALSE(ShowOccurrenceInWord(app, *e));
    EXPECT_EQ(Doc().SelectionEnd(), 0);
}

TEST_F(WordMode, LongSentencesAreFoundBy33CharactersAroundTheWord) {
    TDContextEntry e;
    e.SetBefore(TDTextSlice(QString(300, QLatin1Char('a')) + S(u"Б")));
    e.SetTextE(S(u"все"));
    e.SetTextYo(S(u"всё"));
    e.SetAfter(TDTextSlice(S(u"В") + QString(300, QLatin1Char('c'))));
    EXPECT_EQ(OccurrenceFindText(e),
              QString(32, QLatin1Char('a')) + S(u"Бвсе") + S(u"В") + QString(32, QLatin1Char('c')));
    e.SetIsYoInDoc(true);
    EXPECT_TRUE(OccurrenceFindText(e).contains(S(u"всё")));
    e.SetBefore(TDTextSlice(S(u"x^2\r\n")));
    e.SetAfter(TDTextSlice(QString()));
    EXPECT_EQ(OccurrenceFindText(e), S(u"x^^2^pвсё"));

    // In Word: a sentence of more than 255 characters.
    const QString lead = S(u"Сказал он ") + QString(250, QLatin1Char('x')) + S(u" и потом ");
    Open(lead + S(u"все ушли далеко-далеко, туда, где кончается лес и начинается поле."));
    Run();
    ASSERT_EQ(Of(S(u"все")).size(), 1);
    const TDContextEntry* found = Of(S(u"все"))[0];
    ASSERT_TRUE(ShowOccurrenceInWord(app, *found));
    EXPECT_EQ(Doc().SelectionText(), S(u"все"));
    EXPECT_EQ(Doc().SelectionStart(), lead.size());
    // Where its place no longer holds it (the text moved), its sentence is looked up, and the word in it.
    Doc().ReplaceRange(0, 0, S(u"Вставка. "));
    ASSERT_TRUE(ShowOccurrenceInWord(app, *found));
    EXPECT_EQ(Doc().SelectionText(), S(u"все"));
    EXPECT_EQ(Doc().SelectionStart(), lead.size() + 9);
}

// The decisions of a review, by the word as the document holds it.
void Decide(const QList<const TDContextEntry*>& list, TDCheckState state) {
    for (const TDContextEntry* e : list)
        const_cast<TDContextEntry*>(e)->SetCheckedState(state);
}

TEST_F(WordMode, ReplacementWritesExactlyTheDecidedLetters) {
    Open(S(u"Все равно он пришел. Нет, все ушли.\n\nЕще раз. Всё тут, и нёбо."));
    Run();
    Decide(Of(S(u"Все")), cbGrayed);
    for (const TDContextEntry* e : Of(S(u"Все"))) {
        if (e->TextE() == S(u"Все равно"))
            Decide({e}, cbChecked);
    }
    Decide(Of(S(u"Всё")), cbUnchecked); // the document's ё rejected
    Decide(Of(S(u"нёбо")), cbChecked);  // no change needed
    const TDWordReplaceResult r = ReplaceInWord(app, entries);
    EXPECT_EQ(r.Changed, 4);
    EXPECT_EQ(r.Skipped, 0);
    EXPECT_EQ(Doc().Text(), S(u"Всё равно он пришёл. Нет, все ушли.\rЕщё раз. Все тут, и нёбо.\r"));
    for (const TDContextEntry* e : entries) {
        if (e->CheckedState() != cbGrayed) {
            EXPECT_EQ(e->IsYoInDoc(), e->CheckedState() == cbChecked) << e->TextE().toStdString();
        }
    }
    // A second replacement has nothing left to do.
    const TDWordReplaceResult again = ReplaceInWord(app, entries);
    EXPECT_EQ(again.Changed, 0);
    EXPECT_EQ(Doc().Text(), S(u"Всё равно он пришёл. Нет, все ушли.\rЕщё раз. Все тут, и нёбо.\r"));
}

TEST_F(WordMode, HiddenAndUndecidedOccurrencesStayAsTheyAre) {
    Open(S(u"Он пришел, и еще раз пришел."));
    Run();
    ASSERT_EQ(entries.Count(), 3);
    const_cast<TDContextEntry*>(Of(S(u"еще"))[0])->SetVisible(false);
    Decide({Of(S(u"пришел"))[1]}, cbGrayed);
    const TDWordReplaceResult r = ReplaceInWord(app, entries);
    EXPECT_EQ(r.Changed, 1);
    EXPECT_EQ(Doc().Text(), S(u"Он пришёл, и еще раз пришел.\r"));
}

TEST_F(WordMode, NeighboursFollowTheChangedSpelling) {
    // Both occurrences hold each other in their short contexts.
    Open(S(u"Все равно все ушли."));
    Run();
    ASSERT_EQ(entries.Count(), 2);
    Decide(Of(S(u"все")), cbChecked);
    const TDWordReplaceResult r = ReplaceInWord(app, entries);
    EXPECT_EQ(r.Changed, 2);
    EXPECT_EQ(Doc().Text(), S(u"Всё равно всё ушли.\r"));
    const TDContextEntry* first = entries[0];
    EXPECT_EQ(first->After(), S(u" всё ушли."));
    EXPECT_EQ(entries[1]->Before(), S(u"Всё равно "));
}

TEST_F(WordMode, ReplacementWalksALongDocumentOnce) {
    // Many paragraphs with the same word, then the document as it is opened again with every paragraph
    // indented: no occurrence is at its place any more. Each is looked for on its own page only, so the
    // finds grow with the document (about the occurrences of a page for each), not with its square.
    const int paragraphs = 800;
    QStringList text;
    for (int i = 0; i < paragraphs; ++i)
        text << S(u"Он пришел сюда.");
    Open(text.join(QStringLiteral("\n\n")));
    Run();
    ASSERT_EQ(entries.Count(), paragraphs);
    for (const TDContextEntry* e : entries)
        Decide({e}, cbChecked);
    Open(QStringLiteral("  ") + text.join(QStringLiteral("\n\n  ")));
    const TDWordReplaceResult moved = ReplaceInWord(app, entries);
    EXPECT_EQ(moved.Skipped, paragraphs);
    EXPECT_LT(word->Finds.size(), 100 * paragraphs);

    // In place, every one is written, each found by the first find from the one before.
    Clear();
    Open(text.join(QStringLiteral("\n\n")));
    Run();
    for (const TDContextEntry* e : entries)
        Decide({e}, cbChecked);
    word->Finds.clear();
    const TDWordReplaceResult r = ReplaceInWord(app, entries);
    EXPECT_EQ(r.Changed, paragraphs);
    EXPECT_LT(word->Finds.size(), 3 * paragraphs);
}

TEST_F(WordMode, RepeatedContextChangesOnlyTheDecidedPlace) {
    for (const int decided : {0, 1}) {
        Clear();
        Open(S(u"Мы все тут.\n\nМы все тут.\n\nМы все тут."));
        Run();
        ASSERT_EQ(entries.Count(), 3);
        entries.Sort([](const TDContextEntry* a, const TDContextEntry* b) {
            return a->Page() * 1000 + a->Line() < b->Page() * 1000 + b->Line();
        });
        Decide({entries[decided]}, cbChecked);
        const TDWordReplaceResult r = ReplaceInWord(app, entries);
        EXPECT_EQ(r.Changed, 1);
        EXPECT_EQ(r.Skipped, 0);
        QStringList paragraphs = Doc().Text().split(QLatin1Char('\r'));
        paragraphs.removeLast();
        QStringList expected(3, S(u"Мы все тут."));
        expected[decided] = S(u"Мы всё тут.");
        EXPECT_EQ(paragraphs, expected);
    }
}

// Places that the replacement must tell apart although their words and contexts are alike; each case
// decides its occurrences by their order in the document (cbChecked ticked, cbUnchecked cleared).
TEST_F(WordMode, ReplacementWritesEachOccurrenceAtItsOwnPlace) {
    struct Case {
        const char* name;
        const char16_t* text;
        QList<TDCheckState> decisions; // of the occurrences in document order
        const char16_t* expected;
    };
    const Case cases[] = {
        {"the same sentence earlier, left as it is, with an empty context before the word",
         u"Он сказал. Все равно. Она сказала. Все равно.",
         {cbUnchecked, cbChecked},
         u"Он сказал. Все равно. Она сказала. Всё равно.\r"},
        {"the same word again after «!», at the end of its paragraph",
         u"Ведь я же отдала тебе все мое тело! Еще! Еще!\n\nДругое.",
         {cbChecked, cbChecked, cbChecked},
         u"Ведь я же отдала тебе всё мое тело! Ещё! Ещё!\rДругое.\r"},
        {"a sentence after «!» and one after «?»",
         u"Уж я не выдам, волк не съест! Пришел от графа зеленый, как девка. Ну? Да я пришел!",
         {cbChecked, cbChecked, cbChecked},
         u"Уж я не выдам, волк не съест! Пришёл от графа зелёный, как девка. Ну? Да я пришёл!\r"},
        {"the second of two equal words in a table cell",
         u"| еще и еще | он пришел |",
         {cbUnchecked, cbChecked, cbChecked},
         u"еще и ещё\aон пришёл\a\r"},
    };
    for (const Case& c : cases) {
        Clear();
        Open(S(c.text));
        // A guard: a replacement that went round in circles fails here instead of hanging.
        word->FailAtFind = 500;
        Run();
        entries.Sort(CompareEntriesByPosition);
        ASSERT_EQ(entries.Count(), c.decisions.size()) << c.name;
        for (int i = 0; i < entries.Count(); ++i)
            entries[i]->SetCheckedState(c.decisions[i]);
        int toWrite = 0;
        for (const TDContextEntry* e : entries)
            toWrite += NeedsChange(*e) ? 1 : 0;
        word->Finds.clear();
        TDWordReplaceResult r;
        EXPECT_NO_THROW(r = ReplaceInWord(app, entries)) << c.name;
        EXPECT_EQ(r.Changed, toWrite) << c.name;
        EXPECT_EQ(r.Skipped, 0) << c.name;
        EXPECT_EQ(Doc().Text(), S(c.expected)) << c.name;
        word->FailAtFind = 0;
    }
}

TEST_F(WordMode, OccurrenceNotFoundIsSkipped) {
    Open(S(u"Он пришел домой. Потом ушли."));
    Run();
    ASSERT_EQ(entries.Count(), 1);
    Doc().ReplaceRange(3, 9, S(u"вошел")); // the text changed since the run
    const TDWordReplaceResult r = ReplaceInWord(app, entries);
    EXPECT_EQ(r.Changed, 0);
    EXPECT_EQ(r.Skipped, 1);
    ASSERT_EQ(r.SkippedEntries.size(), 1);
    EXPECT_EQ(r.SkippedEntries[0], entries[0]);
    EXPECT_FALSE(entries[0]->IsYoInDoc());
    EXPECT_EQ(Doc().Text(), S(u"Он вошел домой. Потом ушли.\r"));
}

TEST_F(WordMode, OccurrenceWithoutPlaceIsReplacedByItsContextAlone) {
    // As from a replacement list: no page, line or column.
    Open(S(u"Он пришел домой."));
    Run();
    ASSERT_EQ(entries.Count(), 1);
    entries[0]->SetPage(0);
    entries[0]->SetLine(0);
    entries[0]->SetColumn(0);
    word->Finds.clear();
    const TDWordReplaceResult r = ReplaceInWord(app, entries);
    EXPECT_EQ(r.Changed, 1);
    EXPECT_EQ(Doc().Text(), S(u"Он пришёл домой.\r"));
    ASSERT_FALSE(word->Finds.isEmpty());
    EXPECT_EQ(word->Finds.last().Replace, wdReplaceAll);
    EXPECT_EQ(word->Finds.last().Wrap, wdFindContinue);
    EXPECT_TRUE(word->Finds.last().MatchWholeWord);
}

// Word finds by context: where the decided place no longer holds it but another place does, that other
// place (decided otherwise) is not written.
TEST_F(WordMode, AnOccurrenceIsWrittenOnlyAtItsOwnPlace) {
    Open(S(u"Мы все тут.\n\nМы все тут."));
    Run();
    ASSERT_EQ(entries.Count(), 2);
    entries.Sort([](const TDContextEntry* a, const TDContextEntry* b) { return a->Line() < b->Line(); });
    Decide({entries[0]}, cbChecked);
    Decide({entries[1]}, cbUnchecked);
    // The first sentence changed since the run: its word moved, and the same word at the same column of
    // the second line was decided otherwise.
    Doc().ReplaceRange(0, 2, S(u"Вот мы"));
    const TDWordReplaceResult r = ReplaceInWord(app, entries);
    EXPECT_EQ(r.Changed, 0);
    EXPECT_EQ(r.Skipped, 1);
    EXPECT_EQ(Doc().Text(), S(u"Вот мы все тут.\rМы все тут.\r"));
}

// An occurrence without a place (a list written without them) is written by its context only where
// that context occurs once: otherwise it could be any of them.
TEST_F(WordMode, AnOccurrenceWithoutPlaceWhoseContextRepeatsIsLeftAlone) {
    Open(S(u"Мы все тут.\n\nМы все тут."));
    Run();
    ASSERT_EQ(entries.Count(), 2);
    for (TDContextEntry* e : entries)
        e->SetPage(0);
    Decide({entries[0]}, cbChecked);
    const TDWordReplaceResult r = ReplaceInWord(app, entries);
    EXPECT_EQ(r.Changed, 0);
    EXPECT_EQ(r.Skipped, 0);
    EXPECT_EQ(r.WithoutPlace, 1);
    EXPECT_EQ(Doc().Text(), S(u"Мы все тут.\rМы все тут.\r"));
}

TEST_F(WordMode, FindAgain) {
    Open(S(u"Раз все, два все, три."));
    EXPECT_TRUE(FindAgainInWord(app, S(u"все")));
    EXPECT_EQ(Doc().SelectionStart(), 4);
    EXPECT_TRUE(FindAgainInWord(app, S(u"все")));
    EXPECT_EQ(Doc().SelectionStart(), 13);
    EXPECT_FALSE(FindAgainInWord(app, S(u"все")));
    EXPECT_FALSE(FindAgainInWord(app, QString()));
    EXPECT_EQ(Doc().Scrolls().size(), 2);
}

TEST_F(WordMode, OpeningAFileInWord) {
    Open(S(u"Первый."));
    QTemporaryDir dir;
    const QString path = WriteFile(dir, QStringLiteral("второй.txt"), S(u"Второй документ."));
    const TDWordOpened o = OpenInWord(app, path);
    EXPECT_TRUE(o.Connected);
    EXPECT_EQ(o.DocumentsCount, 2);
    EXPECT_EQ(o.FileNameOpened, path);
    EXPECT_EQ(o.PageCurrent, 1);
    EXPECT_EQ(o.PagesTotal, 1);

    TDWordVarApplication failing(
        []() -> std::shared_ptr<TDWordOperations> { throw TDWordError(QStringLiteral("нет")); });
    EXPECT_FALSE(OpenInWord(failing, path).Connected);
}

TEST(WordHost, SimulatorFromTheEnvironment) {
    QTemporaryDir dir;
    const QString a = WriteFile(dir, QStringLiteral("a.txt"), S(u"Один.\n\nДва."));
    const QString b = WriteFile(dir, QStringLiteral("b.txt"), S(u"Один.\nДва.\nТри."));
    qunsetenv(kWordSimulatorVariable);
    // Without the simulated Word, Word is LibreOffice Writer where that is installed (tested with it).
    EXPECT_EQ(WordHostReachable(), WordIsWriter());
    if (!WordIsWriter()) {
        EXPECT_TRUE(WordHostDescription().isEmpty());
        TDWordVarApplication none(WordConnectorFromEnvironment());
        EXPECT_THROW(none.Connect(), TDWordError);
    }

    qputenv(kWordSimulatorVariable, (a + QDir::listSeparator() + QStringLiteral("lines:") + b).toUtf8());
    EXPECT_TRUE(WordHostReachable());
    TDWordVarApplication app(WordConnectorFromEnvironment());
    ASSERT_TRUE(app.Connect());
    EXPECT_EQ(app.DocumentsCount(), 2);
    EXPECT_EQ(app.ActiveDocumentFullName(), b);
    EXPECT_EQ(app.wa().ActiveDocumentParagraphsCount(), 3);

    qputenv(kWordSimulatorVariable, QByteArray());
    TDWordVarApplication empty(WordConnectorFromEnvironment());
    ASSERT_TRUE(empty.Connect());
    EXPECT_EQ(empty.DocumentsCount(), 0);
    qunsetenv(kWordSimulatorVariable);
}

} // namespace

#ifndef TARV_WITH_WRITER
TEST(WordHost, WriterIsNotBuilt) {
    GTEST_SKIP()
        << "Word mode on LibreOffice Writer is not built (TARV_WRITER is off, or the LibreOffice SDK, "
           "libreoffice-dev, was not found): its tests are skipped";
}
#endif
