// The classification of real text with the real rules: the rule searches give the same answers
// whether every rule searches on its own, the rules share their searches per line, or there is no
// match cache at all; and two threads classifying at once with one set of dictionaries give what one
// thread gives.

#include "core/contextreg.h"
#include "core/contextregs.h"
#include "core/dictionaryset.h"
#include "core/tdregex.h"
#include "core/textslice.h"
#include "core/yosearchrec.h"
#include "plaintext/plaintextanalyser.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <thread>

namespace {

enum class CacheMode { None, Separate, Shared };

// One classified word, with everything the analyser takes from the classification.
struct Classified {
    int Line = 0;
    qsizetype Start = 0;
    QString FormE, FormYo, TextE, TextYo, Before, After;
    bool Unique = false;
    int Level = 0;
    int RegExN = 0;
    int RuleN = 0;
    QList<int> RuleNs;
    // (QList's own == hands an empty list's null data to memcmp, which UBSan reports.)
    bool operator==(const Classified& o) const {
        return Line == o.Line && Start == o.Start && FormE == o.FormE && FormYo == o.FormYo &&
               TextE == o.TextE && TextYo == o.TextYo && Before == o.Before && After == o.After &&
               Unique == o.Unique && Level == o.Level && RegExN == o.RegExN && RuleN == o.RuleN &&
               std::equal(RuleNs.cbegin(), RuleNs.cend(), o.RuleNs.cbegin(), o.RuleNs.cend());
    }
};

void PrintTo(const Classified& c, std::ostream* os) {
    *os << "line " << c.Line << " at " << c.Start << ": " << c.TextE.toStdString() << " → "
        << c.TextYo.toStdString() << " level " << c.Level << " rule " << c.RuleN;
}

// Every word of the lines from..(step)..end classified as the plain-text analyser classifies it: the
// context is the rest of the line.
QList<Classified> ClassifyLines(const TDDictionarySet& dicts, const QStringList& lines, CacheMode mode,
                                bool allRules, int from = 0, int step = 1) {
    const TDRegex pattern(QString::fromUtf16(kWordPattern));
    TDClassifySettings settings;
    settings.AllRules = allRules;
    TDRuleMatchCache cache(mode == CacheMode::Shared);
    TDYoSearchRec rec;
    TDClassification out;
    QList<Classified> found;
    for (int i = from; i < lines.size(); i += step) {
        const QString& line = lines[i];
        cache.Clear();
        pattern.ForEachMatch(line, [&](qsizetype start, qsizetype length) {
            const QStringView word = QStringView(line).mid(start, length);
            rec.Prepare(word, word, dicts);
            if (!rec.IsFound() && !rec.IsSpecial())
                return true;
            const TDTextSlice before(line, 0, start);
            const TDTextSlice after(line, start + length, line.size() - start - length);
            if (ClassifyWord(rec, dicts, settings, before, after, out,
                             mode == CacheMode::None ? nullptr : &cache))
                found.append(Classified{i, start, out.FormE, out.FormYo, out.TextE, out.TextYo,
                                        out.Before.ToString(), out.After.ToString(), out.Unique,
                                        out.ReplaceLevel, out.RegExN, out.RuleN, out.RuleNs});
            return true;
        });
    }
    return found;
}

QStringList ReadLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
}

QString NovelPath() {
    return QStringLiteral(TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt");
}

// The sentences of the rule examples, without their marks, one a line, and also eight a line (where
// the matches of a rule follow each other over many occurrences).
QStringList ExampleSentences() {
    QStringList sentences;
    const QDir dir(QStringLiteral(TARV_TEST_DATA "/rules"));
    for (const QString& name : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        for (QString line : ReadLines(dir.filePath(name))) {
            if (!line.startsWith(QLatin1String("+ ")) && !line.startsWith(QLatin1String("- ")))
                continue;
            line.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
            sentences << line.mid(2).trimmed();
        }
    }
    const qsizetype count = sentences.size();
    for (qsizetype i = 0; i < count; i += 8)
        sentences << sentences.mid(i, 8).join(QLatin1Char(' '));
    return sentences;
}

class RealRules : public ::testing::Test {
protected:
    // A set of its own, loaded from the project's dictionaries: its patterns are compiled only when
    // a test first searches with them.
    static std::unique_ptr<TDDictionarySet> Load() {
        auto dicts = std::make_unique<TDDictionarySet>();
        dicts->LoadDictionaries(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"), {}, nullptr);
        return dicts;
    }
    static void SetUpTestSuite() { shared = Load().release(); }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    static TDDictionarySet* shared;
};

TDDictionarySet* RealRules::shared = nullptr;

TEST_F(RealRules, SharedSeparateAndUncachedSearchesAgree) {
    ASSERT_TRUE(shared->Loaded());
    struct Text {
        const char* name;
        QStringList lines;
    };
    QList<Text> texts = {
        {"rule examples", ExampleSentences()},
        {"manuals", ReadLines(QStringLiteral(TARV_TEST_DATA "/eval/manuals.txt"))},
    };
    if (QFile::exists(NovelPath()))
        texts.append({"novel", ReadLines(NovelPath())});
    for (const Text& text : texts) {
        ASSERT_GT(text.lines.size(), 1) << text.name;
        for (bool allRules : {false, true}) {
            const QList<Classified> together =
                ClassifyLines(*shared, text.lines, CacheMode::Shared, allRules);
            const QList<Classified> separate =
                ClassifyLines(*shared, text.lines, CacheMode::Separate, allRules);
            const QList<Classified> none = ClassifyLines(*shared, text.lines, CacheMode::None, allRules);
            // Rules decided some of the words, or the comparison would prove little.
            EXPECT_TRUE(std::any_of(none.cbegin(), none.cend(), [](const Classified& c) {
                return !c.RuleNs.isEmpty();
            })) << text.name;
            ASSERT_EQ(together.size(), none.size()) << text.name;
            ASSERT_EQ(separate.size(), none.size()) << text.name;
            for (qsizetype i = 0; i < none.size(); ++i) {
                ASSERT_EQ(together[i], none[i]) << text.name << " all rules " << allRules;
                ASSERT_EQ(separate[i], none[i]) << text.name << " all rules " << allRules;
            }
        }
    }
}

// Two threads classify alternate lines with one fresh set of dictionaries (so that they also race to
// compile the patterns on first use); merged in line order they give what one thread gives.
TEST_F(RealRules, TwoThreadsGiveWhatOneThreadGives) {
    const std::unique_ptr<TDDictionarySet> dicts = Load();
    ASSERT_TRUE(dicts->Loaded());
    // The word lists build their lookup index on first use; it is built here, so that the threads
    // race only in the rules.
    dicts->Dictionary.EWords().IndexOfLower(QStringLiteral("еще"));
    dicts->Duals.UniqueDualEWords().IndexOfLower(QStringLiteral("все"));
    const QStringList lines = QFile::exists(NovelPath())
                                  ? ReadLines(NovelPath())
                                  : ReadLines(QStringLiteral(TARV_TEST_DATA "/eval/manuals.txt"));
    ASSERT_GT(lines.size(), 100);
    for (bool allRules : {true, false}) {
        QList<Classified> parts[2];
        std::latch start(2);
        auto work = [&](int part) {
            start.arrive_and_wait();
            parts[part] = ClassifyLines(*dicts, lines, CacheMode::Shared, allRules, part, 2);
        };
        std::thread first(work, 0);
        std::thread second(work, 1);
        first.join();
        second.join();
        QList<Classified> merged = parts[0] + parts[1];
        std::stable_sort(merged.begin(), merged.end(),
                         [](const Classified& a, const Classified& b) { return a.Line < b.Line; });
        const QList<Classified> alone = ClassifyLines(*dicts, lines, CacheMode::Shared, allRules);
        ASSERT_EQ(merged.size(), alone.size());
        for (qsizetype i = 0; i < alone.size(); ++i)
            ASSERT_EQ(merged[i], alone[i]) << "all rules " << allRules;
    }
    EXPECT_TRUE(dicts->ContextRegs.TakeWarnings().isEmpty());
}

// A rule that gives up on two threads at once: both warnings arrive, collected or handed over.
TEST(ContextRegsThreads, WarningsOfTwoThreadsAreAllKept) {
    TDContextRegs regs;
    regs.AddLine(QStringLiteral("всё\t(а+)+$\t2"));
    regs.AddLine(QStringLiteral("всё\tвсе\t1"));
    const TDContextReg* reg = regs.Find(QStringLiteral("всё"));
    ASSERT_NE(reg, nullptr);
    const QString line = QStringLiteral("все ") + QString(40, QChar(0x0430)) + QStringLiteral("!");
    constexpr int kRuns = 3;
    auto analyseOnTwoThreads = [&] {
        std::latch start(2);
        auto work = [&] {
            start.arrive_and_wait();
            for (int run = 0; run < kRuns; ++run) {
                TDRuleMatchCache cache;
                qsizetype before = 0, len = 3;
                int level = 0, ruleN = 0;
                QList<int> ruleNs;
                reg->AnalyzeIn(QStringLiteral("всё"), line, before, len, level, ruleN, ruleNs, false, &cache);
                EXPECT_EQ(ruleN, 2);
            }
        };
        std::thread first(work);
        std::thread second(work);
        first.join();
        second.join();
    };
    analyseOnTwoThreads();
    EXPECT_EQ(regs.TakeWarnings().size(), 2 * kRuns);
    int heard = 0; // the handler is called one warning at a time
    regs.SetOnWarning([&](const QString&) { ++heard; });
    analyseOnTwoThreads();
    EXPECT_EQ(heard, 2 * kRuns);
}

} // namespace
