// The Word operations as the system relies on them, run on every implementation (see
// wordhostfactories.h). Nothing here depends on one implementation's page layout.
#include "hosts/word/worderror.h"
#include "hosts/word/wordoperations.h"
#include "tests/hosts/word/wordhostfactories.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Fixture parameterised by a WordHostFactory, so every TEST_P below runs once for each factory
// that INSTANTIATE_TEST_SUITE_P lists.
class WordOperations : public ::testing::TestWithParam<WordHostFactory> {
protected:
    // A factory skips its instances only when it has an Unavailable callback and that callback
    // gives a non-empty reason; with no callback, or an empty reason, the tests run.
    void SetUp() override {
        if (GetParam().Unavailable) {
            const QString reason = GetParam().Unavailable();
            if (!reason.isEmpty())
                GTEST_SKIP() << reason.toStdString();
        }
    }
    // Each call replaces fWord with a fresh host made from the text, so a reference returned by an
    // earlier Open must not be used after the next one.
    TDWordOperations& Open(const QString& text) {
        fWord = GetParam().Make(text);
        return *fWord;
    }
    // The whole story as Word gives it.
    static QString Story(TDWordOperations& w) {
        // Collapses to the story start, extends the selection to the story end, reads it, then
        // collapses to the start again so callers go on from the top.
        w.HomeKey(wdStory, false);
        w.MoveRight(wdStory, 1, true);
        const QString s = w.SelectionText();
        w.HomeKey(wdStory, false);
        return s;
    }
    // Only these four fields are set; Wrap and Replace keep TDWordFindArgs' own values, which
    // WrapGoesOnFromTheTop shows do not wrap.
    static TDWordFindArgs Args(const QString& text, bool wildcards, bool matchCase = false,
                               bool wholeWord = false) {
        TDWordFindArgs a;
        a.FindText = text;
        a.MatchWildcards = wildcards;
        a.MatchCase = matchCase;
        a.MatchWholeWord = wholeWord;
        return a;
    }
    // Every match from the top, one find after the other without wrap.
    static QStringList FindAll(TDWordOperations& w, const TDWordFindArgs& args) {
        // Starts from the top so each result list is the same whatever the selection was before.
        w.HomeKey(wdStory, false);
        QStringList found;
        // The size check comes after the find, so at most 51 finds run and 50 matches are kept; it
        // stops a find that keeps succeeding from looping for ever.
        while (w.FindExecute(args) && found.size() < 50)
            found << w.SelectionText();
        return found;
    }

    std::shared_ptr<TDWordOperations> fWord;
};

// Reads the UTF-16 literal up to its terminating zero.
QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

TEST_P(WordOperations, FindWalksForwardAndStopsAtTheEnd) {
    struct Case {
        const char16_t* doc;
        const char16_t* what;
        bool wildcards;
        bool matchCase;
        bool wholeWord;
        QStringList expected;
    };
    // In the first case "Все" ends with е and has no letter after it, "ещё" has no letter before
    // е, and "Зелёный" breaks at ё, so only the two "лес" match; in the hyphen cases a single
    // newline becomes a manual line break and a blank line a paragraph mark, and "где-то" fails
    // because nothing follows its е before the hyphen.
    const Case cases[] = {
        // The four passes of the analysis; "[А-я]" holds neither Ё nor ё.
        {u"Все пришли в лес. Зелёный лес ещё спал.",
         u"<[А-я]@[Ее][А-я]@>",
         true,
         false,
         false,
         {S(u"лес"), S(u"лес")}},
        {u"еще Елка ель", u"<[Ее][А-я]@>", true, false, false, {S(u"еще"), S(u"Елка"), S(u"ель")}},
        {u"все, где ещё", u"<[А-я]@[Ее]>", true, false, false, {S(u"все"), S(u"где")}},
        {u"всё, ещё", u"<[А-я]@[ЕеЁё]>", true, false, false, {S(u"всё"), S(u"ещё")}},
        {u"Он пере-\nнес груз и где-то был.",
         u"<[А-я]@[Ее][А-я]@-[^l^0013][А-я]@>",
         true,
         false,
         false,
         {S(u"пере-\u000bнес")}},
        {u"Он пере-\n\nнес груз.",
         u"<[А-я]@[Ее][А-я]@-[^l^0013][А-я]@>",
         true,
         false,
         false,
         {S(u"пере-\rнес")}},
        // Wildcards match letter case.
        {u"Е е", u"е", true, false, false, {S(u"е")}},
        {u"Е е", u"[Ее]", true, false, false, {S(u"Е"), S(u"е")}},
        // Plain text: letter case, whole words, the paragraph mark.
        {u"всем все Все", u"все", false, false, false, {S(u"все"), S(u"все"), S(u"Все")}},
        {u"всем все Все", u"все", false, false, true, {S(u"все"), S(u"Все")}},
        {u"всем все Все", u"все", false, true, true, {S(u"все")}},
        {u"Один.\n\nДва.", u"Один.^pДва", false, false, false, {S(u"Один.\rДва")}},
        {u"x^y a.b axb", u"^^", false, false, false, {S(u"^")}},
        {u"x^y a.b axb", u"a.b", false, false, false, {S(u"a.b")}},
    };
    // Every case gets its own document, so one case's selection cannot leak into the next.
    for (const Case& c : cases) {
        TDWordOperations& w = Open(S(c.doc));
        EXPECT_EQ(FindAll(w, Args(S(c.what), c.wildcards, c.matchCase, c.wholeWord)), c.expected)
            << QString::fromUtf16(c.what).toStdString();
    }
}

TEST_P(WordOperations, WrapGoesOnFromTheTop) {
    TDWordOperations& w = Open(S(u"все и все"));
    TDWordFindArgs a = Args(S(u"все"), false);
    // Collapsed at the story end, a find without wrap has nothing ahead of it and must fail.
    w.MoveRight(wdStory, 1, false);
    EXPECT_FALSE(w.FindExecute(a));
    a.Wrap = wdFindContinue;
    // With wdFindContinue the search goes on from the top and lands on the first "все", in column
    // 1.
    ASSERT_TRUE(w.FindExecute(a));
    EXPECT_EQ(w.SelectionText(), S(u"все"));
    EXPECT_EQ(w.SelectionRangeInformation(wdFirstCharacterColumnNumber), 1);
}

TEST_P(WordOperations, ReplaceEveryMatchOrNone) {
    TDWordOperations& w = Open(S(u"Все пришли, все ушли; всем хорошо.\n\nВСЕ"));
    TDWordFindArgs a = Args(S(u"все"), false, false, true);
    a.Wrap = wdFindContinue;
    a.ReplaceWith = S(u"всё");
    a.Replace = wdReplaceNone;
    // Starting inside "пришли" checks that wdReplaceAll with wrap still reaches the "Все" before
    // the selection.
    w.MoveRight(wdCharacter, 5, false);
    ASSERT_TRUE(w.FindExecute(a)); // replace mode 0 only finds
    // The last paragraph ends in its own mark, hence the trailing "\r".
    EXPECT_EQ(Story(w), S(u"Все пришли, все ушли; всем хорошо.\rВСЕ\r"));
    a.Replace = wdReplaceAll;
    // Whole-word matching keeps "всем" unchanged while "Все" and "ВСЕ" become "Всё" and "ВСЁ".
    ASSERT_TRUE(w.FindExecute(a));
    // Without match case the found text's capitals carry over.
    EXPECT_EQ(Story(w), S(u"Всё пришли, всё ушли; всем хорошо.\rВСЁ\r"));
    a.FindText = S(u"нет такого");
    // A find text with no match returns false and leaves the text as it was.
    EXPECT_FALSE(w.FindExecute(a));
    a.FindText = S(u"всё");
    a.MatchCase = true;
    a.ReplaceWith = S(u"все");
    // With match case only the lower-case "всё" matches, so "Всё" and "ВСЁ" stay.
    ASSERT_TRUE(w.FindExecute(a));
    EXPECT_EQ(Story(w), S(u"Всё пришли, все ушли; всем хорошо.\rВСЁ\r"));
}

TEST_P(WordOperations, MovesByCharacterWordSentenceAndStory) {
    // HomeKey uses only unit and extend; Move uses unit and count and never extends; extend
    // defaults to false.
    struct Step {
        enum Kind { Home, Move, Left, Right } kind;
        int unit;
        int count;
        bool extend = false;
    };
    struct Case {
        const char16_t* doc;
        std::vector<Step> steps;
        const char16_t* selected;
    };
    using K = Step::Kind;
    // A word unit takes its trailing space ("Он "), but "пришёл" ends at the comma-free full stop,
    // which with its space is the third word; in the last case from position 12 four words back
    // pass "нес", the line break and the hyphen and reach "пере".
    const Case cases[] = {
        {u"Он пришёл. Все ушли домой.", {{K::Right, wdWord, 1, true}}, u"Он "},
        {u"Он пришёл. Все ушли домой.", {{K::Right, wdWord, 2, true}}, u"Он пришёл"},
        {u"Он пришёл. Все ушли домой.", {{K::Right, wdWord, 3, true}}, u"Он пришёл. "},
        {u"Он пришёл. Все ушли домой.", {{K::Right, wdSentence, 1, true}}, u"Он пришёл. "},
        {u"Он пришёл. Все ушли домой.",
         {{K::Move, wdSentence, 1, false}, {K::Right, wdSentence, 1, true}},
         u"Все ушли домой.\r"},
        // From inside a sentence back to its start; from its start back to the one before.
        {u"Он пришёл. Все ушли домой.",
         {{K::Right, wdCharacter, 15, false}, {K::Left, wdSentence, 1, true}},
         u"Все "},
        {u"Он пришёл. Все ушли домой.",
         {{K::Right, wdCharacter, 11, false}, {K::Left, wdSentence, 1, true}},
         u"Он пришёл. "},
        {u"Он пришёл. Все ушли домой.",
         {{K::Right, wdCharacter, 3, false}, {K::Right, wdCharacter, 6, true}},
         u"пришёл"},
        // A non-collapsed selection collapses first; onto a unit's start that counts as one unit.
        {u"Он пришёл. Все ушли домой.",
         {{K::Right, wdCharacter, 3, false},
          {K::Right, wdWord, 1, true},
          {K::Move, wdCharacter, 1},
          {K::Right, wdCharacter, 1, true}},
         u"."},
        {u"Он пришёл. Все ушли домой.",
         {{K::Right, wdCharacter, 3, false},
          {K::Right, wdWord, 1, true},
          {K::Move, wdCharacter, -1},
          {K::Right, wdCharacter, 1, true}},
         u"п"},
        // Inside a word, collapsing is no unit: one word on reaches the next word's start.
        {u"Он пришёл. Все ушли домой.",
         {{K::Right, wdCharacter, 4, false},
          {K::Right, wdCharacter, 1, true},
          {K::Move, wdWord, 1},
          {K::Left, wdWord, 1, true}},
         u"пришёл"},
        {u"Он пришёл. Все ушли домой.", {{K::Right, wdStory, 1, true}}, u"Он пришёл. Все ушли домой.\r"},
        {u"Он пришёл. Все ушли домой.",
         {{K::Right, wdStory, 1, false}, {K::Home, wdStory, 0, true}},
         u"Он пришёл. Все ушли домой."},
        // A hyphen and a manual line break are words of their own.
        {u"Он пере-\nнес груз.",
         {{K::Right, wdCharacter, 12, false}, {K::Move, wdWord, -4}, {K::Right, wdWord, 1, true}},
         u"пере"},
    };
    // Each case begins collapsed at the story start, whatever the host's initial selection.
    for (const Case& c : cases) {
        TDWordOperations& w = Open(S(c.doc));
        w.HomeKey(wdStory, false);
        for (const Step& s : c.steps) {
            switch (s.kind) {
            case K::Home:
                w.HomeKey(s.unit, s.extend);
                break;
            case K::Move:
                w.Move(s.unit, s.count);
                break;
            case K::Left:
                w.MoveLeft(s.unit, s.count, s.extend);
                break;
            case K::Right:
                w.MoveRight(s.unit, s.count, s.extend);
                break;
            }
        }
        EXPECT_EQ(w.SelectionText(), S(c.selected)) << QString::fromUtf16(c.doc).toStdString();
    }
}

TEST_P(WordOperations, FoundWordThenBackToItsStart) {
    // The analysis' steps: a found word, the selection collapsed behind it, one word back.
    TDWordOperations& w = Open(S(u"Он пришёл, все ушли."));
    // Without wrap the first match from the top is "все": "Он" has no е and "пришёл" breaks at ё.
    ASSERT_TRUE(w.FindExecute(Args(S(u"<[А-я]@[Ее]>"), true)));
    EXPECT_EQ(w.SelectionText(), S(u"все"));
    // Moving one character from a non-collapsed selection only collapses it to its end, just
    // behind "все".
    w.Move(wdCharacter, 1);
    w.BookmarksAdd(QStringLiteral("after"));
    w.Move(wdWord, -1);
    w.MoveRight(wdCharacter, 3, true);
    EXPECT_EQ(w.SelectionText(), S(u"все"));
    // Returning to the bookmark puts the selection back behind "все", so the sentence extension
    // covers only " ушли." and the final mark.
    w.BookmarkSelect(QStringLiteral("after"));
    w.MoveRight(wdSentence, 1, true);
    EXPECT_EQ(w.SelectionText(), S(u" ушли.\r"));
}

TEST_P(WordOperations, Bookmarks) {
    TDWordOperations& w = Open(S(u"Раз два три."));
    w.MoveRight(wdWord, 1, false);
    // From the start of "два", one word extended takes "два" with its trailing space.
    w.MoveRight(wdWord, 1, true);
    w.BookmarksAdd(QStringLiteral("b"));
    w.HomeKey(wdStory, false);
    w.BookmarkSelect(QStringLiteral("b"));
    EXPECT_EQ(w.SelectionText(), S(u"два "));
    // Adding a bookmark of the same name moves it.
    w.HomeKey(wdStory, false);
    // Re-adding "b" at the story start moves it there, so selecting it later lands in column 1,
    // not on "два ".
    w.BookmarksAdd(QStringLiteral("b"));
    w.MoveRight(wdWord, 2, false);
    w.BookmarkSelect(QStringLiteral("b"));
    EXPECT_EQ(w.SelectionRangeInformation(wdFirstCharacterColumnNumber), 1);
    w.BookmarkDelete(QStringLiteral("b"));
    // Once deleted, both selecting and deleting the name again raise TDWordError.
    EXPECT_THROW(w.BookmarkSelect(QStringLiteral("b")), TDWordError);
    EXPECT_THROW(w.BookmarkDelete(QStringLiteral("b")), TDWordError);
}

TEST_P(WordOperations, TableCells) {
    TDWordOperations& w = Open(S(u"До таблицы.\n\n| один все тут | два |\n\nПосле."));
    EXPECT_EQ(w.SelectionRangeInformation(wdWithInTable), 0);
    // Outside any table SelectCell raises rather than selecting nothing.
    EXPECT_THROW(w.SelectCell(), TDWordError);
    ASSERT_TRUE(w.FindExecute(Args(S(u"все"), false)));
    EXPECT_NE(w.SelectionRangeInformation(wdWithInTable), 0);
    w.SelectCell();
    // One word left, extending, shrinks the cell selection from its end, leaving just the cell's
    // text.
    w.MoveLeft(wdWord, 1, true);
    EXPECT_EQ(w.SelectionText(), S(u"один все тут"));
    ASSERT_TRUE(w.FindExecute(Args(S(u"После"), false)));
    EXPECT_EQ(w.SelectionRangeInformation(wdWithInTable), 0);
    // Four paragraphs: the one before the table, each of the two cells, and "После.".
    EXPECT_EQ(w.ActiveDocumentParagraphsCount(), 4);
}

TEST_P(WordOperations, DocumentsAndWindow) {
    TDWordOperations& w = Open(S(u"Первый."));
    EXPECT_EQ(w.DocumentsCount(), 1);
    EXPECT_FALSE(w.ActiveDocumentFullName().isEmpty());
    EXPECT_GE(w.SelectionInformation(wdNumberOfPagesInDocument), 1);
    EXPECT_EQ(w.SelectionInformation(wdActiveEndPageNumber), 1);

    QTemporaryDir dir;
    // The non-Latin file name checks that paths survive the round trip unchanged.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("второй.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(S(u"Второй документ.").toUtf8());
    f.close();
    w.DocumentsOpen(path);
    EXPECT_EQ(w.DocumentsCount(), 2);
    // The opened document becomes the active one, and the find on the next line runs in it.
    EXPECT_EQ(w.ActiveDocumentFullName(), path);
    EXPECT_TRUE(w.FindExecute(Args(S(u"Второй"), false)));
    EXPECT_THROW(w.DocumentsOpen(QDir(dir.path()).filePath(QStringLiteral("нет.txt"))), TDWordError);

    w.SetWindowState(wdWindowStateMinimize);
    EXPECT_EQ(w.WindowState(), wdWindowStateMinimize);
    w.SetWindowState(wdWindowStateNormal);
    EXPECT_EQ(w.WindowState(), wdWindowStateNormal);
    // The view type and scroll calls are only required not to raise.
    w.SetViewType(1);
    w.SmallScroll(-3, 0, 0, 0);
}

TEST_P(WordOperations, FindTextsLongerThan255CharactersFail) {
    TDWordOperations& w = Open(S(u"Текст."));
    // 256 characters raise TDWordError, while 255 are accepted and simply find nothing.
    EXPECT_THROW(w.FindExecute(Args(QString(256, QLatin1Char('a')), false)), TDWordError);
    EXPECT_FALSE(w.FindExecute(Args(QString(255, QLatin1Char('a')), false)));
    // A wildcard pattern with an unclosed bracket raises instead of returning false.
    EXPECT_THROW(w.FindExecute(Args(S(u"[А-"), true)), TDWordError);
}

// Each instance is named after its factory's Name, which googletest requires to be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Hosts, WordOperations, ::testing::ValuesIn(WordHostFactories()),
                         [](const ::testing::TestParamInfo<WordHostFactory>& info) {
                             return info.param.Name;
                         });

} // namespace
