// Office documents and e-books of about 1 MB of text (the novel's paragraphs, every ninth long word split
// over two runs by bold), each read, analysed, decided as "Согласиться с предложенным", its letters
// written and the package made anew: .docx, .odt, .epub, .fb2.zip, and the same text as .txt.
// Run: build/bin/tarv_packages_bench  (TARV_CORPUS=path overrides the text)

#include "core/contextentries.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "core/words2replace.h"
#include "documents/document.h"
#include "documents/documentsaving.h"
#include "documents/filereplacer.h"
#include "plaintext/plaintextanalyser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <zip.h>

namespace {

// The ampersand is replaced first; done later, it would also turn the "&" of the new "&lt;" and
// "&gt;" into "&amp;". Quotes are left alone, which suits element content, the only place the
// result is put here.
QString Escaped(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
    return out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

QStringList Paragraphs() {
    // The environment variable wins over the path compiled in; a file that cannot be opened ends
    // the program through qFatal.
    const QString corpus = qEnvironmentVariable("TARV_CORPUS", QStringLiteral(TARV_CORPUS));
    QFile f(corpus);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(corpus));
    // SkipEmptyParts drops blank lines, so each remaining line becomes one paragraph and no empty
    // paragraph is ever produced.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// A paragraph's text with every ninth long word split into two runs, the second one bold.
QString Runs(const QString& line, const QString& open, const QString& close, const QString& boldOpen,
             const QString& boldClose) {
    QString out;
    QString run;
    // n counts every word, short or long, so a short ninth word means no split until the
    // eighteenth word.
    int n = 0;
    for (const QString& w : line.split(QLatin1Char(' '))) {
        // Each word carries the space before it, except the very first word of the line.
        const QString piece = (run.isEmpty() && out.isEmpty() ? QString() : QStringLiteral(" ")) + w;
        // Worked case: with "колокол" as the ninth word, piece is " колокол" (8 units), cut is 4,
        // so " кол" closes the plain run and "окол" becomes the bold run. Length is counted in
        // UTF-16 units.
        if (++n % 9 == 0 && w.size() > 5) {
            const qsizetype cut = piece.size() / 2;
            out += open + Escaped(run + piece.left(cut)) + close + boldOpen + Escaped(piece.mid(cut)) +
                   boldClose;
            // After a split the next piece still starts with a space, because out is no longer
            // empty.
            run.clear();
        } else {
            run += piece;
        }
    }
    // The trailing run is always emitted, even when empty; with the .docx markers a line ending in
    // a split therefore gets an empty run.
    return out + open + Escaped(run) + close;
}

// zip_source_buffer is given freep 0, so libzip does not own the bytes; the arrays in entries must
// live until zip_close, where the archive is actually written. Return values are not checked.
void WriteZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
    int error = 0;
    // ZIP_TRUNCATE replaces any archive already at the path.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        zip_source_t* s =
            zip_source_buffer(zip, entries[i].second.constData(), zip_uint64_t(entries[i].second.size()), 0);
        const zip_int64_t index = zip_file_add(zip, entries[i].first.toUtf8().constData(), s, 0);
        // Entries are added in list order; "mimetype" is stored uncompressed, as ODF and EPUB
        // require of that entry, and every other entry is deflated.
        zip_set_file_compression(
            zip, zip_uint64_t(index),
            entries[i].first == QLatin1String("mimetype") ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    zip_close(zip);
}

// The files, written once.
const QString& Folder() {
    // The directory lives until the program exits, when QTemporaryDir removes it along with the
    // files.
    static QTemporaryDir dir;
    // The lambda initialises a function-local static, so all five files are built from one reading
    // of the corpus on the first call only.
    static const bool written = [] {
        const QStringList lines = Paragraphs();
        QString docx, odt, xhtml, fb2, txt;
        for (const QString& line : lines) {
            docx += QStringLiteral("<w:p>") +
                    Runs(line, QStringLiteral("<w:r><w:t xml:space=\"preserve\">"),
                         QStringLiteral("</w:t></w:r>"),
                         QStringLiteral("<w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">"),
                         QStringLiteral("</w:t></w:r>")) +
                    QStringLiteral("</w:p>\n");
            odt += QStringLiteral("<text:p>") +
                   Runs(line, QString(), QString(), QStringLiteral("<text:span text:style-name=\"B\">"),
                        QStringLiteral("</text:span>")) +
                   QStringLiteral("</text:p>\n");
            xhtml += QStringLiteral("<p>") +
                     Runs(line, QString(), QString(), QStringLiteral("<b>"), QStringLiteral("</b>")) +
                     QStringLiteral("</p>\n");
            // The .fb2 paragraphs get no bold runs: each line is escaped whole.
            fb2 += QStringLiteral("<p>") + Escaped(line) + QStringLiteral("</p>\n");
            txt += line + QLatin1Char('\n');
        }
        const QDir d(dir.path());
        WriteZip(
            d.filePath(QStringLiteral("книга.docx")),
            {{QStringLiteral("word/document.xml"),
              (QStringLiteral(
                   "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                   "<w:body>") +
               docx + QStringLiteral("</w:body></w:document>"))
                  .toUtf8()}});
        const QString content =
            QStringLiteral("<office:document-content "
                           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
                           "<office:body><office:text>") +
            odt + QStringLiteral("</office:text></office:body></office:document-content>");
        WriteZip(d.filePath(QStringLiteral("книга.odt")),
                 {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                  {QStringLiteral("content.xml"), content.toUtf8()}});
        // container.xml points at book.opf, whose manifest and spine list the single chapter
        // ch.xhtml.
        WriteZip(
            d.filePath(QStringLiteral("книга.epub")),
            {{QStringLiteral("mimetype"), "application/epub+zip"},
             {QStringLiteral("META-INF/container.xml"),
              "<container><rootfiles><rootfile full-path=\"book.opf\"/></rootfiles></container>"},
             {QStringLiteral("book.opf"),
              "<package><manifest><item id=\"c\" href=\"ch.xhtml\" media-type=\"application/xhtml+xml\"/>"
              "</manifest><spine><itemref idref=\"c\"/></spine></package>"},
             {QStringLiteral("ch.xhtml"),
              (QStringLiteral("<html xmlns=\"http://www.w3.org/1999/xhtml\"><body>") + xhtml +
               QStringLiteral("</body></html>"))
                  .toUtf8()}});
        WriteZip(d.filePath(QStringLiteral("книга.fb2.zip")),
                 {{QStringLiteral("книга.fb2"),
                   (QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook><body>\n") +
                    fb2 + QStringLiteral("</body></FictionBook>\n"))
                       .toUtf8()}});
        // The plain text is written as UTF-8 without a byte order mark.
        QFile t(d.filePath(QStringLiteral("книга.txt")));
        t.open(QIODevice::WriteOnly);
        t.write(txt.toUtf8());
        return true;
    }();
    Q_UNUSED(written);
    // The path is kept in a static so the returned reference stays valid after the call.
    static const QString path = dir.path();
    return path;
}

const TDDictionarySet& Dictionaries() {
    TDDictionarySet& d = GlobalDictionaries();
    // The global set is loaded only once; later calls return it as it is.
    if (!d.Loaded())
        d.LoadDictionaries(DictionaryFolder(QCoreApplication::applicationDirPath()), {}, nullptr);
    return d;
}

// What tarv-cli apply does, in the process: open, analyse, agree, replace, make the new file's bytes.
void BM_Apply(benchmark::State& state, const char* name) {
    // Dictionaries and files are prepared before the loop, so neither loading nor writing the five
    // files is timed.
    const TDDictionarySet& dicts = Dictionaries();
    const QString file = QDir(Folder()).filePath(QString::fromUtf8(name));
    int count = 0;
    int changed = 0;
    for (auto _ : state) {
        TDDocument doc;
        // A fresh document and fresh lists each iteration keep one pass's entries out of the next.
        doc.FileOpen(file);
        TDWords2Replace words, groups;
        TDContextEntries entries;
        FindAllWordsInText(doc.CommonFile().Lines(), words, groups, entries, false, 3, false, dicts);
        AgreeWithSuggestions(entries, 1);
        TDFileReplacer replacer;
        changed = replacer.Replace(doc, entries);
        // Only the size of the saved bytes is used: the new package is built in memory and nothing
        // is written to disk.
        benchmark::DoNotOptimize(
            DocumentBytes(doc, NewStyleSavePlan(doc.FileEncoding(), doc.FileEncoding(), 6)).size());
        // Both counters report the last iteration.
        count = entries.Count();
    }
    // The throughput uses the input file's size on disk, which for the zipped formats is the
    // compressed size.
    state.SetBytesProcessed(state.iterations() * QFileInfo(file).size());
    state.counters["entries"] = double(count);
    state.counters["changed"] = double(changed);
}
} // namespace

// BENCHMARK_CAPTURE passes the file name as the second argument of BM_Apply.
BENCHMARK_CAPTURE(BM_Apply, txt, "книга.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, docx, "книга.docx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, odt, "книга.odt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, epub, "книга.epub")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Apply, fb2zip, "книга.fb2.zip")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The application object must exist before the benchmarks run, since Dictionaries asks
    // QCoreApplication for the application directory.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
