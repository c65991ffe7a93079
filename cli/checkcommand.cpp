#include "cli/clicommon.h"
#include "cli/cliparser.h"
#include "cli/commands.h"
#include "review/filesource.h"
#include "review/reviewsession.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/error.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "documents/document.h"
#include "plaintext/plaintextanalyser.h"

#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <tuple>

int RunCheck(const QStringList& args) {
    TDCliParser parser(QStringLiteral("check"), kCliHelp);
    parser.AddRunOptions(true);
    parser.AddFlag({QStringLiteral("q"), QStringLiteral("quiet")});
    parser.AddValue({QStringLiteral("save-list")}, QStringLiteral("ФАЙЛ"));
    parser.AddValue({QStringLiteral("min-level")}, QStringLiteral("1|2"));
    parser.AddFlag({QStringLiteral("office")});
    if (!parser.Parse(args, QStringLiteral("Не указан файл")))
        return 0;
    const TDRunOptions options = parser.RunOptions();
    const bool quiet = parser.IsSet(QStringLiteral("quiet"));
    const QString listFile = parser.Value(QStringLiteral("save-list"));
    if (parser.IsSet(QStringLiteral("save-list")) && listFile.isEmpty())
        throw TDError(QStringLiteral("Не указано имя файла списка замен в --save-list"));
    if (parser.IsSet(QStringLiteral("min-level")) && listFile.isEmpty())
        throw TDError(QStringLiteral("--min-level действует в check только вместе с --save-list"));
    const int minLevel = parser.IntValue(QStringLiteral("min-level"), 1, 2, 1);
    if (!listFile.isEmpty())
        RefuseOutputOverInput(listFile, parser.File());

    QElapsedTimer timer;
    timer.start();
    LoadDictionariesFrom(parser.Value(QStringLiteral("dictionaries")));

    std::unique_ptr<TDDocumentSource> owned =
        LoadSource(parser.File(), parser.IsSet(QStringLiteral("office")));
    const TDDocumentSource& source = *owned;
    const qsizetype lineCount = owned->Document() ? owned->Document()->CommonFile().Count() : 0;
    TDReviewSession session(std::move(owned));
    const TDRunResult result = session.Analyse(options, false);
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
            out += QStringLiteral("%1  %2 → %3  %4  %5  …%6[%7]%8…\n")
                       .arg(where)
                       .arg(e->TextE(), e->TextYo(), QString::number(e->ReplaceLevel()),
                            e->RuleN() == kRuleNone ? QStringLiteral("-") : QString::number(e->RuleN()),
                            e->BeforeShort(), e->TextE(), e->AfterShort());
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
    PrintErr(QStringLiteral("Найдено вхождений: %1; словоформ: %2 (однозначных %3, неоднозначных %4); "
                            "строк: %5; %6 сек.")
                 .arg(entries.Count())
                 .arg(words.Count())
                 .arg(unique)
                 .arg(words.Count() - unique)
                 .arg(lineCount)
                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 2));
    if (!listFile.isEmpty())
        PrintErr(QStringLiteral("Список замен: %1").arg(QDir::toNativeSeparators(listFile)));
    return entries.Count() > 0 ? 1 : 0;
}
