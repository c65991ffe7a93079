// The analyser over the novel repeated to at least 20 MB, against a bare scan of the same lines
// with the same compiled word pattern (the limit the analyser can approach).
// Run: build/bin/tarv_bench  (TARV_CORPUS=path overrides the text)

#include "core/contextentries.h"
#include "core/contextreg.h"
#include "core/dictionaryset.h"
#include "core/tdregex.h"
#include "core/textfile.h"
#include "core/textslice.h"
#include "core/words2replace.h"
#include "core/yosearchrec.h"
#include "documents/document.h"
#include "plaintext/plaintextanalyser.h"
#include "plaintext/wordscanner.h"
#include "review/filesource.h"
#include "review/reviewsession.h"

#include <QCoreApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// Built on the first call and kept in a static, so reading and splitting the corpus stay outside
// every timed loop and all benchmarks scan the same lines. The file is appended whole until the
// bytes reach 20 MB (20,971,520); a 3 MB file, for example, is taken seven times, giving 21 MB.
const QStringList& BigText() {
    static const QStringList lines = [] {
        QString path = qEnvironmentVariable("TARV_CORPUS", QStringLiteral(TARV_CORPUS));
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        const QByteArray one = f.readAll();
        QByteArray all;
        while (all.size() < 20 * 1024 * 1024)
            all += one;
        return SplitLines(QString::fromUtf8(all));
    }();
    return lines;
}

// The UTF-8 size of each line plus one for the line break the split removed, so rates compare with
// the file's size; each Cyrillic letter counts two bytes.
qint64 Bytes(const QStringList& lines) {
    qint64 n = 0;
    for (const QString& l : lines)
        n += l.toUtf8().size() + 1;
    return n;
}

// The global set loads at most once per process, from the folder beside the executable; later
// benchmarks reuse it.
void LoadDictionariesOnce() {
    TDDictionarySet& d = GlobalDictionaries();
    if (!d.Loaded())
        d.LoadDictionaries(DictionaryFolder(QCoreApplication::applicationDirPath()), {}, nullptr);
}

void BM_FindAllWordsInText(benchmark::State& state) {
    LoadDictionariesOnce();
    const QStringList& lines = BigText();
    qint64 entryCount = 0;
    // Fresh containers in each pass, so every pass analyses from empty and the reported count is
    // one pass's, not a sum.
    for (auto _ : state) {
        TDWords2Replace words;
        TDWords2Replace groups;
        TDContextEntries entries;
        FindAllWordsInText(lines, words, groups, entries, false, 3, false);
        entryCount = entries.Count();
        benchmark::DoNotOptimize(entryCount);
    }
    // Bytes per pass times passes, which lets the library report a throughput.
    state.SetBytesProcessed(state.iterations() * Bytes(lines));
    state.counters["entries"] = double(entryCount);
}

void BM_BareScan(benchmark::State& state) {
    const QStringList& lines = BigText();
    // Compiled once, outside the loop, so only matching is timed.
    const TDRegex pattern(QString::fromUtf16(kWordPattern));
    qint64 matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const QString& line : lines)
            pattern.ForEachMatch(line, [&](qsizetype, qsizetype) {
                ++matches;
                return true;
            });
        benchmark::DoNotOptimize(matches);
    }
    state.SetBytesProcessed(state.iterations() * Bytes(lines));
    state.counters["matches"] = double(matches);
}

// The analyser's own word scanner over the same lines: the same matches as BM_BareScan.
void BM_WordScanner(benchmark::State& state) {
    const QStringList& lines = BigText();
    // Next moves pos forward and fills start and length with the found word, until it returns
    // false at the line's end.
    const TDWordScanner scanner(false);
    qint64 matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const QString& line : lines) {
            qsizetype pos = 0;
            qsizetype start = 0;
            qsizetype length = 0;
            while (scanner.Next(line, pos, start, length))
                ++matches;
        }
        benchmark::DoNotOptimize(matches);
    }
    state.SetBytesProcessed(state.iterations() * Bytes(lines));
    state.counters["matches"] = double(matches);
}

// The classification of every word of the text with the context rules, the rules of one word
// sharing their prefix search per line (1) or each rule searching on its own (0).
void BM_ClassifyWords(benchmark::State& state) {
    LoadDictionariesOnce();
    const TDDictionarySet& dicts = GlobalDictionaries();
    const QStringList& lines = BigText();
    const TDRegex pattern(QString::fromUtf16(kWordPattern));
    TDClassifySettings settings;
    // The benchmark's argument picks the mode: 1 makes the rules of one word share their prefix
    // search, 0 lets each rule search alone.
    TDRuleMatchCache cache(state.range(0) != 0);
    TDYoSearchRec rec;
    TDClassification out;
    qint64 classified = 0;
    for (auto _ : state) {
        classified = 0;
        for (const QString& line : lines) {
            // Emptied for each line, since the shared search results belong to one line.
            cache.Clear();
            pattern.ForEachMatch(line, [&](qsizetype start, qsizetype length) {
                const QStringView word = QStringView(line).mid(start, length);
                rec.Prepare(word, word, dicts);
                // Words neither found nor special go to no rule, as in the analyser.
                if (!rec.IsFound() && !rec.IsSpecial())
                    return true;
                // The rest of the line before and after the word is the context the rules read.
                const TDTextSlice before(line, 0, start);
                const TDTextSlice after(line, start + length, line.size() - start - length);
                // The counter sums what ClassifyWord returns for each word.
                classified += ClassifyWord(rec, dicts, settings, before, after, out, &cache);
                return true;
            });
        }
        benchmark::DoNotOptimize(classified);
    }
    state.SetBytesProcessed(state.iterations() * Bytes(lines));
    state.counters["classified"] = double(classified);
}

} // namespace

// A whole automatic review through the session the window and tarv-cli share: the document loaded,
// analysed, every suggestion agreed with and the letters written.
void BM_SessionReview(benchmark::State& state) {
    LoadDictionariesOnce();
    // One copy of the corpus, not repeated to 20 MB.
    QFile f(qEnvironmentVariable("TARV_CORPUS", QStringLiteral(TARV_CORPUS)));
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    qint64 changed = 0;
    for (auto _ : state) {
        // A new source each pass, since the session takes it over by move.
        auto source = std::make_unique<TDFileSource>();
        source->Document().LoadBytes(bytes, ftTXT, QStringLiteral("novel.txt"));
        TDReviewSession session(std::move(source));
        session.Analyse(TDRunOptions(), false);
        session.AgreeWithSuggestions();
        // The count of the last pass is the one reported.
        changed = session.Replace().Changed;
        benchmark::DoNotOptimize(changed);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["changed"] = double(changed);
}

// A text file of 20 MB loaded from its bytes: the encoding scan, the decoding and the line split.
void BM_LoadText(benchmark::State& state) {
    QFile f(qEnvironmentVariable("TARV_CORPUS", QStringLiteral(TARV_CORPUS)));
    f.open(QIODevice::ReadOnly);
    const QByteArray one = f.readAll();
    QByteArray bytes;
    // The same repetition as BigText, but kept as bytes so the encoding scan, decoding and split
    // run inside the timed loop.
    while (bytes.size() < 20 * 1024 * 1024)
        bytes += one;
    qint64 lines = 0;
    for (auto _ : state) {
        TDDocument document;
        document.LoadBytes(bytes, ftTXT, QStringLiteral("novel.txt"));
        lines = document.CommonFile().Count();
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["lines"] = double(lines);
}

// MinTime(2): each runs for at least two seconds; the session and loading benchmarks use the
// library's default.
BENCHMARK(BM_FindAllWordsInText)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BareScan)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_WordScanner)->Unit(benchmark::kMillisecond)->MinTime(2);
// Two runs, reported as shared:0 and shared:1.
BENCHMARK(BM_ClassifyWords)->ArgName("shared")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SessionReview)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);

// The application object lets applicationDirPath find the dictionary folder; Initialize takes the
// benchmark flags off the command line.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
