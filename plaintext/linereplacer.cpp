#include "plaintext/linereplacer.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/occurrencecheck.h"

#include <utility>

namespace {
constexpr char16_t kYo = 0x0451, kYoCap = 0x0401, kE = 0x0435, kECap = 0x0415;
} // namespace

int TDLineReplacer::ReadYoInDoc(const QStringList& lines, const TDContextEntries& entries) {
    int misplaced = 0;
    for (TDContextEntry* e : entries) {
        if (!HasDocumentPlace(*e))
            continue;
        const qsizetype start = qsizetype(e->ChID()) - 1;
        const bool inRange = e->Line() >= 0 && e->Line() < lines.size();
        if (inRange && HoldsOccurrenceAt(lines[e->Line()], start, *e, true))
            e->SetIsYoInDoc(false);
        else if (inRange && HoldsOccurrenceAt(lines[e->Line()], start, *e, false))
            e->SetIsYoInDoc(true);
        else
            ++misplaced;
    }
    return misplaced;
}

int TDLineReplacer::Replace(QStringList& lines, const TDContextEntries& entries) {
    return Replace(std::as_const(lines), entries,
                   [&lines](int line, qsizetype pos, QChar letter) { lines[line][pos] = letter; });
}

int TDLineReplacer::Replace(const QStringList& lines, const TDContextEntries& entries,
                            const TDLetterWriter& write) {
    fSkipped = 0;
    int changed = 0;
    const int total = entries.Count();
    for (int p = 0; p < total; ++p) {
        if (OnProgress)
            OnProgress(p, total);
        TDContextEntry* e = entries[p];
        if (!e->Visible() || !NeedsChange(*e))
            continue;
        const QString& pure = e->TextYoPure();
        const bool toYo = !e->IsYoInDoc();
        if (e->Line() < 0 || e->Line() >= lines.size()) {
            ++fSkipped;
            continue;
        }
        const qsizetype start = qsizetype(e->ChID()) - 1;
        // The document must still hold the word, in its context, where the analysis found it.
        if (!HoldsOccurrenceAt(lines.at(e->Line()), start, *e, toYo)) {
            ++fSkipped;
            continue;
        }
        for (qsizetype i = 0; i < pure.size(); ++i) {
            const char16_t want = pure[i].unicode();
            if (want != kYo && want != kYoCap)
                continue;
            const QChar letter = want == kYo ? QChar(toYo ? kYo : kE) : QChar(toYo ? kYoCap : kECap);
            write(e->Line(), start + i, letter);
            if (OnLetter)
                OnLetter(*e, e->Line(), start + i, letter);
        }
        e->SetIsYoInDoc(e->CheckedState() == cbChecked);
        ++changed;
    }
    if (OnProgress)
        OnProgress(total, total);
    return changed;
}
