// Word mode on LibreOffice Writer: the time to connect to a cold office (started for the connection,
// stopped after), opening the novel saved as a .docx (one paragraph per line of the corpus file), and
// the whole analysis run of Word mode over it (four wildcard passes, pages, lines and columns from
// Writer's layout, contexts by Word's sentences), then every suggestion agreed to and written into Writer
// by Word mode's replacement (each word looked up at its page, line and column and written there; only the
// letter changes). The same analysis and replacement on the simulated Word beside them. The walk, the
// analysis and the replacement through the office run twice: argument 0 call by call over the connection,
// 1 with the program's Basic module doing the bulk work inside the office (module_calls counts its calls).
// Run: build/bin/tarv_writer_bench  (TARV_CORPUS=path overrides the text)

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "core/words2replace.h"
#include "hosts/word/sim/wordsimulator.h"
#include "hosts/word/wordmode.h"
#include "hosts/word/wordvarapplication.h"
#include "hosts/writer/officeprocess.h"
#include "hosts/writer/writerdocument.h"
#include "hosts/writer/writeroffice.h"
#include "hosts/writer/writerscript.h"
#include "hosts/writer/writerword.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The options of a Word run measured here: words already written with «ё» are searched too.
TDRunOptions WordRunOptions() {
    TDRunOptions options;
    options.SearchWordsWithYo = true;
    return options;
}

// The office the benchmarks share; null until one of them needs it.
std::shared_ptr<TDWriterOffice>& SharedOffice() {
    static std::shared_ptr<TDWriterOffice> office;
    return office;
}

std::shared_ptr<TDWriterOffice>& Office() {
    std::shared_ptr<TDWriterOffice>& office = SharedOffice();
    if (!office) {
        TDWriterConnectOptions options;
        options.PipeName = TDOfficeProcess::UniquePipeName(QStringLiteral("tarv_bench"));
        options.AskRunningOffice = false;
        office = TDWriterOffice::Connect(options);
    }
    return office;
}

// The Word operations on the shared office; officeScript off, everything goes call by call.
std::shared_ptr<TDWriterWord> Word(bool officeScript = true) {
    TDWriterWordOptions options;
    options.OfficeScript = officeScript;
    options.FollowActiveDocument = false;
    options.Hidden = true;
    options.CloseOpened = true;
    return std::make_shared<TDWriterWord>(Office(), options);
}

// The novel as a .docx, made once by the office from the corpus text.
const QString& NovelDocx() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString corpus = qEnvironmentVariable("TARV_CORPUS", QStringLiteral(TARV_CORPUS));
        const QString txt = QDir(dir.path()).filePath(QStringLiteral("Повесть.txt"));
        QFile::copy(corpus, txt);
        const QString docx = QDir(dir.path()).filePath(QStringLiteral("Повесть.docx"));
        std::shared_ptr<TDWriterWord> word = Word();
        word->DocumentsOpen(txt);
        word->SaveCopyAs(docx);
        return docx;
    }();
    return path;
}

const TDDictionarySet& Dictionaries() {
    TDDictionarySet& d = GlobalDictionaries();
    if (!d.Loaded())
        d.LoadDictionaries(DictionaryFolder(QCoreApplication::applicationDirPath()), {}, nullptr);
    return d;
}

void BM_WriterColdConnect(benchmark::State& state) {
    for (auto _ : state) {
        TDWriterConnectOptions options;
        options.PipeName = TDOfficeProcess::UniquePipeName(QStringLiteral("tarv_bench_cold"));
        options.AskRunningOffice = false;
        std::shared_ptr<TDWriterOffice> office = TDWriterOffice::Connect(options);
        benchmark::DoNotOptimize(office->Desktop().is());
        state.PauseTiming();
        office.reset(); // stopping is not part of connecting
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriterColdConnect)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_WriterOpenNovel(benchmark::State& state) {
    const QString path = NovelDocx();
    for (auto _ : state) {
        std::shared_ptr<TDWriterWord> word = Word();
        word->DocumentsOpen(path);
        state.counters["paragraphs"] = word->ActiveDocumentParagraphsCount();
        state.counters["pages"] = word->SelectionInformation(wdNumberOfPagesInDocument);
        state.PauseTiming();
        word.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriterOpenNovel)->Unit(benchmark::kMillisecond)->Iterations(2);

// Pages and lines of the whole novel from Writer's layout, walked once.
void BM_WriterWalkNovelLines(benchmark::State& state) {
    const QString path = NovelDocx();
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<TDWriterWord> word = Word(state.range(0) != 0);
        word->DocumentsOpen(path);
        TDWriterDocument* doc = word->ActiveDocument();
        const qsizetype last = doc->Story().Text().size() - 1;
        state.ResumeTiming();
        state.counters["page_of_end"] = doc->PageOf(last);
        state.PauseTiming();
        word.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriterWalkNovelLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriterAnalyseNovel(benchmark::State& state) {
    const QString path = NovelDocx();
    const TDDictionarySet& dicts = Dictionaries();
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<TDWriterWord> word = Word(state.range(0) != 0);
        word->DocumentsOpen(path);
        TDWordVarApplication app([word]() -> std::shared_ptr<TDWordOperations> { return word; });
        app.Connect();
        app.SetDictionaries(&dicts);
        TDWords2Replace words;
        TDWords2Replace groups;
        TDContextEntries entries;
        const int calls = Office()->Script()->Runs();
        state.ResumeTiming();
        const TDWordRunResult r = RunWordAnalysis(app, words, &groups, entries, WordRunOptions());
        state.PauseTiming();
        if (r.Failed)
            state.SkipWithError(r.Error.toStdString().c_str());
        state.counters["occurrences"] = r.EntriesAdded;
        state.counters["pages"] = r.PagesTotal;
        state.counters["mirror_reads"] = word->ActiveDocument()->Reads();
        state.counters["module_calls"] = Office()->Script()->Runs() - calls;
        entries.Clear();
        groups.Clear();
        words.Clear();
        word.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriterAnalyseNovel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriterReplaceNovel(benchmark::State& state) {
    const QString path = NovelDocx();
    const TDDictionarySet& dicts = Dictionaries();
    for (auto _ : state) {
        state.PauseTiming();
        std::shared_ptr<TDWriterWord> word = Word(state.range(0) != 0);
        word->DocumentsOpen(path);
        TDWordVarApplication app([word]() -> std::shared_ptr<TDWordOperations> { return word; });
        app.Connect();
        app.SetDictionaries(&dicts);
        TDWords2Replace words;
        TDWords2Replace groups;
        TDContextEntries entries;
        RunWordAnalysis(app, words, &groups, entries, WordRunOptions());
        int toChange = 0;
        for (TDContextEntry* e : entries) {
            if (const auto decision = SuggestedDecision(e->ReplaceLevel()))
                e->SetCheckedState(*decision);
            toChange += NeedsChange(*e) ? 1 : 0;
        }
        const int calls = Office()->Script()->Runs();
        state.ResumeTiming();
        const TDWordReplaceResult r = ReplaceInWord(app, entries);
        state.PauseTiming();
        state.counters["to_change"] = toChange;
        state.counters["changed"] = r.Changed;
        state.counters["skipped"] = r.Skipped;
        state.counters["module_calls"] = Office()->Script()->Runs() - calls;
        entries.Clear();
        groups.Clear();
        words.Clear();
        word.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WriterReplaceNovel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same analysis and replacement on the simulated Word, for comparison: what Writer adds. Argument 0
// reads the novel as the corpus has it (a paragraph per line), 1 as the window opens a text (paragraphs
// split at blank lines: the novel is one paragraph whose lines end with manual line breaks).
struct SimulatorRun {
    std::shared_ptr<TDWordSimulator> Word = std::make_shared<TDWordSimulator>();
    TDWordVarApplication App{[w = Word]() -> std::shared_ptr<TDWordOperations> {
        return w;
    }};
    TDWords2Replace Words;
    TDWords2Replace Groups;
    TDContextEntries Entries;

    explicit SimulatorRun(bool paragraphPerLine) {
        const QString corpus = qEnvironmentVariable("TARV_CORPUS", QStringLiteral(TARV_CORPUS));
        Word->AddDocument(TDWordSimDocument::Load(corpus, paragraphPerLine));
        App.Connect();
        App.SetDictionaries(&Dictionaries());
    }
    ~SimulatorRun() {
        Entries.Clear();
        Groups.Clear();
        Words.Clear();
    }
    TDWordRunResult Analyse() { return RunWordAnalysis(App, Words, &Groups, Entries, WordRunOptions()); }
};

void BM_SimulatorAnalyseNovel(benchmark::State& state) {
    Dictionaries();
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<SimulatorRun>(state.range(0) == 0);
        state.ResumeTiming();
        const TDWordRunResult r = run->Analyse();
        state.PauseTiming();
        state.counters["occurrences"] = r.EntriesAdded;
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SimulatorAnalyseNovel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SimulatorReplaceNovel(benchmark::State& state) {
    Dictionaries();
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<SimulatorRun>(state.range(0) == 0);
        const TDWordRunResult analysed = run->Analyse();
        for (TDContextEntry* e : run->Entries) {
            if (const auto decision = SuggestedDecision(e->ReplaceLevel()))
                e->SetCheckedState(*decision);
        }
        state.ResumeTiming();
        const TDWordReplaceResult r = ReplaceInWord(run->App, run->Entries);
        state.PauseTiming();
        state.counters["occurrences"] = analysed.EntriesAdded;
        state.counters["changed"] = r.Changed;
        state.counters["skipped"] = r.Skipped;
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SimulatorReplaceNovel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SharedOffice().reset();
    return 0;
}
