/*
 * Tests FindAllWordsInText against a small dictionary set built in the fixture: plain dictionary
 * words, duals with their levels, and morphology bases. Each test scans lines and checks the
 * context entries, the words and the morphological groups it fills. Between them they cover
 * position and context fields, what counts as a word, grouping and sort order, regex rules and
 * their levels, progress callbacks and stopping, failure on a bad rule, large inputs, and skipping
 * markup with one or two threads.
 */
#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "plaintext/plaintextanalyser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Each test gets fresh dictionaries and empty result lists; Scan appends to words, groups and
// entries, so a test that scans twice clears all three first.
class Analyser : public ::testing::Test {
protected:
    void SetUp() override {
        // The duals below carry levels 0 and -1; the two morphology lines give ёлка and ёлки the
        // same base, ёлк.
        for (const char16_t* w : {u"ещё", u"пришёл", u"её", u"ёлка", u"ёлки"})
            dicts.Dictionary.Add(QString::fromUtf16(w));
        dicts.Duals.AddLine(QStringLiteral("всё\t0"));
        dicts.Duals.AddLine(QStringLiteral("нёбо\t-1"));
        dicts.Duals.AddLine(QStringLiteral("где\t0")); // a made-up entry to see how words are cut
        dicts.Morphology.AddLine(QStringLiteral("ёлка\tёлк"));
        dicts.Morphology.AddLine(QStringLiteral("ёлки\tёлк"));
    }

    // restriction and allRules are passed positionally; the defaults are restriction 3 without all
    // rules.
    void Scan(const QStringList& lines, bool withYo = false, int restriction = 3, bool allRules = false) {
        FindAllWordsInText(lines, words, groups, entries, withYo, restriction, allRules, dicts);
    }

    TDDictionarySet dicts;
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
};

} // namespace

// ChID is 1-based within the raw line: "все" starts after "<p>Ещё ", at 8. Before loses the "<p>"
// tag. Without ё-search, "Ещё", which already has ё, is not reported.
TEST_F(Analyser, MarkupLineWithoutAndWithYoSearch) {
    Scan({QStringLiteral("<p>Ещё все пришли.</p>")});
    ASSERT_EQ(entries.Count(), 1);
    const TDContextEntry* e = entries[0];
    EXPECT_EQ(e->TextE(), QStringLiteral("все"));
    EXPECT_EQ(e->ChID(), 8);
    EXPECT_EQ(e->IDID(), 0);
    EXPECT_EQ(e->Before(), QStringLiteral("Ещё "));
    EXPECT_EQ(e->After(), QStringLiteral(" пришли."));
    EXPECT_EQ(e->Line(), 0);
    EXPECT_EQ(e->CheckedState(), cbGrayed);

    entries.Clear();
    groups.Clear();
    words.Clear();
    // With ё-search the already-written "Ещё" becomes entry 0 at position 4, shown with е as
    // TextE; IDID numbers the matches of the line, 0 then 1.
    Scan({QStringLiteral("<p>Ещё все пришли.</p>")}, true);
    ASSERT_EQ(entries.Count(), 2);
    EXPECT_EQ(entries[0]->ChID(), 4);
    EXPECT_EQ(entries[0]->IDID(), 0);
    EXPECT_TRUE(entries[0]->IsYoInDoc());
    EXPECT_EQ(entries[0]->TextE(), QStringLiteral("Еще"));
    EXPECT_EQ(entries[0]->TextYo(), QStringLiteral("Ещё"));
    EXPECT_EQ(entries[1]->ChID(), 8);
    EXPECT_EQ(entries[1]->IDID(), 1);
}

// Each case lists the TextEPure of every match in order; a line inside binary tags yields nothing
// even without markup skipping.
TEST_F(Analyser, WhatMatchesAsAWord) {
    struct Case {
        QString line;
        QStringList found;
    };
    const Case cases[] = {
        {QStringLiteral("где-то ГДЕ где5 5где"), {"где", "ГДЕ", "где"}},
        {QStringLiteral("<binary>ещё еще</binary>"), {}},
        {QStringLiteral("ещеelse еще_ ещеё"), {"еще", "еще"}},
        {QStringLiteral("Где"), {"Где"}},
    };
    for (const Case& c : cases) {
        entries.Clear();
        groups.Clear();
        words.Clear();
        Scan({c.line});
        QStringList found;
        for (const TDContextEntry* e : entries)
            found << e->TextEPure();
        EXPECT_EQ(found, c.found) << c.line.toStdString();
    }
}

// Each line has one match; the cut is not symmetric: in "a еще <Content>b" Before is empty while
// After keeps the tag.
TEST_F(Analyser, ContextCutting) {
    struct Case {
        QString line;
        QString before;
        QString after;
    };
    const Case cases[] = {
        {QStringLiteral("<p>еще</p>"), QString(), QString()},
        {QStringLiteral("x<Content>a еще b</p>"), QStringLiteral("a "), QStringLiteral(" b")},
        {QStringLiteral("a еще <Content>b"), QString(), QStringLiteral(" <Content>b")},
        {QStringLiteral("<p>еще</p><p>x</p>"), QString(), QStringLiteral("</p><p>x</p>")},
        {QStringLiteral("<p>a <Content>еще"), QString(), QString()},
    };
    for (const Case& c : cases) {
        entries.Clear();
        groups.Clear();
        words.Clear();
        Scan({c.line});
        ASSERT_EQ(entries.Count(), 1) << c.line.toStdString();
        EXPECT_EQ(entries[0]->Before(), c.before) << c.line.toStdString();
        EXPECT_EQ(entries[0]->After(), c.after) << c.line.toStdString();
    }
}

// Two lines give four entries with IDs 1 to 4; words are "еще", "елки" and "елка" (3); groups are
// the ёлк group and the "еще" group (2). The capital "Ещё" is ID 3, from the second line, yet
// sorts first.
TEST_F(Analyser, WordFormsGroupsAndFinalSort) {
    Scan({QStringLiteral("еще елки"), QStringLiteral("Еще елка")});
    ASSERT_EQ(entries.Count(), 4);
    EXPECT_EQ(entries[0]->ID(), 1);
    EXPECT_EQ(entries[3]->ID(), 4);
    TDWord2Replace* eshche = words.WordByWord(QStringLiteral("еще"));
    ASSERT_NE(eshche, nullptr);
    ASSERT_EQ(eshche->ContextEntries().Count(), 2);
    EXPECT_EQ(eshche->ContextEntries()[0]->TextYo(), QStringLiteral("Ещё")); // upper case sorts first
    EXPECT_EQ(eshche->ContextEntries()[0]->ID(), 3);
    EXPECT_EQ(eshche->WordYo(), QStringLiteral("Ещё")); // the occurrence added last
    EXPECT_EQ(eshche->VisibleCount(), 2);
    EXPECT_TRUE(eshche->Uniqueness());

    // "елки" and "елка" share the base "ёлк": one group, whose WordE the last word rewrote.
    TDWord2Replace* elk = groups.MorfByWord(QStringLiteral("ёлк"));
    ASSERT_NE(elk, nullptr);
    EXPECT_EQ(elk->ContextEntries().Count(), 2);
    EXPECT_EQ(elk->WordE(), QStringLiteral("елка"));
    EXPECT_EQ(groups.Count(), 2);
    EXPECT_EQ(words.Count(), 3);
}

TEST_F(Analyser, WordWithoutBaseJoinsGroupByItsKey) {
    // A group opened for "ёлки" by its base is re-keyed to whatever was added last; a word without
    // a base then joins the first group whose WordE is its key.
    Scan({QStringLiteral("еще"), QStringLiteral("Еще")});
    // "еще" has no morphology base, so both occurrences share one group with an empty Morf.
    EXPECT_EQ(groups.Count(), 1);
    EXPECT_EQ(groups[0]->ContextEntries().Count(), 2);
    EXPECT_EQ(groups[0]->Morf(), QString());
}

TEST_F(Analyser, DroppedWordsStillCountAsMatches) {
    // Level -999 drops "все" before "мы"; the dropped match still takes IDID 0, so "еще" gets 1.
    dicts.ContextRegs.AddLine(QStringLiteral("всё\tвсе\\s+мы\t-999"));
    Scan({QStringLiteral("все мы и еще")});
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_EQ(entries[0]->TextE(), QStringLiteral("еще"));
    EXPECT_EQ(entries[0]->IDID(), 1); // the dropped "все" was match 0
}

TEST_F(Analyser, RuleInformationAndDefaultLevel) {
    // The rule "все\s+равно" at level 2 makes one two-word entry whose pure forms are the single
    // word; RegExN 0 and RuleN 1 point to this first rule. "небо" comes from the dual нёбо with no
    // rule, so it gets RegExN -1 and RuleN 999.
    dicts.ContextRegs.AddLine(QStringLiteral("всё\tвсе\\s+равно\t2"));
    Scan({QStringLiteral("Мне все равно, а небо синее.")});
    ASSERT_EQ(entries.Count(), 2);
    const TDContextEntry* vsyo = entries[0];
    EXPECT_EQ(vsyo->TextE(), QStringLiteral("все равно"));
    EXPECT_EQ(vsyo->TextYo(), QStringLiteral("всё равно"));
    EXPECT_EQ(vsyo->TextEPure(), QStringLiteral("все"));
    EXPECT_EQ(vsyo->TextYoPure(), QStringLiteral("всё"));
    EXPECT_EQ(vsyo->RegExN(), 0);
    EXPECT_EQ(vsyo->RuleN(), 1);
    EXPECT_EQ(vsyo->ReplaceLevel(), 2);
    EXPECT_EQ(vsyo->After(), QStringLiteral(", а небо синее."));
    const TDContextEntry* nebo = entries[1];
    EXPECT_EQ(nebo->ReplaceLevel(), -1); // the dictionary default
    EXPECT_EQ(nebo->RegExN(), -1);
    EXPECT_EQ(nebo->RuleN(), 999);
    EXPECT_EQ(nebo->BeforeShort(), QStringLiteral("Мне все равно, а "));
}

TEST_F(Analyser, ProgressStopAndAppending) {
    QList<int> lineIds;
    int idles = 0;
    TDRunControl control;
    control.OnFindWord = [&](QObject*, int added, int id, int, int, int, TDSearchKind kind) {
        lineIds << id;
        EXPECT_EQ(kind, skBegin);
        EXPECT_EQ(added, id); // one entry per line below
        if (id == 2)
            control.RequestStop();
    };
    control.OnIdle = [&] {
        ++idles;
    };
    FindAllWordsInText(
        {QStringLiteral("еще"), QStringLiteral("еще"), QStringLiteral("еще"), QStringLiteral("еще")}, words,
        groups, entries, TDRunOptions(), dicts, &control);
    EXPECT_EQ(lineIds, QList<int>({0, 1, 2}));
    EXPECT_EQ(idles, 3);
    EXPECT_EQ(entries.Count(), 2);

    // The new run appends: a third entry, still one word, and IDs start again at 1; the capital
    // occurrence sorts first among the word's entries.
    Scan({QStringLiteral("Еще")}); // a new run adds to what is there
    EXPECT_EQ(entries.Count(), 3);
    EXPECT_EQ(words.Count(), 1);
    EXPECT_EQ(entries[2]->ID(), 1);
    EXPECT_EQ(words[0]->ContextEntries()[0]->TextYo(), QStringLiteral("Ещё"));
}

TEST_F(Analyser, BadRuleFailsTheRunCleanly) {
    // The rule's pattern has an unclosed group, so the second line throws TDError, and the entry
    // from the first line stays in the list.
    dicts.ContextRegs.AddLine(QStringLiteral("всё\tвсе(\t2"));
    EXPECT_THROW(Scan({QStringLiteral("еще"), QStringLiteral("все")}), TDError);
    EXPECT_EQ(entries.Count(), 1); // what was found before the failure; the caller clears it
}

TEST_F(Analyser, ManyLinesKeepTheirIndex) {
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << (i % 1000 == 999 ? QStringLiteral("а еще") : QStringLiteral("строка"));
    Scan(lines);
    ASSERT_EQ(entries.Count(), 100);
    EXPECT_EQ(entries[99]->Line(), 99999);
    EXPECT_EQ(entries[70]->Line(), 70999);
}

// 50000 copies of a 9-character chunk make 450000 characters; each chunk gives two entries, "еще"
// from the dictionary and "все," from the rule, so 100000 in all.
TEST_F(Analyser, LongLineSharesItsText) {
    QString line;
    for (int i = 0; i < 50000; ++i)
        line += QStringLiteral("еще все, ");
    ASSERT_GT(line.size(), 400000);
    // The lookbehind keeps the rule from matching "все," inside a longer Cyrillic word.
    dicts.ContextRegs.AddLine(QStringLiteral("всё\t(?<![а-яё])все,\t1"));
    Scan({line});
    ASSERT_EQ(entries.Count(), 100000);
    const TDContextEntry* last = entries[99999];
    // The last "все, " starts at 0-based index 449995, which is 1-based position 449996,
    // line.size() - 4; BeforeShort keeps only a short window before it.
    EXPECT_EQ(last->ChID(), line.size() - 4);
    EXPECT_EQ(last->TextYo(), QStringLiteral("всё,"));
    EXPECT_EQ(last->BeforeShort(), QStringLiteral("еще все, еще все, еще "));
}

// In markup only the text between tags holds candidates: element names, attribute values (a link to a
// picture, an id, a binary's name), comments, embedded binaries, scripts and styles are left alone, also
// where a tag or a comment runs over several lines. Each case gives the lines and the places (line,
// 1-based position) of the occurrences found.
TEST_F(Analyser, MarkupIsNoCandidate) {
    struct Case {
        const char* What;
        QStringList Lines;
        std::vector<std::pair<int, int>> Found;
    };
    const Case cases[] = {
        {"link and binary name",
         {QStringLiteral("<p>ещё <image l:href=\"#елка.jpg\"/> елка</p>"),
          QStringLiteral("<binary id=\"елка.jpg\" content-type=\"image/jpeg\">ещё</binary>")},
         {{0, 4}, {0, 36}}},
        {"element and attribute names", {QStringLiteral("<елка ещё='еще' id=\"ещё\">ещё</елка>")}, {{0, 26}}},
        {"tag over lines",
         {QStringLiteral("<a title=\"ещё"), QStringLiteral("елка\" name='её'"), QStringLiteral("> ещё</a>")},
         {{2, 3}}},
        {"comment over lines",
         {QStringLiteral("ещё <!-- ещё"), QStringLiteral("елка --> елка")},
         {{0, 1}, {1, 10}}},
        {"binary over lines",
         {QStringLiteral("<binary id=\"x\">"), QStringLiteral("ещё"), QStringLiteral("</binary><p>ещё</p>")},
         {{2, 13}}},
        {"script, style and instruction",
         {QStringLiteral(
             "<?xml-stylesheet href=\"елка\"?><script>var ещё = 1;</script><STYLE>.елка{}</STYLE>елка")},
         {{0, 82}}},
        {"a bare «<» and CDATA are text", {QStringLiteral("1 < 2 ещё <![CDATA[елка]]>")}, {{0, 7}, {0, 20}}},
    };
    for (const Case& c : cases) {
        // Every case must give the same places with one and with two threads.
        for (int threads : {1, 2}) {
            words.Clear();
            groups.Clear();
            entries.Clear();
            TDRunOptions options;
            options.SkipMarkup = true;
            options.SearchWordsWithYo = true;
            options.Threads = threads;
            FindAllWordsInText(c.Lines, words, groups, entries, options, dicts);
            std::vector<std::pair<int, int>> found;
            for (const TDContextEntry* e : entries)
                found.emplace_back(e->Line(), e->ChID());
            // Sorting makes the comparison independent of the order in which entries come back.
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, c.Found) << c.What;
        }
    }
    // Without markup (plain text) the same words are candidates, but a line with a binary is not.
    words.Clear();
    groups.Clear();
    entries.Clear();
    // Without SkipMarkup, "елка" in the href and "ещё" in the first line are found, and the binary
    // line gives none: 2 entries.
    Scan({QStringLiteral("<a href=\"#елка\">ещё</a>"), QStringLiteral("<binary>ещё</binary>")}, true);
    EXPECT_EQ(entries.Count(), 2);
}
