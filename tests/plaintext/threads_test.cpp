// The analyser on two threads files exactly what it files on one: the same entries with the same ids,
// in the same order, into the same word forms and groups; a stop and a failure leave the same as well.

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/dictionaryset.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "plaintext/plaintextanalyser.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The standard dictionaries, loaded once for the file.
const TDDictionarySet& StandardDictionaries() {
    static TDDictionarySet* set = [] {
        auto* s = new TDDictionarySet;
        s->LoadDictionaries(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"), {}, nullptr);
        return s;
    }();
    return *set;
}

// A long text with every «ё» written «е»: the manuals, then the corpus novel when it is there.
QStringList LongText() {
    QStringList lines;
    for (const char* name :
         {TARV_SOURCE_DIR "/tests/data/eval/manuals.txt", TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt"}) {
        QFile f(QString::fromUtf8(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(f.readAll());
        text.replace(QChar(0x0451), QChar(0x0435)).replace(QChar(0x0401), QChar(0x0415));
        text.remove(QLatin1Char('\r'));
        lines += text.split(QLatin1Char('\n'));
    }
    return lines;
}

struct TDRunOutput { // what one run files
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
};

// Everything a list or a replacement reads of an entry, as one line.
QString Describe(const TDContextEntry* e) {
    return QStringLiteral("%1 %2 %3 %4 [%5|%6|%7] %8/%9 %10 %11 %12 %13 %14 %15")
        .arg(e->ID())
        .arg(e->IDID())
        .arg(e->ChID())
        .arg(e->Line())
        .arg(e->Before(), e->TextE(), e->After(), e->TextYo(), e->TextEPure())
        .arg(e->ReplaceLevel())
        .arg(e->RegExN())
        .arg(e->RuleN())
        .arg(int(e->CheckedState()))
        .arg(e->IsYoInDoc())
        .arg(e->BeforeShort() + QLatin1Char('|') + e->AfterShort());
}

QStringList Describe(const TDRunOutput& run) {
    QStringList out;
    for (const TDContextEntry* e : run.entries)
        out << Describe(e);
    for (const TDWord2Replace* w : run.words) {
        QString ids;
        for (const TDContextEntry* e : w->ContextEntries())
            ids += QString::number(e->ID()) + QLatin1Char(' ');
        out << QStringLiteral("word %1 %2 %3: %4")
                   .arg(w->WordE(), w->WordYo())
                   .arg(w->VisibleCount())
                   .arg(ids);
    }
    for (const TDWord2Replace* g : run.groups)
        out << QStringLiteral("group %1 %2 %3 %4")
                   .arg(g->WordE(), g->Morf())
                   .arg(g->ContextEntries().Count())
                   .arg(g->VisibleCount());
    return out;
}

void Analyse(const QStringList& lines, TDRunOutput& run, TDRunOptions options, int threads,
             TDRunControl* control = nullptr) {
    options.Threads = threads;
    FindAllWordsInText(lines, run.words, run.groups, run.entries, options, StandardDictionaries(), control);
}

} // namespace

TEST(AnalyserThreads, TwoThreadsFileWhatOneFiles) {
    const QStringList lines = LongText();
    ASSERT_GT(lines.size(), 1000);
    struct Case {
        const char* name;
        TDRunOptions options;
    };
    TDRunOptions withYo;
    withYo.SearchWordsWithYo = true;
    TDRunOptions ambiguousOnly;
    ambiguousOnly.SearchOneTwo = 2;
    ambiguousOnly.AllRules = true;
    for (const Case& c : {Case{"default", TDRunOptions()}, Case{"with ё", withYo},
                          Case{"ambiguous, all rules", ambiguousOnly}}) {
        SCOPED_TRACE(c.name);
        TDRunOutput one;
        TDRunOutput two;
        Analyse(lines, one, c.options, 1);
        Analyse(lines, two, c.options, 2);
        ASSERT_GT(one.entries.Count(), 100);
        const QStringList a = Describe(one);
        const QStringList b = Describe(two);
        ASSERT_EQ(a.size(), b.size());
        for (int i = 0; i < a.size(); ++i)
            ASSERT_EQ(a[i], b[i]) << "first difference at item " << i;
    }
}

TEST(AnalyserThreads, ProgressAndStopAreThoseOfOneThread) {
    const QStringList lines = LongText();
    const int stopAt = int(lines.size() * 2 / 3);
    TDRunOutput runs[2];
    QList<int> steps[2];
    for (int t = 0; t < 2; ++t) {
        TDRunControl control;
        control.OnFindWord = [&](QObject*, int added, int step, int, int, int, TDSearchKind) {
            steps[t] << step;
            EXPECT_EQ(added, runs[t].entries.Count());
            if (step == stopAt)
                control.RequestStop();
        };
        Analyse(lines, runs[t], TDRunOptions(), t + 1, &control);
        EXPECT_TRUE(control.StopRequested());
    }
    EXPECT_EQ(steps[0], steps[1]);
    ASSERT_EQ(steps[1].size(), stopAt + 1);
    EXPECT_EQ(steps[1].last(), stopAt);
    EXPECT_EQ(Describe(runs[0]), Describe(runs[1]));
    ASSERT_GT(runs[1].entries.Count(), 0);
    EXPECT_LT(runs[1].entries[runs[1].entries.Count() - 1]->Line(), stopAt);
}

// A rule that gives up warns once per occurrence; the warnings come out in document order, the same
// on one thread and on two.
TEST(AnalyserThreads, RuleWarningsComeInDocumentOrder) {
    TDDictionarySet dicts;
    dicts.Duals.AddLine(QStringLiteral("всё\t0"));
    dicts.ContextRegs.AddLine(QStringLiteral("всё\t(а+)+$\t2"));
    const QStringList spellings = {QStringLiteral("все"), QStringLiteral("Все"), QStringLiteral("ВСЕ"),
                                   QStringLiteral("вСе"), QStringLiteral("всЕ"), QStringLiteral("ВсЕ")};
    QStringList lines;
    for (const QString& word : spellings) // each line a piece of work of its own
        lines << word + QLatin1Char(' ') + QString(40, QChar(0x0430)) + QLatin1Char('!') +
                     QString(40000, QLatin1Char('x'));
    QStringList heard[2];
    for (int t = 0; t < 2; ++t) {
        TDRunOutput run;
        TDRunOptions options;
        options.Threads = t + 1;
        FindAllWordsInText(lines, run.words, run.groups, run.entries, options, dicts);
        heard[t] = dicts.ContextRegs.TakeWarnings();
        EXPECT_EQ(run.entries.Count(), spellings.size());
    }
    ASSERT_EQ(heard[0].size(), spellings.size());
    for (int i = 0; i < spellings.size(); ++i)
        EXPECT_TRUE(heard[0][i].contains(QStringLiteral("«") + spellings[i] + QStringLiteral("»")))
            << heard[0][i].toStdString();
    EXPECT_EQ(heard[1], heard[0]);
}
