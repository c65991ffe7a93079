// An InCopy document of one 2 MB story (the novel's paragraphs repeated, every fifth word split over
// two character style ranges): reading the ICML file, the analysis of all its paragraphs, and the
// whole of a review without a person: read, analyse, agree with the suggestions, write the letters
// through the story's characters and save the new file.
// Run: build/bin/tarv_hosts_bench  (TARV_CORPUS=path overrides the text)

#include "core/contextentries.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "core/words2replace.h"
#include "hosts/idml/storyfilehost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Escapes text for an XML element's content. The ampersand goes first so the ampersands of the
// entities added after it are not escaped again: "a<b&c" becomes "a&lt;b&amp;c".
QString Escaped(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

// The ICML file, written once; its story text is at least 2 MB in UTF-8.
const QString& IcmlFile() {
    // Static so the folder and the file in it last until the process ends, when the folder is
    // removed.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString corpus = qEnvironmentVariable("TARV_CORPUS", QStringLiteral(TARV_CORPUS));
        QFile f(corpus);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(corpus));
        // Empty lines are dropped; each remaining line becomes one paragraph.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QString story;
        qint64 textBytes = 0;
        int word = 0;
        // Lines are taken in turn, from the start again after the last, until the text counted
        // with a break per line reaches 2 MB.
        for (int i = 0; textBytes < 2 * 1024 * 1024; ++i) {
            const QString& line = lines[i % lines.size()];
            textBytes += line.toUtf8().size() + 1;
            story += QStringLiteral("<ParagraphStyleRange AppliedParagraphStyle=\"ParagraphStyle/Body\">\n");
            QString run;
            // run gathers the text of the current plain range; each word after the first is
            // preceded by a space.
            for (const QString& w : line.split(QLatin1Char(' '))) {
                const QString piece = (run.isEmpty() ? QString() : QStringLiteral(" ")) + w;
                // The counter runs over the whole story, so a fifth word of three letters or fewer
                // stays whole and the next split waits for the next multiple of five. A split
                // piece " слово" (6 characters) is cut at 3: " сл" ends the plain range, "ово"
                // goes into an italic one.
                if (++word % 5 == 0 && w.size() > 3) {
                    const qsizetype cut = piece.size() / 2;
                    story += QStringLiteral("<CharacterStyleRange><Content>%1</Content></CharacterStyleRange>"
                                            "<CharacterStyleRange FontStyle=\"Italic\"><Content>%2</Content>"
                                            "</CharacterStyleRange>")
                                 .arg(Escaped(run + piece.left(cut)), Escaped(piece.mid(cut)));
                    run = QStringLiteral(" ");
                } else {
                    run += piece;
                }
            }
            // Whatever run holds closes the paragraph in a plain range; a <Br /> follows every
            // paragraph.
            story += QStringLiteral("<CharacterStyleRange><Content>%1</Content></CharacterStyleRange>\n"
                                    "</ParagraphStyleRange><Br />\n")
                         .arg(Escaped(run));
        }
        const QString file = QDir(dir.path()).filePath(QStringLiteral("Книга.icml"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        // The story goes into the InCopy interchange header as its one Story element.
        out.write((QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                  "<?aid SnippetType=\"InCopyInterchange\"?>\n<Document DOMVersion=\"8.0\">\n"
                                  "<Story Self=\"s\">\n") +
                   story + QStringLiteral("</Story>\n</Document>\n"))
                      .toUtf8());
        return file;
    }();
    return path;
}

// Loads the global set once and returns it, for every host made below.
const TDDictionarySet& Dictionaries() {
    TDDictionarySet& d = GlobalDictionaries();
    if (!d.Loaded())
        d.LoadDictionaries(DictionaryFolder(QCoreApplication::applicationDirPath()), {}, nullptr);
    return d;
}

// The rate counts the whole ICML file, markup included, not only the story's text.
void Report(benchmark::State& state, int entries) {
    state.SetBytesProcessed(state.iterations() * QFileInfo(IcmlFile()).size());
    state.counters["entries"] = double(entries);
}

void BM_IcmlOpen(benchmark::State& state) {
    const TDDictionarySet& dicts = Dictionaries();
    for (auto _ : state) {
        // A new host each pass, so every Open starts from nothing.
        TDStoryFileHost host(dicts);
        host.Open(IcmlFile());
        benchmark::DoNotOptimize(host.File()->Stories().size());
    }
    Report(state, 0);
}

void BM_IcmlOpenAndAnalyse(benchmark::State& state) {
    const TDDictionarySet& dicts = Dictionaries();
    int count = 0;
    for (auto _ : state) {
        TDStoryFileHost host(dicts);
        host.Open(IcmlFile());
        TDWords2Replace words, groups;
        TDContextEntries entries;
        host.Analyse(words, groups, entries, true, 3, false);
        count = entries.Count();
    }
    Report(state, count);
}

void BM_IcmlReviewAndSave(benchmark::State& state) {
    const TDDictionarySet& dicts = Dictionaries();
    // The new file sits beside the ICML file and is written over in each pass.
    const QString saved = QFileInfo(IcmlFile()).dir().filePath(QStringLiteral("Книга (ё).icml"));
    int count = 0;
    int changed = 0;
    for (auto _ : state) {
        TDStoryFileHost host(dicts);
        host.Open(IcmlFile());
        TDWords2Replace words, groups;
        TDContextEntries entries;
        host.Analyse(words, groups, entries, true, 3, false);
        // Every suggestion is taken before the letters are written, so Changed counts all of them
        // that the story could take.
        AgreeWithSuggestions(entries);
        changed = host.WriteLetters(entries).Changed;
        host.SaveAs(saved);
        count = entries.Count();
    }
    Report(state, count);
    state.counters["changed"] = double(changed);
}

} // namespace

BENCHMARK(BM_IcmlOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcmlOpenAndAnalyse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcmlReviewAndSave)->Unit(benchmark::kMillisecond);

// The application object lets applicationDirPath find the dictionary folder.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
