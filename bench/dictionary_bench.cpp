// The word dictionaries at start: read from their image against read from the text files, the parts
// of an image start (the checksum of the text files, opening and checking the image), and lookups in
// both; the morphological image's opening and lookups. Run:
// build/bin/tarv_bench --benchmark_filter="Dictionar|Morph"

#include "core/dictionaryimage.h"
#include "core/dictionaryset.h"
#include "core/dictionarysources.h"
#include "core/morphimage.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>

namespace {

QString Folder() {
    return DictionaryFolder(QCoreApplication::applicationDirPath());
}

// What a program does at start for the word dictionaries and rules, from the image the build made.
void BM_DictionariesFromImage(benchmark::State& state) {
    for (auto _ : state) {
        TDDictionarySet set;
        set.LoadDictionaries(Folder(), {}, nullptr);
        if (set.ImageFile().isEmpty())
            state.SkipWithError("the dictionary image was not used");
        benchmark::DoNotOptimize(set.Dictionary.EWords().Count());
    }
}
BENCHMARK(BM_DictionariesFromImage)->Unit(benchmark::kMillisecond);

// The three word files read as text (the fallback, and what every start did before the image).
void BM_DictionariesFromText(benchmark::State& state) {
    const QDir dir(Folder());
    for (auto _ : state) {
        TDDictionarySet set;
        set.Morphology.LoadFromFile(dir.filePath(QString::fromUtf8(kMorphologyFileName)));
        set.Dictionary.LoadFromFile(dir.filePath(QString::fromUtf8(kUnambiguousFileName)));
        set.Duals.LoadFromFile(dir.filePath(QString::fromUtf8(kAmbiguousFileName)), false);
        benchmark::DoNotOptimize(set.Dictionary.EWords().Count());
    }
}
BENCHMARK(BM_DictionariesFromText)->Unit(benchmark::kMillisecond);

// The checksum of the text files an image is checked against (9.5 MB at every start).
void BM_DictionarySourcesChecksum(benchmark::State& state) {
    qint64 bytes = 0;
    const QDir dir(Folder());
    for (const char* name : {kMorphologyFileName, kUnambiguousFileName, kAmbiguousFileName})
        bytes += QFileInfo(dir.filePath(QString::fromUtf8(name))).size();
    for (auto _ : state)
        benchmark::DoNotOptimize(TDDictionarySources::Read(Folder()).Hash);
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_DictionarySourcesChecksum)->Unit(benchmark::kMillisecond);

// Opening the image: header, sections and the checksum of its body.
void BM_DictionaryImageOpen(benchmark::State& state) {
    const quint64 sources = TDDictionarySources::Read(Folder()).Hash;
    const QString path = QDir(Folder()).filePath(QString::fromUtf8(kImageFileName));
    for (auto _ : state) {
        TDDictionaryImage::Status status;
        const auto image = TDDictionaryImage::Open(path, sources, &status);
        if (!image)
            state.SkipWithError("the dictionary image cannot be opened");
        benchmark::DoNotOptimize(image.get());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_DictionaryImageOpen)->Unit(benchmark::kMillisecond);

// Opening the morphological image: header, sections and the checksum of its body.
void BM_MorphImageOpen(benchmark::State& state) {
    const QString path = QDir(Folder()).filePath(QString::fromUtf8(kMorphImageFileName));
    for (auto _ : state) {
        TDMorphImage::Status status;
        const auto image = TDMorphImage::Open(path, &status);
        if (!image)
            state.SkipWithError("the morphological image cannot be opened");
        benchmark::DoNotOptimize(image.get());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_MorphImageOpen)->Unit(benchmark::kMillisecond);

// Lookups of the readings of common words, «е» standing for «ё» as well.
void BM_MorphImageLookups(benchmark::State& state) {
    const QString path = QDir(Folder()).filePath(QString::fromUtf8(kMorphImageFileName));
    TDMorphImage::Status status;
    const auto image = TDMorphImage::Open(path, &status);
    if (!image) {
        state.SkipWithError("the morphological image cannot be opened");
        return;
    }
    const QStringList words = QStringLiteral("все было время пришли дети черт о небе сделал мы знаем "
                                             "подменю загруженные перед затаенное острие")
                                  .split(QLatin1Char(' '));
    for (auto _ : state) {
        for (const QString& w : words) {
            TDMorphParses parses;
            image->Lookup(w, parses, true);
            benchmark::DoNotOptimize(parses.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * words.size());
}
BENCHMARK(BM_MorphImageLookups);

// Lookups of every morphology form (found) and of each with a letter added (not found), as the
// analyser looks up words: lower-case keys in the unambiguous and the ambiguous words.
void Lookups(benchmark::State& state, const TDDictionarySet& set) {
    QStringList keys;
    for (int i = 0; i < set.Morphology.YoWords().Count(); ++i) {
        const QString w = set.Morphology.YoWords()[i].toLower().replace(QChar(0x0451), QChar(0x0435));
        keys << w << w + QChar(0x044A);
    }
    for (auto _ : state) {
        int found = 0;
        for (const QString& k : keys)
            found += set.Dictionary.EWords().IndexOfLower(k) >= 0 ||
                     set.Duals.UniqueDualEWords().IndexOfLower(k) >= 0;
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * keys.size());
}

void BM_DictionaryLookupsInImage(benchmark::State& state) {
    TDDictionarySet set;
    set.LoadDictionaries(Folder(), {}, nullptr);
    Lookups(state, set);
}
BENCHMARK(BM_DictionaryLookupsInImage)->Unit(benchmark::kMillisecond);

void BM_DictionaryLookupsInText(benchmark::State& state) {
    const QDir dir(Folder());
    TDDictionarySet set;
    set.Morphology.LoadFromFile(dir.filePath(QString::fromUtf8(kMorphologyFileName)));
    set.Dictionary.LoadFromFile(dir.filePath(QString::fromUtf8(kUnambiguousFileName)));
    set.Duals.LoadFromFile(dir.filePath(QString::fromUtf8(kAmbiguousFileName)), false);
    Lookups(state, set);
}
BENCHMARK(BM_DictionaryLookupsInText)->Unit(benchmark::kMillisecond);

} // namespace
