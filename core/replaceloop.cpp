/*
 * Runs one replacement pass through the callbacks the caller sets. Each visible occurrence that
 * needs a change must know its place and pass Holds; then each of its ё-positions goes to Write,
 * and IsYoInDoc is updated. ReadYoInDoc uses the same Holds to read that state back without
 * writing.
 */
#include "core/replaceloop.h"

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"

namespace {
constexpr char16_t kYo = 0x0451, kYoCap = 0x0401, kE = 0x0435, kECap = 0x0415;
} // namespace

int TDReplaceLoop::Replace(const TDContextEntries& entries) {
    // The counters restart on each call, so they describe only the latest run.
    fSkipped = 0;
    fWithoutPlace = 0;
    fLettersWritten = 0;
    int changed = 0;
    const int total = entries.Count();
    for (int p = 0; p < total; ++p) {
        if (OnProgress)
            OnProgress(p, total);
        TDContextEntry* e = entries[p];
        if (!e->Visible() || !NeedsChange(*e))
            continue;
        if (KnowsPlace && !KnowsPlace(*e)) {
            ++fWithoutPlace;
            continue;
        }
        const bool toYo = !e->IsYoInDoc();
        // The document must still hold the word, in its context, where the analysis found it.
        if (!Holds(*e, toYo)) {
            ++fSkipped;
            continue;
        }
        const QString& pure = e->TextYoPure();
        for (qsizetype i = 0; i < pure.size(); ++i) {
            const char16_t want = pure[i].unicode();
            if (want != kYo && want != kYoCap)
                continue;
            // The written letter keeps the case of the stored "ё".
            const QChar letter = want == kYo ? QChar(toYo ? kYo : kE) : QChar(toYo ? kYoCap : kECap);
            Write(*e, i, letter);
            ++fLettersWritten;
        }
        // The document now holds "ё" exactly when the occurrence is checked.
        e->SetIsYoInDoc(e->CheckedState() == cbChecked);
        ++changed;
    }
    if (OnProgress)
        OnProgress(total, total);
    return changed;
}

int TDReplaceLoop::ReadYoInDoc(const TDContextEntries& entries) const {
    int misplaced = 0;
    for (TDContextEntry* e : entries) {
        if (!HasDocumentPlace(*e) || (KnowsPlace && !KnowsPlace(*e)))
            continue;
        // The word found with "е" where "ё" goes means the document lacks "ё"; found with "ё", it
        // has it; if neither, the flag stays and the occurrence is counted.
        if (Holds(*e, true))
            e->SetIsYoInDoc(false);
        else if (Holds(*e, false))
            e->SetIsYoInDoc(true);
        else
            ++misplaced;
    }
    return misplaced;
}
