/*
 * Implements the check command: it parses options, loads the dictionaries, then analyses one file
 * directly or several through RunFiles. CheckFile loads a source, runs a review session,
 * optionally saves the agreed replacements as a list, and writes each occurrence in document order
 * to standard output and a summary line to standard error. Its result, 1 when occurrences were
 * found and 0 otherwise, becomes the exit code; errors leave as TDError.
 */
#include "cli/batchrun.h"
#include "cli/clicommon.h"
#include "cli/cliparser.h"
#include "cli/commands.h"
#include "review/filedetails.h"
#include "review/reviewsession.h"
#include "review/sourcefactory.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/error.h"
#include "core/word2replace.h"
#include "core/words2replace.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace {

// What check does with each file.
struct CheckSettings {
    TDRunOptions Options;
    bool Quiet = false;
    bool ThroughOffice = false;
    QString ListFile;
    int MinLevel = 1;
};

// Checks one file: its occurrences to standard output, the summary to standard error; timer counts
// the seconds the summary shows. Returns 1 when occurrences were found, else 0; throws TDError.
int CheckFile(const QString& file, const CheckSettings& settings, const QElapsedTimer& timer) {
    const TDRunOptions& options = settings.Options;
    const bool quiet = settings.Quiet;
    const QString& listFile = settings.ListFile;
    const int minLevel = settings.MinLevel;
    std::unique_ptr<TDDocumentSource> owned = LoadSource(file, settings.ThroughOffice);
    // This reference is taken before the move below, which leaves owned empty.
    const TDDocumentSource& source = *owned;
    const bool hasLines = source.FileDetails() != nullptr;
    const qsizetype lineCount = hasLines ? source.FileDetails()->Lines().size() : 0;
    TDReviewSession session(std::move(owned));
    // A host document counts its paragraphs while it is analysed.
    qint64 paragraphCount = -1;
    // paragraphCount stays -1 unless RunDocumentCounts is emitted, so -1 marks that no count
    // arrived.
    QObject::connect(&session, &TDReviewSession::RunDocumentCounts,
                     [&paragraphCount](qint64, qint64 paragraphs) { paragraphCount = paragraphs; });
    const TDRunResult result = session.Analyse(options, false);
    // A failed analysis becomes a TDError, which RunFiles reports as this file's error with a code
    // of 2.
    if (result.Failed)
        throw TDError(result.Error);
    const TDWords2Replace& words = session.Words2Replace();
    const TDContextEntries& entries = session.Entries();
    if (!listFile.isEmpty()) {
        // The decisions apply would make, kept for a look in the window or for apply --list.
        session.AgreeWithSuggestions(minLevel);
        session.SaveList(listFile);
    }

    int unique = 0;
    if (!quiet) {
        // In document order: by line and position, or by story, paragraph and character.
        auto key = [&source](const TDContextEntry* e) {
            const TDOccurrencePlace place = source.PlaceOf(*e);
            if (const auto* s = std::get_if<TDStoryPlace>(&place))
                return std::tuple(s->Story, s->Paragraph, s->Character);
            if (const auto* p = std::get_if<TDPagePlace>(&place))
                return std::tuple(p->Page - 1, p->Line, p->Column);
            return std::tuple(0, e->Line(), e->ChID());
        };
        QList<TDContextEntry*> ordered(entries.begin(), entries.end());
        std::stable_sort(
            ordered.begin(), ordered.end(),
            [&key](const TDContextEntry* a, const TDContextEntry* b) { return key(a) < key(b); });
        QString out;
        for (const TDContextEntry* e : ordered) {
            const auto [story, line, position] = key(e);
            // Stories and pages: "story.paragraph:character", "page.line:column"; lines: "line:position".
            const TDOccurrencePlace place = source.PlaceOf(*e);
            // A paragraph of an office document or e-book: "part:paragraph:position".
            const auto* part = std::get_if<TDPartPlace>(&place);
            const QString where =
                part ? QStringLiteral("%1:%2:%3").arg(part->Part).arg(part->Paragraph).arg(part->Position)
                : std::holds_alternative<TDStoryPlace>(place) || std::holds_alternative<TDPagePlace>(place)
                    ? QStringLiteral("%1.%2:%3").arg(story + 1).arg(line).arg(position)
                    : QStringLiteral("%1:%2").arg(line + 1).arg(position);
            // Each row holds the place, the word as written and with ё, the replace level, then
            // the rule number, an agreement mark or a dash, and the word in brackets between its
            // short contexts.
            out += QStringLiteral("%1  %2 → %3  %4  %5  …%6[%7]%8…\n")
                       .arg(where)
                       .arg(e->TextE(), e->TextYo(), QString::number(e->ReplaceLevel()),
                            e->RuleN() != kRuleNone     ? QString::number(e->RuleN())
                            : !e->Agreement().isEmpty() ? QStringLiteral("согл.")
                                                        : QStringLiteral("-"),
                            e->BeforeShort(), e->TextE(), e->AfterShort());
            // Above 65536 characters the text built so far is written out, keeping the string
            // small for long documents; in a batch run WriteOut appends it to the collected output
            // instead.
            if (out.size() > (1 << 16)) {
                WriteOut(out.toUtf8());
                out.clear();
            }
        }
        WriteOut(out.toUtf8());
    }
    for (const TDWord2Replace* w : words) {
        if (w->Uniqueness())
            ++unique;
    }
    // Lines of a file, paragraphs of a host document; nothing when the source counts neither.
    const QString extent = hasLines              ? QStringLiteral("строк: %1; ").arg(lineCount)
                           : paragraphCount >= 0 ? QStringLiteral("абзацев: %1; ").arg(paragraphCount)
                                                 : QString();
    PrintErr(QStringLiteral("Найдено вхождений: %1; словоформ: %2 (однозначных %3, неоднозначных %4); "
                            "%5%6 сек.")
                 .arg(entries.Count())
                 .arg(words.Count())
                 .arg(unique)
                 .arg(words.Count() - unique)
                 .arg(extent)
                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 2));
    if (!listFile.isEmpty())
        PrintErr(QStringLiteral("Список замен: %1").arg(QDir::toNativeSeparators(listFile)));
    // 1 is not an error. RunFiles counts only codes above 1 as failures, so found occurrences
    // still print normally and make the worst code 1.
    return entries.Count() > 0 ? 1 : 0;
}

} // namespace

int RunCheck(const QStringList& args) {
    TDCliParser parser(QStringLiteral("check"), kCliHelp);
    parser.AddRunOptions(true);
    parser.AddFlag({QStringLiteral("q"), QStringLiteral("quiet")});
    parser.AddValue({QStringLiteral("save-list")}, QStringLiteral("ФАЙЛ"));
    parser.AddValue({QStringLiteral("min-level")}, QStringLiteral("1|2"));
    parser.AddFlag({QStringLiteral("office")});
    // false means --help was printed; the command then ends with 0.
    if (!parser.Parse(args, QStringLiteral("Не указан файл"), true))
        return 0;
    CheckSettings settings;
    settings.Options = parser.RunOptions();
    settings.Quiet = parser.IsSet(QStringLiteral("quiet"));
    settings.ThroughOffice = parser.IsSet(QStringLiteral("office"));
    settings.ListFile = parser.Value(QStringLiteral("save-list"));
    const QStringList& files = parser.Files();
    // A list file and standard input each require a single file; these refusals come before the
    // list name and level are validated.
    if (parser.IsSet(QStringLiteral("save-list")))
        parser.RefuseWithSeveralFiles(QStringLiteral("--save-list"));
    if (files.contains(QStringLiteral("-")))
        parser.RefuseWithSeveralFiles(QStringLiteral("Стандартный ввод «-»"));
    if (parser.IsSet(QStringLiteral("save-list")) && settings.ListFile.isEmpty())
        throw TDError(QStringLiteral("Не указано имя файла списка замен в --save-list"));
    if (parser.IsSet(QStringLiteral("min-level")) && settings.ListFile.isEmpty())
        throw TDError(QStringLiteral("--min-level действует в check только вместе с --save-list"));
    settings.MinLevel = parser.IntValue(QStringLiteral("min-level"), 1, 2, 1);
    if (!settings.ListFile.isEmpty())
        RefuseOutputOverInput(settings.ListFile, parser.File());
    const int jobs = parser.Jobs();

    // The timer starts before the dictionaries load, so a single file's summary time includes
    // loading; in a batch each file gets its own timer, which excludes it.
    QElapsedTimer timer;
    timer.start();
    LoadDictionariesFrom(parser.Value(QStringLiteral("dictionaries")));
    // A single file bypasses RunFiles: its output is not collected, there is no heading, and a
    // TDError goes straight to the caller.
    if (files.size() == 1)
        return CheckFile(files.first(), settings, timer);
    return RunFiles(
        files, jobs, [&settings](const QString& file) { return OpensInOffice(file, settings.ThroughOffice); },
        [&settings, &files](qsizetype i) {
            QElapsedTimer own;
            own.start();
            return CheckFile(files[i], settings, own);
        },
        !settings.Quiet);
}
