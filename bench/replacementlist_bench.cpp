// A replacement list of 100,000 occurrences: written to bytes, and read back into a new review.

#include "bench/benchreview.h"
#include "documents/replacementlist.h"

#include <benchmark/benchmark.h>

namespace {

// The shared review's words are serialised afresh each iteration; the size of the last result
// feeds the MB counter.
void BM_ReplacementListWrite(benchmark::State& state) {
    BenchReview& r = BenchReview::Shared();
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray file = ReplacementListBytes(r.words);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["occurrences"] = double(r.entries.Count());
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_ReplacementListRead(benchmark::State& state) {
    BenchReview& r = BenchReview::Shared();
    // The bytes are produced once, outside the loop, so only reading is timed.
    const QByteArray file = ReplacementListBytes(r.words);
    for (auto _ : state) {
        // Fresh containers each iteration keep entries from piling up across reads.
        TDWords2Replace words;
        TDWords2Replace groups;
        TDContextEntries entries;
        ReadReplacementList(file, QStringLiteral("bench.wtr"), words, groups, entries);
        benchmark::DoNotOptimize(entries.Count());
    }
    state.counters["occurrences"] = double(r.entries.Count());
}

} // namespace

BENCHMARK(BM_ReplacementListWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplacementListRead)->Unit(benchmark::kMillisecond);
