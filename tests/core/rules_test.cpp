/*
 * Tests for the context rules of one word (TDContextReg), for loading rule files into
 * TDContextRegs, and for the TDRegex matcher underneath them. The Analyse helper runs one
 * occurrence through Analyze and returns every in-out value, so the tests can check how a deciding
 * match moves text between the before, word and after parts. The AnalyzeIn tests run each
 * occurrence twice, with no TDRuleMatchCache and with one, and expect the same answers. The
 * TDRegex tests compare each faster search (prefix scan, folded search, no-JIT) with a plain full
 * scan, or with Qt's indexOf and case folding.
 */
#include "core/contextreg.h"
#include "core/contextregs.h"
#include "core/error.h"
#include "core/tdregex.h"
#include "tests/core/testfiles.h"

#include <gtest/gtest.h>

namespace {

// The fields mirror Analyze's in-out arguments; result is Analyze's return value, the suggested
// text.
struct Outcome {
    QString result;
    QString before;
    QString textE;
    QString after;
    int level;
    int ruleN;
    QList<int> ruleNs;
};

// Analyze changes before, textE and after in place, so the helper copies them into the outcome and
// passes those copies, not the caller's strings.
Outcome Analyse(const TDContextReg& reg, const QString& wordYo, const QString& before, const QString& textE,
                const QString& after, bool allRules = false) {
    // The start values are ones no rule gives (level 0, ruleN 999, ruleNs {42}), so a test can
    // tell whether Analyze wrote each one; MatchesThatDoNotCoverTheWord shows that ruleN keeps 999
    // while ruleNs is emptied when nothing decides.
    Outcome o{QString(), before, textE, after, 0, 999, {42}};
    o.result = reg.Analyze(wordYo, o.before, o.after, o.textE, o.level, o.ruleN, o.ruleNs, allRules);
    return o;
}

} // namespace

// Trace: the text is "Мне " + "все" + " равно.", and the pattern matches "все равно". The word
// part grows to the whole match, " равно" leaves the after part and "." remains, and the before
// part is unchanged. Rules are numbered from 1 in AddNew order, so this rule is 1.
TEST(ContextRules, DecidingRuleNarrowsAndSuggests) {
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("все\\s+равно"), 2);
    const Outcome o = Analyse(reg, QStringLiteral("всё"), QStringLiteral("Мне "), QStringLiteral("все"),
                              QStringLiteral(" равно."));
    EXPECT_EQ(o.textE, QStringLiteral("все равно"));
    EXPECT_EQ(o.before, QStringLiteral("Мне "));
    EXPECT_EQ(o.after, QStringLiteral("."));
    EXPECT_EQ(o.level, 2);
    EXPECT_EQ(o.ruleN, 1);
    EXPECT_EQ(o.ruleNs, QList<int>({1}));
    EXPECT_EQ(o.result, QStringLiteral("всё равно"));
}

// The word and its context are all capitals, and the ё-form given is "ВСЁ", so the suggestion
// keeps the capitals of the matched text.
TEST(ContextRules, SuggestionKeepsTheDocumentsLetterCase) {
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("все\\s+равно"), 1);
    const Outcome o =
        Analyse(reg, QStringLiteral("ВСЁ"), QString(), QStringLiteral("ВСЕ"), QStringLiteral(" РАВНО"));
    EXPECT_EQ(o.result, QStringLiteral("ВСЁ РАВНО"));
}

// Each pattern matches, but only inside one context part, so neither rule decides; the word part,
// level and suggestion stay as they were.
TEST(ContextRules, MatchesThatDoNotCoverTheWord) {
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("мне"), 2);   // only in the context before
    reg.AddNew(QStringLiteral("равно"), 2); // only in the context after
    const Outcome o = Analyse(reg, QStringLiteral("всё"), QStringLiteral("Мне "), QStringLiteral("все"),
                              QStringLiteral(" равно."));
    EXPECT_EQ(o.result, QStringLiteral("всё"));
    EXPECT_EQ(o.textE, QStringLiteral("все"));
    EXPECT_EQ(o.before, QStringLiteral("Мне "));
    EXPECT_EQ(o.level, 0);
    EXPECT_EQ(o.ruleN, 999);
    EXPECT_TRUE(o.ruleNs.isEmpty());
}

// In "все они и все" the pattern matches first at 0, in the before part, and again at 10, on the
// word; the test expects the second match to decide, with the before part left whole.
TEST(ContextRules, LaterMatchOfTheSameRuleCovers) {
    // The first match lies before the word; the second one covers it.
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("(?<![а-яё])все(?![а-яё])"), -1);
    const Outcome o =
        Analyse(reg, QStringLiteral("всё"), QStringLiteral("все они и "), QStringLiteral("все"), QString());
    EXPECT_EQ(o.before, QStringLiteral("все они и "));
    EXPECT_EQ(o.level, -1);
    EXPECT_EQ(o.result, QStringLiteral("все")); // a level of 0 or less keeps the е-form
}

// The deciding match "Все мы" becomes the word part for every level of 0 or less, but the
// suggestion stays in the е-form with its capital.
TEST(ContextRules, NonPositiveLevelLeavesTheEForm) {
    for (int level : {0, -2, -999}) {
        TDContextReg reg(0, QStringLiteral("всё"));
        reg.AddNew(QStringLiteral("все\\s+мы"), level);
        const Outcome o =
            Analyse(reg, QStringLiteral("Всё"), QString(), QStringLiteral("Все"), QStringLiteral(" мы тут"));
        EXPECT_EQ(o.result, QStringLiteral("Все мы"));
        EXPECT_EQ(o.level, level);
    }
}

// Rule 1 does not match "все равно мне"; rules 2, 3 and 4 do, and rule 3 matches only "равно мне",
// which overlaps rule 2's stretch without covering the word. Rule 2 decides in every case, so
// ruleN, level and the widened word part agree. Only the first case lists all three.
TEST(ContextRules, AllRulesOnlyForLowerCaseVsyo) {
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("никак"), 2);
    reg.AddNew(QStringLiteral("все\\s+равно"), 2);
    reg.AddNew(QStringLiteral("равно\\s+мне"), -1); // overlaps the stretch of rule 2
    reg.AddNew(QStringLiteral("все"), 1);
    struct Case {
        QString wordYo;
        bool allRules;
        QList<int> ruleNs;
    };
    const Case cases[] = {
        {QStringLiteral("всё"), true, {2, 3, 4}},
        {QStringLiteral("всё"), false, {2}},
        {QStringLiteral("Всё"), true, {2}},
    };
    // The document's word is written in the case of wordYo, so the capitalised case also gives
    // "Все".
    for (const Case& c : cases) {
        const QString textE =
            c.wordYo == QStringLiteral("Всё") ? QStringLiteral("Все") : QStringLiteral("все");
        const Outcome o = Analyse(reg, c.wordYo, QString(), textE, QStringLiteral(" равно мне"), c.allRules);
        EXPECT_EQ(o.ruleN, 2);
        EXPECT_EQ(o.ruleNs, c.ruleNs) << c.wordYo.toStdString();
        EXPECT_EQ(o.level, 2);
        EXPECT_EQ(o.textE, textE + QStringLiteral(" равно"));
    }
}

// The match begins one letter into the word, at "се"; the test expects the word part to start
// where the match starts.
TEST(ContextRules, PatternCuttingIntoTheWord) {
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("се\\s+равно"), 2);
    const Outcome o =
        Analyse(reg, QStringLiteral("всё"), QString(), QStringLiteral("все"), QStringLiteral(" равно"));
    EXPECT_EQ(o.textE, QStringLiteral("се равно"));
    EXPECT_EQ(o.result, QStringLiteral("сё равно")); // the ё-form written over the shared letters
}

// Positions 0, 10 and 21 are the three "все" of the line. One cache is kept across the three
// occurrences, as when one line is analysed word by word; each answer must equal the one computed
// without a cache.
TEST(ContextRules, CacheGivesTheSameAnswers) {
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("(?<![а-яё])все(?=\\s+равно)"), 2);
    reg.AddNew(QStringLiteral("(?<![а-яё])все\\s+\\w+"), -1);
    const QString line = QStringLiteral("все люди, все равно, все мы");
    TDRuleMatchCache cache;
    for (qsizetype at : {0, 10, 21}) {
        // b and l are the start and length of the word in the line going in, and of the deciding
        // stretch coming out.
        qsizetype b1 = at, l1 = 3, b2 = at, l2 = 3;
        int lv1 = 0, lv2 = 0, r1 = 999, r2 = 999;
        QList<int> n1, n2;
        const QString s1 = reg.AnalyzeIn(QStringLiteral("всё"), line, b1, l1, lv1, r1, n1, false, nullptr);
        const QString s2 = reg.AnalyzeIn(QStringLiteral("всё"), line, b2, l2, lv2, r2, n2, false, &cache);
        EXPECT_EQ(s1, s2);
        EXPECT_EQ(b1, b2);
        EXPECT_EQ(l1, l2);
        EXPECT_EQ(lv1, lv2);
        EXPECT_EQ(n1, n2);
    }
}

// AddNew accepts the unbalanced pattern; the TDError comes from Analyze, and its message must name
// both the word and the rule number.
TEST(ContextRules, BadPatternNamesWordAndRule) {
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("все("), 2);
    try {
        Analyse(reg, QStringLiteral("всё"), QString(), QStringLiteral("все"), QString());
        FAIL();
    } catch (const TDError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("всё")));
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Правило 1")));
    }
}

// The file has a ";context" first line, a comment line with tabs in it, an empty line, and three
// tab-separated "word, pattern, level" lines for two words. Each word keeps its patterns and
// levels in file order, and words are numbered from 0 in order of first appearance. Asking for an
// unknown word with true adds it with the next number (2).
TEST(ContextRegs, FileFormat) {
    TestFolder dir;
    TDContextRegs regs;
    regs.LoadFromFile(
        dir.WriteUtf8(QStringLiteral("r.txt"),
                      QStringLiteral(";context\n; a\tcomment\twith tabs\n\nвсё\tвсе\\s+равно\t2\n"
                                     "нём\tв\\s+нем\t1\nвсё\tвсе\\s+мы\t-2\n")),
        false);
    ASSERT_EQ(regs.Count(), 2);
    TDContextReg* vsyo = regs.RegExByWord(QStringLiteral("всё"), false);
    ASSERT_NE(vsyo, nullptr);
    EXPECT_EQ(vsyo->N(), 0);
    EXPECT_EQ(vsyo->WordRegExes(), QStringList({"все\\s+равно", "все\\s+мы"}));
    EXPECT_EQ(vsyo->ReplaceLevel(), QList<int>({2, -2}));
    EXPECT_EQ(regs.RegExByWord(QStringLiteral("Всё"), false), nullptr); // keys are exact
    TDContextReg* fresh = regs.RegExByWord(QStringLiteral("осёл"), true);
    EXPECT_EQ(fresh->N(), 2);
    EXPECT_EQ(regs.Count(), 3);

    // The same missing file is loaded twice: with true the three entries stay, with false the set
    // is left empty.
    regs.LoadFromFile(dir.Path(QStringLiteral("missing.txt")), true);
    EXPECT_EQ(regs.Count(), 3);
    regs.LoadFromFile(dir.Path(QStringLiteral("missing.txt")), false);
    EXPECT_EQ(regs.Count(), 0);
}

// The file's first two lines and the line "; о правилах ниже" are comments that are not labels.
// The label covers the first всё rule and the нём rule up to the empty line. The two всё rules
// after it get empty notes, so всё has one note per rule: the label, then two empty ones.
TEST(ContextRegs, RulesKeepTheCommentsThatExplainThem) {
    TestFolder dir;
    TDContextRegs regs;
    // A «;@» label covers the rule lines below it up to an empty line; other comments explain nothing.
    regs.LoadFromFile(
        dir.WriteUtf8(QStringLiteral("r.txt"), QStringLiteral(";CONTEXT\n; о файле\n\n"
                                                              ";@ всё-равно — «всё равно»\n"
                                                              "всё\tвсе\\s+равно\t2\nнём\tв\\s+нем\t1\n\n"
                                                              "всё\tвсе\\s+мы\t-2\n"
                                                              "; о правилах ниже\n"
                                                              "всё\tвсе\\s+пришли\t-2\n")),
        false);
    const TDContextReg* vsyo = regs.Find(QStringLiteral("всё"));
    ASSERT_NE(vsyo, nullptr);
    EXPECT_EQ(vsyo->Notes(), QStringList({QStringLiteral("всё-равно — «всё равно»"), QString(), QString()}));
    ASSERT_NE(regs.Find(QStringLiteral("нём")), nullptr);
    EXPECT_EQ(regs.Find(QStringLiteral("нём"))->Notes(),
              QStringList({QStringLiteral("всё-равно — «всё равно»")}));
    // Lines added one by one have no explanation unless given one.
    regs.AddLine(QStringLiteral("осёл\tосел\t1"));
    EXPECT_EQ(regs.Find(QStringLiteral("осёл"))->Notes(), QStringList({QString()}));
}

// A line needs two tabs and a non-empty pattern; both failures throw rather than skip the line.
TEST(ContextRegs, LineWithFewerThanTwoTabsIsAConversionError) {
    TDContextRegs regs;
    EXPECT_THROW(regs.AddLine(QStringLiteral("всё\tвсе равно")), TDError);
    EXPECT_THROW(regs.AddLine(QStringLiteral("всё")), TDError);
    EXPECT_THROW(regs.AddLine(QStringLiteral("всё\t\t-999")), TDError); // an empty pattern
}

// A rule that can match the empty string would put its match inside the word: the rule file is
// refused where it stands.
TEST(ContextRegs, RuleThatCanMatchNothingIsRefusedAtLoad) {
    // "(*ACCEPT)все" matches before reading a letter, so it can match nothing. Each bad pattern
    // sits on the third line of its file, after the header and a good rule, and the error must
    // name the file and "строка 3".
    for (const char* pattern : {"", "(?=)", "(?<=все)", "ё*", "(*ACCEPT)все"}) {
        TestFolder dir;
        const QString file = dir.WriteUtf8(
            QStringLiteral("r.txt"),
            QStringLiteral(";context\nвсё\tвсе\\s+равно\t2\nвсё\t%1\t1\n").arg(QString::fromUtf8(pattern)));
        TDContextRegs regs;
        try {
            regs.LoadFromFile(file, false);
            ADD_FAILURE() << "accepted «" << pattern << "»";
        } catch (const TDError& e) {
            EXPECT_TRUE(e.Message().contains(file)) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QStringLiteral("строка 3"))) << e.Message().toStdString();
        }
    }
    // Here letters must be read before (*ACCEPT) is reached, and the lookahead at the end comes
    // after "все", so neither pattern can match nothing.
    EXPECT_FALSE(TDRegex::CanMatchEmpty(QStringLiteral("все(*ACCEPT)")));
    EXPECT_FALSE(TDRegex::CanMatchEmpty(QStringLiteral("(?<![а-яё])все(?=\\s)")));
}

// A pattern that backtracks without end gives up at the match limit: the rule is skipped for that
// occurrence with a warning naming its file and line, the next rule decides, and the run goes on.
TEST(ContextRegs, CatastrophicRuleIsSkippedWithAWarning) {
    // This file has no header line, so the runaway rule is on "строка 1". The line is built so
    // that the nested repetition keeps backtracking and never ends in a match.
    TestFolder dir;
    const QString file =
        dir.WriteUtf8(QStringLiteral("r.txt"), QStringLiteral("всё\t(а+)+$\t2\nвсё\tвсе\t1\n"));
    TDContextRegs regs;
    regs.LoadFromFile(file, false);
    const TDContextReg* reg = regs.Find(QStringLiteral("всё"));
    ASSERT_NE(reg, nullptr);
    const QString line = QStringLiteral("все ") + QString(40, QChar(0x0430)) + QStringLiteral("!");
    // Each pass must produce exactly one warning; TakeWarnings empties the list, which is why the
    // second pass also sees one.
    for (bool cached : {false, true}) {
        TDRuleMatchCache cache;
        qsizetype before = 0, len = 3;
        int level = 0, ruleN = 999;
        QList<int> ruleNs;
        reg->AnalyzeIn(QStringLiteral("всё"), line, before, len, level, ruleN, ruleNs, false,
                       cached ? &cache : nullptr);
        EXPECT_EQ(ruleN, 2) << cached;
        EXPECT_EQ(level, 1) << cached;
        const QStringList warnings = regs.TakeWarnings();
        ASSERT_EQ(warnings.size(), 1) << cached;
        EXPECT_TRUE(warnings[0].contains(file)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(QStringLiteral("строка 1"))) << warnings[0].toStdString();
    }
    // Once a callback is set, the warning goes to it and no longer collects for TakeWarnings.
    QStringList heard;
    regs.SetOnWarning([&](const QString& message) { heard << message; });
    qsizetype before = 0, len = 3;
    int level = 0, ruleN = 999;
    QList<int> ruleNs;
    reg->AnalyzeIn(QStringLiteral("всё"), line, before, len, level, ruleN, ruleNs, false, nullptr);
    EXPECT_EQ(heard.size(), 1);
    EXPECT_TRUE(regs.TakeWarnings().isEmpty());
}

// Verbs such as (*atomic:…) and (*ACCEPT) give no literal prefix: the rule is tried everywhere, and
// the cached scan finds what a full scan finds.
TEST(ContextRules, VerbsBeforeTheWordAreMatched) {
    // Each pattern begins with a verb or lookaround and only then the letters. Prefix must be
    // empty, and the match at offset 4 ("все" in "мне все равно") must still decide with and
    // without a cache.
    const char* patterns[] = {"(*atomic:мне\\s+)все", "(*ACCEPT)все", "(*pla:мне)мне\\s+все",
                              "(*positive_lookahead:м)мне\\s+все"};
    for (const char* pattern : patterns) {
        TDContextReg reg(0, QStringLiteral("всё"));
        reg.AddNew(QString::fromUtf8(pattern), 2);
        EXPECT_TRUE(TDRegex(QString::fromUtf8(pattern)).Prefix().isEmpty()) << pattern;
        const QString line = QStringLiteral("мне все равно");
        for (bool cached : {false, true}) {
            TDRuleMatchCache cache;
            qsizetype before = 4, len = 3;
            int level = 0, ruleN = 999;
            QList<int> ruleNs;
            reg.AnalyzeIn(QStringLiteral("всё"), line, before, len, level, ruleN, ruleNs, false,
                          cached ? &cache : nullptr);
            EXPECT_EQ(ruleN, 1) << pattern << " cached " << cached;
            EXPECT_EQ(level, 2) << pattern << " cached " << cached;
        }
    }
}

// Offsets are counted in UTF-16 code units. "то" has no е, and "где5" fails the lookahead on the
// digit, so only four words match.
TEST(Regex, MatchesOnUtf16WithOffsets) {
    TDRegex re(QStringLiteral("(?<![а-яё])[А-я]*[Ее][А-я]*(?![а-яё0-9])"));
    QList<QPair<qsizetype, qsizetype>> found;
    const QString text = QStringLiteral("Где-то ГДЕ где5 😀все") + QChar(0xD800) + QStringLiteral("есть");
    re.ForEachMatch(text, [&](qsizetype s, qsizetype l) {
        found.append({s, l});
        return true;
    });
    // "Где", "ГДЕ", then "все" behind an emoji (two code units), "есть" behind a lone surrogate.
    ASSERT_EQ(found.size(), 4);
    EXPECT_EQ(found[0], qMakePair(qsizetype(0), qsizetype(3)));
    EXPECT_EQ(found[1], qMakePair(qsizetype(7), qsizetype(3)));
    EXPECT_EQ(found[2], qMakePair(qsizetype(18), qsizetype(3)));
    EXPECT_EQ(found[3], qMakePair(qsizetype(22), qsizetype(4)));
}

// On "abc" the empty pattern matches at 0, 1, 2 and 3; each empty match moves the search on by
// one, so the callback runs 4 times. The limit of 100 only ends the test if the scan fails to
// advance.
TEST(Regex, EmptyMatchesAdvance) {
    TDRegex re(QStringLiteral("x*"));
    int n = 0;
    re.ForEachMatch(QStringLiteral("abc"), [&](qsizetype, qsizetype) { return ++n < 100; });
    EXPECT_EQ(n, 4);
    EXPECT_THROW(TDRegex(QStringLiteral("(")), TDError);
    EXPECT_FALSE(TDRegex::CompileError(QStringLiteral("[")).isEmpty());
}

// A pattern that asks for no machine code ((*NO_JIT)) finds what the same pattern with it finds, in
// every kind of search.
TEST(Regex, PatternsWithoutMachineCodeFindTheSame) {
    // Each start from 0 up to text.size() is tried. The outputs are reset to -1 before each pair,
    // so a search that finds nothing and writes nothing still compares equal.
    const QString text = QStringLiteral("все равно, мы все, они Все равно все");
    for (const char* pattern : {"(?<![а-яё])все\\s+равно", "все", "x*"}) {
        const TDRegex jit(QString::fromUtf8(pattern));
        const TDRegex plain(QStringLiteral("(*NO_JIT)") + QString::fromUtf8(pattern));
        QList<QPair<qsizetype, qsizetype>> withJit, without;
        jit.ForEachMatch(text, [&](qsizetype s, qsizetype l) {
            withJit.append({s, l});
            return true;
        });
        plain.ForEachMatch(text, [&](qsizetype s, qsizetype l) {
            without.append({s, l});
            return true;
        });
        EXPECT_EQ(withJit, without) << pattern;
        for (qsizetype at = 0; at <= text.size(); ++at) {
            qsizetype s1 = -1, l1 = -1, s2 = -1, l2 = -1;
            EXPECT_EQ(jit.FindFrom(text, at, s1, l1), plain.FindFrom(text, at, s2, l2)) << pattern << at;
            EXPECT_EQ(qMakePair(s1, l1), qMakePair(s2, l2)) << pattern << at;
            s1 = l1 = s2 = l2 = -1;
            EXPECT_EQ(jit.MatchAt(text, at, s1, l1), plain.MatchAt(text, at, s2, l2)) << pattern << at;
            EXPECT_EQ(qMakePair(s1, l1), qMakePair(s2, l2)) << pattern << at;
        }
    }
}

// Every "все" of the line in any case is tried, including the capitalised last word. Rule 2 offers
// overlapping candidates, and "x*" matches empty everywhere, which the cache must handle like a
// full scan. Both cache modes and both allRules settings are run.
TEST(ContextRules, CachedScanAgreesWithAFullScanForEveryWordOfALine) {
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("(?<![а-яё])все\\s+равно"), 2);
    reg.AddNew(QStringLiteral("(?<![а-яё])\\w+\\s+все(?![а-яё])"), -1); // overlapping candidates
    reg.AddNew(QStringLiteral("x*"), 1);                                // empty matches everywhere
    reg.AddNew(QStringLiteral("все"), 1);
    const QString line = QStringLiteral("все равно, мы все, они все равно все и все все. Все");
    QList<qsizetype> starts;
    for (qsizetype at = line.indexOf(QStringLiteral("все"), 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(QStringLiteral("все"), at + 1, Qt::CaseInsensitive))
        starts << at;
    for (bool allRules : {false, true}) {
        for (bool share : {true, false}) {
            // One cache serves all the word positions of the line, in order, the way AnalyzeIn is
            // used on a line.
            TDRuleMatchCache cache(share);
            for (qsizetype at : starts) {
                qsizetype b1 = at, l1 = 3, b2 = at, l2 = 3;
                int lv1 = 0, lv2 = 0, r1 = 999, r2 = 999;
                QList<int> n1, n2;
                const QString s1 =
                    reg.AnalyzeIn(QStringLiteral("всё"), line, b1, l1, lv1, r1, n1, allRules, nullptr);
                const QString s2 =
                    reg.AnalyzeIn(QStringLiteral("всё"), line, b2, l2, lv2, r2, n2, allRules, &cache);
                EXPECT_EQ(s1, s2) << at << " shared " << share;
                EXPECT_EQ(b1, b2) << at << " shared " << share;
                EXPECT_EQ(l1, l2) << at << " shared " << share;
                EXPECT_EQ(r1, r2) << at << " shared " << share;
                EXPECT_EQ(n1, n2) << at << " shared " << share;
            }
        }
    }
}

// The rules of one word that begin with the same letters share the search for them; rules with
// other letters, overlapping candidates («всвсе») and letters cased in every way keep their own
// answers, on one line and on the next one after Clear.
TEST(ContextRules, SharedPrefixSearchAgreesWithSeparateSearches) {
    // Rules 1, 2 and 5 begin with the same letters; rule 3 has a longer prefix of its own, and
    // rule 4 starts one letter earlier.
    TDContextReg reg(0, QStringLiteral("всё"));
    reg.AddNew(QStringLiteral("(?<![а-яё])вс[её]\\h+равно"), 2);
    reg.AddNew(QStringLiteral("вс[её]\\h+(?:мы|вы)"), -1);
    reg.AddNew(QStringLiteral("(?<=\\s)все(?![а-яё])"), 1);  // a longer prefix of its own
    reg.AddNew(QStringLiteral("свс"), 1);                    // overlaps the others' letters
    reg.AddNew(QStringLiteral("(?<![а-яё])вс[её]-таки"), 2); // the first prefix again, after others
    const QStringList lines = {
        QStringLiteral("ВСЕ равно, всвсе мы, Все-таки все вы, ВсЕ равно все"),
        QStringLiteral("свсе все равно"),
        QStringLiteral("все"),
    };
    for (bool allRules : {false, true}) {
        TDRuleMatchCache together(true), apart(false);
        for (const QString& line : lines) {
            // Both caches are cleared before each new line.
            together.Clear();
            apart.Clear();
            // Positions are looked up in the case-folded line so that "ВСЕ" and "ВсЕ" count too;
            // the BMP check below compares CaseFolded with the input one code unit at a time, so a
            // folded position is a position in the line.
            const QString folded = TDRegex::CaseFolded(line);
            for (qsizetype at = folded.indexOf(QStringLiteral("все")); at >= 0;
                 at = folded.indexOf(QStringLiteral("все"), at + 1)) {
                qsizetype b1 = at, l1 = 3, b2 = at, l2 = 3;
                int lv1 = 0, lv2 = 0, r1 = 999, r2 = 999;
                QList<int> n1, n2;
                const QString s1 =
                    reg.AnalyzeIn(QStringLiteral("всё"), line, b1, l1, lv1, r1, n1, allRules, &apart);
                const QString s2 =
                    reg.AnalyzeIn(QStringLiteral("всё"), line, b2, l2, lv2, r2, n2, allRules, &together);
                const std::string where = line.toStdString() + " at " + std::to_string(at);
                EXPECT_EQ(s1, s2) << where;
                EXPECT_EQ(b1, b2) << where;
                EXPECT_EQ(l1, l2) << where;
                EXPECT_EQ(lv1, lv2) << where;
                EXPECT_EQ(n1, n2) << where;
            }
        }
    }
}

// FindFolded is expected to append, to a vector, the start of each occurrence of already-folded
// letters in the folded text, overlapping ones included, as repeated indexOf from the last hit
// plus one finds them.
TEST(Regex, FindFoldedFindsWhatIndexOfFindsInTheFoldedText) {
    struct Case {
        const char16_t* text;
        const char16_t* letters;
    };
    const Case cases[] = {
        {u"Все равно, ВСЕ, всё, вСе", u"все"},
        {u"аааа", u"аа"}, // overlapping
        {u"вс", u"все"},  // longer than the text
        {u"", u"вс"},
        {u"ЁЛКИ ёлки Ёлки", u"ёл"},
        {u"\u1C80се и все", u"все"},       // a rounded «в» folds to «в»
        {u"\U0001F600все\xD800вс", u"вс"}, // surrogates, one of them unpaired
        {u"Straße STRASSE", u"ss"},
        {u"конец вс", u"вс"}, // at the very end
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString letters = QString::fromUtf16(c.letters);
        const QString folded = TDRegex::CaseFolded(text);
        std::vector<qsizetype> expected;
        for (qsizetype at = folded.indexOf(letters); at >= 0; at = folded.indexOf(letters, at + 1))
            expected.push_back(at);
        std::vector<qsizetype> found;
        TDRegex::FindFolded(text, letters, 0, text.size(), found);
        EXPECT_EQ(found, expected) << text.toStdString();
        // Searched piece by piece, as far as the words asked about need.
        for (qsizetype split = 0; split <= text.size(); ++split) {
            std::vector<qsizetype> pieces;
            // Both calls append to one vector. The test expects exactly the full list for every
            // split, even a split inside a match and an end past text.size(), so the range decides
            // where a match may start, not where it ends.
            TDRegex::FindFolded(text, letters, 0, split, pieces);
            TDRegex::FindFolded(text, letters, split, text.size() + 5, pieces);
            EXPECT_EQ(pieces, expected) << text.toStdString() << " split at " << split;
        }
    }
    // The folding agrees with Unicode's, character by character, for all of the BMP.
    QString all(0x10000, Qt::Uninitialized);
    // Every BMP code unit, unpaired surrogates included, is folded in one string and compared one
    // by one with QChar::toCaseFolded.
    for (int u = 0; u < 0x10000; ++u)
        all[u] = QChar(char16_t(u));
    const QString folded = TDRegex::CaseFolded(all);
    for (int u = 0; u < 0x10000; ++u)
        ASSERT_EQ(folded[u], QChar(char16_t(u)).toCaseFolded()) << u;
}

// A search started from within the answer of another (the analyser classifies each word from the
// scan that finds it) leaves the outer scan's matches as they are.
TEST(Regex, SearchesInsideAScanLeaveItsMatches) {
    // The outer scan finds the six words of the text; inside its callback, two more searches run
    // over the same text, and the outer list must come out as if they had not.
    const TDRegex words(QStringLiteral("(?<![а-яё])([а-яё]+)(?![а-яё])"));
    const TDRegex inner(QStringLiteral("(?<![а-яё])вс[её]\\s+(равно|мы)"));
    const QString text = QStringLiteral("все равно мы все мы тут");
    QList<QPair<qsizetype, qsizetype>> alone, nested;
    words.ForEachMatch(text, [&](qsizetype s, qsizetype l) {
        alone.append({s, l});
        return true;
    });
    words.ForEachMatch(text, [&](qsizetype s, qsizetype l) {
        nested.append({s, l});
        inner.ForEachMatch(text, [](qsizetype, qsizetype) { return true; });
        qsizetype start = 0, length = 0;
        inner.FindFrom(text, s, start, length);
        return true;
    });
    EXPECT_EQ(nested, alone);
    EXPECT_EQ(alone.size(), 6);
}

TEST(Regex, LiteralPrefixOnlyWhenEveryMatchBeginsWithIt) {
    struct Case {
        const char* pattern;
        const char16_t* prefix;
    };
    const Case cases[] = {
        {"(*UCP)(?<![а-яё])все\\s+равно(?![а-яё])", u"все"},
        {"(?<=\\s)Все-таки", u"все"},
        {"все?", u"вс"},           // the last letter is optional
        {"(?:мы|вы)\\s+все", u""}, // starts with a group
        {"все|чем", u""},          // top-level alternative
        {"все\\Kравно", u""},      // \K moves the start
        {"ещ[её]", u"ещ"},
        {"(?i)все", u""}, // inline options
        {"в", u""},       // too short to help
        {"(*UTF)(*LIMIT_MATCH=100)все", u"все"},
        {"(*atomic:мне\\s+)все", u""},
        {"(*ACCEPT)все", u""},
        {"все(*ACCEPT)мы", u"все"},
        {"(?<=\\s)(*UCP)все", u""}, // a setting only counts at the very start
    };
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf16(c.prefix);
        const QString got = TDRegex::LiteralPrefix(QString::fromUtf8(c.pattern));
        // The test counts a prefix of fewer than two letters as none, so "в" expects an empty
        // result and "все?" keeps "вс". Prefixes come out folded, as "(?<=\\s)Все-таки" giving
        // "все" shows.
        EXPECT_EQ(got, expected.size() >= 2 ? expected : QString()) << c.pattern;
    }
}

TEST(Regex, PrefixScanFindsTheSameMatchesAsAFullScan) {
    const QString text =
        QStringLiteral("ВСЕ равно, все-таки Все, всеми, все\u00A0равно, ещё ЕЩЕ еще; мы все. Всё все");
    const QString folded = TDRegex::CaseFolded(text);
    for (const char* pattern :
         {"(?<![а-яё])все(?![а-яё])", "все\\s*", "(*UCP)все\\s+равно", "ещ[её]", "(?<![а-яё])все[а-яё]*"}) {
        TDRegex re(QString::fromUtf8(pattern));
        // Each pattern must have a prefix, so ScanFromFolded takes the prefix path that this test
        // compares with ForEachMatch.
        ASSERT_FALSE(re.Prefix().isEmpty()) << pattern;
        QList<QPair<qsizetype, qsizetype>> full, fast;
        re.ForEachMatch(text, [&](qsizetype s, qsizetype l) {
            full.append({s, l});
            return true;
        });
        re.ScanFromFolded(text, folded, 0, [&](qsizetype s, qsizetype l) {
            fast.append({s, l});
            return true;
        });
        EXPECT_EQ(fast, full) << pattern;
    }
}
