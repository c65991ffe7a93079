/*
 * Drives the Word adapter through a fixture that opens a simulated document, runs the search, and
 * collects entries, words, groups and progress events. The search runs in four passes, one per
 * TDSearchKind wildcard pattern, and the tests check that each е-word is filed by exactly one
 * pass. They also check page, line and column positions, sentence and table-cell contexts, and
 * words broken by a hyphen at a line end. Further tests cover stopping, running from a selection,
 * rating levels, the one/two restriction, and both search types. Host failures and a missing
 * connection must end the run with TDWordError and leave no start bookmark behind.
 */
#include "core/word2replace.h"
#include "hosts/word/worderror.h"
#include "tests/hosts/word/wordtesting.h"

#include <algorithm>

namespace {

using WordAdapter = WordFixture;

TEST_F(WordAdapter, DocumentWithoutMatchesMakesFourPassesAndFindsNothing) {
    Open(S(u"Тихо. Мало слов, да и тут пусто."));
    Run();
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_TRUE(events.isEmpty());
    // The four expected patterns, in pass order, each built with ё search on.
    const QStringList expected = {TDWordVarApplication::WordWildcardPattern(true, skMidle),
                                  TDWordVarApplication::WordWildcardPattern(true, skBegin),
                                  TDWordVarApplication::WordWildcardPattern(true, skEnd),
                                  TDWordVarApplication::WordWildcardPattern(true, skDefisMiddle)};
    EXPECT_EQ(word->FindTexts(), expected);
    // Homes counts moves to the document start: one at the run's start and one at each of the
    // three pass changes.
    EXPECT_EQ(word->Homes, 4); // the start and each change of pass
    EXPECT_TRUE(Doc().BookmarkNames().isEmpty());

    // Words with е outside the dictionaries are found and leave no trace either.
    Open(S(u"Где лес? Все ели тут."));
    // With the dictionaries emptied, the words still produce finds, so more than four searches
    // run, but none is filed.
    dicts.Duals.Clear();
    Run();
    EXPECT_EQ(entries.Count(), 0);
    EXPECT_TRUE(events.isEmpty());
    EXPECT_GT(word->Finds.size(), 4);
}

TEST_F(WordAdapter, EachWordIsFiledOnceByThePassThatOwnsIt) {
    struct Case {
        const char16_t* doc;
        bool withYo;
        TDSearchKind kind;
    };
    // Each document holds one е-word, and the pass that files it depends on where its е letters
    // stand.
    const Case cases[] = {
        {u"Он пришел.", false, skMidle},
        {u"Там ежевелка.", false, skMidle}, // starts with е and holds another: first pass, not the second
        {u"Там елка.", false, skBegin},
        {u"Все там.", false, skEnd},
        {u"Там еще.", false, skEnd}, // its only е are the first and the last letter: the third pass
        {u"Там ещё.", true, skEnd},
        {u"Там зелёный.", true, skMidle},
    };
    for (const Case& c : cases) {
        // Fixture state is cleared so the entry and event counts below belong to this case alone.
        Clear();
        Open(S(c.doc));
        TDRunOptions options = WordRunOptions();
        options.SearchWordsWithYo = c.withYo;
        Run(options);
        ASSERT_EQ(entries.Count(), 1) << QString::fromUtf16(c.doc).toStdString();
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0].Kind, c.kind) << QString::fromUtf16(c.doc).toStdString();
        EXPECT_EQ(events[0].Added, 0);
    }
    // Without «ё» search a word written with ё is not found at all.
    Clear();
    Open(S(u"Там зелёный и ещё."));
    TDRunOptions options = WordRunOptions();
    options.SearchWordsWithYo = false;
    Run(options);
    // Neither word holds a plain е, so with ё search off no pass matches them.
    EXPECT_EQ(entries.Count(), 0);
}

TEST_F(WordAdapter, PositionsAndThePage1Line1Column1Rule) {
    // A word at page 1, line 1, column 1 has no before-context; one at the top of page 2 in the middle
    // of its sentence keeps the start of that sentence.
    TDWordSimLayout layout;
    // With 20 characters per line and 2 lines per page, each page holds 40 characters.
    layout.CharsPerLine = 20;
    layout.LinesPerPage = 2;
    const QString first = S(u"Все равно пришли. ");
    const QString lead = S(u"Мы ") + QString(40 - first.size() - 4, QLatin1Char('x')) + QLatin1Char(' ');
    Open(first + lead + S(u"все равно."), layout);
    Run();
    ASSERT_EQ(entries.Count(), 2);
    const TDContextEntry* a = entries[0];
    const TDContextEntry* b = entries[1];
    EXPECT_EQ(a->Page(), 1);
    EXPECT_EQ(a->Line(), 1);
    EXPECT_EQ(a->Column(), 1);
    EXPECT_EQ(a->Before(), QString());
    EXPECT_EQ(a->ReplaceLevel(), 2);
    EXPECT_EQ(b->Page(), 2);
    EXPECT_EQ(b->Line(), 1);
    EXPECT_EQ(b->Column(), 1);
    // The whole lead is kept because the second word's sentence began on page 1.
    EXPECT_EQ(b->Before(), lead);
    EXPECT_EQ(b->TextE(), S(u"все равно")); // the rule's stretch
    EXPECT_EQ(b->After(), S(u"."));
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].Page, 2);
    EXPECT_EQ(events[1].Added, 1);
}

TEST_F(WordAdapter, SentenceContexts) {
    struct Case {
        const char16_t* doc;
        const char16_t* before;
        const char16_t* after;
    };
    // Each case holds one "все" and gives the expected text on each side of it.
    const Case cases[] = {
        {u"Он ушёл, и все ушли домой. Да.", u"Он ушёл, и ", u" ушли домой. "},
        // A word that opens a sentence after ". " has no before-context ...
        {u"Он пришёл. Все ушли.", u"", u" ушли."},
        // ... after "!" it keeps the sentence before, as Word's sentence move gives it.
        {u"Он пришёл! Все ушли.", u"Он пришёл! ", u" ушли."},
        // A word that opens a paragraph has none either; the paragraph mark is no part of a context.
        {u"Он пришёл.\n\nВсе ушли.", u"", u" ушли."},
        {u"Ушли все.\n\nДа.", u"Ушли ", u"."},
        {u"Ушли все\n\nДа.", u"Ушли ", u""},
    };
    for (const Case& c : cases) {
        Clear();
        Open(S(c.doc));
        Run();
        const QList<const TDContextEntry*> all = Of(S(u"все"));
        ASSERT_EQ(all.size(), 1) << QString::fromUtf16(c.doc).toStdString();
        EXPECT_EQ(all[0]->Before(), S(c.before)) << QString::fromUtf16(c.doc).toStdString();
        EXPECT_EQ(all[0]->After(), S(c.after)) << QString::fromUtf16(c.doc).toStdString();
    }
}

TEST_F(WordAdapter, WordInATableCellTakesTheCellText) {
    Open(S(u"До.\n\n| Там все и все тут | все |\n\nПосле."));
    Run();
    const QList<const TDContextEntry*> all = Of(S(u"все"));
    ASSERT_EQ(all.size(), 3);
    // Both of the first cell take their context around the word's first place in the cell.
    int inFirst = 0;
    for (const TDContextEntry* e : all) {
        if (e->Before() == S(u"Там ") && e->After() == S(u" и все тут"))
            ++inFirst;
        else
            EXPECT_TRUE(e->Before().isEmpty() && e->After().isEmpty());
    }
    EXPECT_EQ(inFirst, 2);
}

TEST_F(WordAdapter, WordBrokenAfterAHyphenIsFiledWithoutHyphenAndBreak) {
    Open(S(u"Груз он пере-\nнес, а сам зеле-\nный."));
    Run();
    ASSERT_EQ(entries.Count(), 2);
    // The filed word drops the hyphen and the line break, while the entry keeps them.
    TDWord2Replace* carried = words.WordByWord(S(u"перенес"));
    ASSERT_NE(carried, nullptr);
    EXPECT_EQ(carried->WordYo(), S(u"перенёс"));
    EXPECT_TRUE(carried->Uniqueness());
    const TDContextEntry* e = carried->ContextEntries()[0];
    EXPECT_EQ(e->TextE(), S(u"пере-\u000bнес"));
    EXPECT_EQ(e->TextYo(), S(u"пере-\u000bнёс"));
    EXPECT_EQ(e->TextYoPure(), S(u"пере-\u000bнёс"));
    EXPECT_EQ(e->Before(), S(u"Груз он "));
    EXPECT_EQ(e->After(), S(u", а сам зеле-\u000bный."));
    EXPECT_EQ(e->ReplaceLevel(), kLevelUnambiguous);
    EXPECT_EQ(e->CheckedState(), cbChecked);
    TDWord2Replace* green = words.WordByWord(S(u"зеленый"));
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->WordYo(), S(u"зелёный"));
    EXPECT_EQ(green->ContextEntries()[0]->TextYo(), S(u"зелё-\u000bный"));
    for (const ProgressEvent& ev : events)
        EXPECT_EQ(ev.Kind, skDefisMiddle);
}

// Both start modes are tried, because a run that does not start at the beginning sets a start
// bookmark that must also go.
TEST_F(WordAdapter, StopRequestEndsTheRunAndTheStartBookmarkGoes) {
    for (const bool fromBegin : {true, false}) {
        Clear();
        Open(S(u"Он пришёл. Потом ушёл. Ещё зелёный."));
        int processed = 0;
        app.SetProcessEvents([&]() { ++processed; });
        app.SetOnFindWordE([&](QObject* sender, int, int, int, int, int, TDSearchKind) {
            EXPECT_EQ(sender, &app);
            // Setting the stop flag during the first finding ends the run before another search
            // begins.
            app.SetStopOperation(true); // as Esc during the first finding
        });
        TDRunOptions options = WordRunOptions();
        options.FromBegin = fromBegin;
        Run(options);
        EXPECT_EQ(entries.Count(), 1); // what was found stays
        EXPECT_TRUE(Doc().BookmarkNames().isEmpty());
        // The processing hook runs before each search: one that finds and one that then sees the
        // stop flag.
        EXPECT_EQ(processed, 2); // before each search
        app.SetStopOperation(false);
        // The stop flag and hook are reset so the next loop round starts clean.
        app.SetProcessEvents({});
    }
}

TEST_F(WordAdapter, RunFromTheSelectionComesBackToItForEachPass) {
    Open(S(u"Ещё там. Он пришёл. Все ушли."));
    // "Ещё там. " is 9 characters, so the cursor sits at the start of "Он", and "Ещё" before it is
    // never filed.
    Doc().Select(9, 9); // "Он ..."
    TDRunOptions options = WordRunOptions();
    options.FromBegin = false;
    Run(options);
    QStringList found;
    for (const TDContextEntry* e : entries)
        found << e->TextEPure();
    found.sort();
    EXPECT_EQ(found, (QStringList{S(u"Все"), S(u"пришел")}));
    // A run from the selection returns to it for each pass and never moves to the document start.
    EXPECT_EQ(word->Homes, 0);
    EXPECT_TRUE(Doc().BookmarkNames().isEmpty());
}

TEST_F(WordAdapter, RatingDropsAndStartLevels) {
    Open(S(u"Все мы пришли. Все равно ушли. Нет, нёбо."));
    TDRunOptions options = WordRunOptions();
    Run(options);
    // A rule rating of -999 drops the first "Все", so only the second, covered by rule 1, remains.
    ASSERT_EQ(Of(S(u"Все")).size(), 1); // the rule's -999 drops the first
    EXPECT_EQ(Of(S(u"Все"))[0]->ReplaceLevel(), 2);
    EXPECT_EQ(Of(S(u"Все"))[0]->After(), S(u" ушли. "));
    EXPECT_EQ(Of(S(u"Все"))[0]->TextE(), S(u"Все равно"));
    EXPECT_EQ(Of(S(u"Все"))[0]->TextYo(), S(u"Всё равно"));
    EXPECT_EQ(Of(S(u"Все"))[0]->RuleN(), 1);
    ASSERT_EQ(Of(S(u"нёбо")).size(), 1);
    EXPECT_EQ(Of(S(u"нёбо"))[0]->ReplaceLevel(), -1);        // the dictionary's level
    EXPECT_EQ(Of(S(u"нёбо"))[0]->CheckedState(), cbChecked); // written with ё already

    Clear();
    // Turning off the default level makes dictionary levels start at 0 instead of -1.
    options.UseDefaultLevel = false; // the level every host started at of old
    Run(options);
    EXPECT_EQ(Of(S(u"нёбо"))[0]->ReplaceLevel(), 0);
}

TEST_F(WordAdapter, OneTwoRestrictionAndGroups) {
    Open(S(u"Все ели: ёлка, елки, еще."));
    TDRunOptions options = WordRunOptions();
    // With the value 1 only unambiguous entries are filed; with 2 only "Все" remains.
    options.SearchOneTwo = 1;
    Run(options);
    for (const TDContextEntry* e : entries)
        EXPECT_EQ(e->ReplaceLevel(), kLevelUnambiguous);
    EXPECT_EQ(entries.Count(), 3);
    // ёлка and елки share a morphology base.
    TDWord2Replace* elk = groups.MorfByWord(S(u"ёлк"));
    ASSERT_NE(elk, nullptr);
    EXPECT_EQ(elk->ContextEntries().Count(), 2);

    Clear();
    options.SearchOneTwo = 2;
    Run(options);
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries[0]->TextEPure(), S(u"Все"));

    // The description-style call files no morphology groups.
    Clear();
    // This overload takes flags in place of TDRunOptions and fills no groups.
    app.FindAllWordsA(true, true, false, words, entries);
    EXPECT_EQ(entries.Count(), 4);
    EXPECT_EQ(groups.Count(), 0);
}

TEST_F(WordAdapter, BothSearchTypesFileTheSameOccurrences) {
    const QString text = S(u"Ещё он пришёл, и все ушли. Все равно зелёный лес ещё стоит!\n\n"
                           u"| Там все | ёлка |\n\nЕще раз: все мы тут, елки.");
    // Each run starts from a fresh document and returns sorted entry lines, so the two types can
    // be compared whatever order they file in.
    auto run = [&](int type, bool withYo) {
        Clear();
        Open(text);
        TDRunOptions options = WordRunOptions();
        options.WordSearchType = type;
        options.SearchWordsWithYo = withYo;
        Run(options);
        QStringList out;
        for (const TDContextEntry* e : entries)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6:%7:%8|%9")
                       .arg(e->TextE(), e->TextYo(), e->Before(), e->After())
                       .arg(e->ReplaceLevel())
                       .arg(e->Page())
                       .arg(e->Line())
                       .arg(e->Column())
                       .arg(int(e->CheckedState()));
        out.sort();
        return out;
    };
    for (const bool withYo : {true, false}) {
        const QStringList two = run(2, withYo);
        const QStringList one = run(1, withYo);
        EXPECT_EQ(one, two);
        // Turning off ё search halves the entries, from 10 to 5.
        EXPECT_EQ(two.size(), withYo ? 10 : 5);
    }
    // Type 1 looks for the letter.
    EXPECT_EQ(word->Finds.front().FindText, S(u"[Ее]"));
}

TEST_F(WordAdapter, HostFailureEndsTheRunAndLeavesNoBookmark) {
    Open(S(u"Он пришёл. Потом ушёл. Ещё зелёный."));
    // The third find throws, after the two earlier finds have already filed their entries.
    word->FailAtFind = 3;
    TDRunOptions options = WordRunOptions();
    options.FromBegin = false;
    EXPECT_THROW(Run(options), TDWordError);
    EXPECT_EQ(entries.Count(), 2);
    EXPECT_TRUE(Doc().BookmarkNames().isEmpty());
}

TEST_F(WordAdapter, NotConnected) {
    TDWordVarApplication lonely;
    EXPECT_FALSE(lonely.ServerIsRunning());
    EXPECT_THROW(lonely.Connect(), TDWordError);
    // Without a connection both Connect and a search throw TDWordError.
    EXPECT_THROW(lonely.FindAllWordsA(WordRunOptions(), words, nullptr, entries), TDWordError);
    TDWordVarApplication failing(
        []() -> std::shared_ptr<TDWordOperations> { throw TDWordError(QStringLiteral("нет Word")); });
    EXPECT_THROW(failing.Connect(), TDWordError);
    EXPECT_FALSE(failing.ServerIsRunning());
}

} // namespace
