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

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int RunCheck(const QStringList& args) {
    TDCliParser parser(QStringLiteral("check"), kCliHelp);
    parser.AddRunOptions(true);
    parser.AddFlag({QStringLiteral("q"), QStringLiteral("quiet")});
    if (!parser.Parse(args, QStringLiteral("Не указан файл")))
        return 0;
    const TDRunOptions options = parser.RunOptions();
    const bool quiet = parser.IsSet(QStringLiteral("quiet"));

    QElapsedTimer timer;
    timer.start();
    LoadDictionariesFrom(parser.Value(QStringLiteral("dictionaries")));

    auto owned = std::make_unique<TDFileSource>();
    TDDocument& document = *owned->Document();
    LoadDocument(parser.File(), document);
    const QStringList& lines = document.CommonFile().Lines();
    TDReviewSession session(std::move(owned));
    const TDRunResult result = session.Analyse(options, false);
    if (result.Failed)
        throw TDError(result.Error);
    const TDWords2Replace& words = session.Words2Replace();
    const TDContextEntries& entries = session.Entries();

    int unique = 0;
    if (!quiet) {
        QList<TDContextEntry*> ordered(entries.begin(), entries.end());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const TDContextEntry* a, const TDContextEntry* b) {
                             return a->Line() != b->Line() ? a->Line() < b->Line() : a->ChID() < b->ChID();
                         });
        QString out;
        for (const TDContextEntry* e : ordered) {
            out += QStringLiteral("%1:%2  %3 → %4  %5  %6  …%7[%8]%9…\n")
                       .arg(e->Line() + 1)
                       .arg(e->ChID())
                       .arg(e->TextE(), e->TextYo(), QString::number(e->ReplaceLevel()),
                            e->RuleN() == kRuleNone ? QStringLiteral("-") : QString::number(e->RuleN()),
                            e->BeforeShort(), e->TextE(), e->AfterShort());
            if (out.size() > (1 << 16)) {
                const QByteArray b = out.toUtf8();
                std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
                out.clear();
            }
        }
        const QByteArray b = out.toUtf8();
        std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
        std::fflush(stdout);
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
                 .arg(lines.size())
                 .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 2));
    return entries.Count() > 0 ? 1 : 0;
}
