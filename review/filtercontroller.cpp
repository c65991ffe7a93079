/*
 * Keeps the filter as two masks and a free text, and writes visibility into the word list only
 * when Apply runs. Flip, Reset and SetCustom change just the masks and the text, so Apply or
 * ShowAll must follow them to update the model.
 */
#include "review/filtercontroller.h"

#include "core/contextentry.h"
#include "core/word2replace.h"
#include "core/words2replace.h"

void TDFilterController::SetCustom(bool on, const QString& text) {
    fCustomOn = on;
    fCustomText = text;
}

void TDFilterController::Flip(TDFilterBit bit) {
    // XOR toggles the bit; a word-kind bit is kept equal in both masks so the word test and the
    // occurrence test agree.
    fEntryFilter ^= bit;
    if (kFilterWordKinds.testFlag(bit))
        fWordFilter ^= bit;
}

void TDFilterController::Reset() {
    fWordFilter = kFilterWordKinds;
    fEntryFilter = kFilterAll;
    fCustomOn = false;
}

int TDFilterController::Apply(TDWords2Replace& list) const {
    int visible = 0;
    QString full; // reused for the free-text test
    for (TDWord2Replace* w : list) {
        const TDFilterBits wordValue = TDFilterBits::fromInt(w->GetFilterValue());
        // An item passes only when every bit of its value is among the shown bits: value 0b0110
        // passes mask 0b0111 but fails mask 0b0101.
        const bool wordVisible = (fWordFilter & wordValue) == wordValue;
        w->SetVisible(wordVisible);
        int count = w->ContextEntries().Count();
        bool allHidden = true;
        for (TDContextEntry* e : w->ContextEntries()) {
            const TDFilterBits value = TDFilterBits::fromInt(e->GetFilterValue());
            bool pass = (fEntryFilter & value) == value;
            if (pass && fCustomOn) {
                full.clear();
                full.append(e->BeforeSlice().View());
                full.append(e->TextE());
                full.append(e->AfterSlice().View());
                // Looks for the text in the context before, the occurrence's text and the context
                // after, joined; full is cleared and reused rather than built anew for each
                // occurrence.
                pass = full.contains(fCustomText, Qt::CaseSensitive);
            }
            e->SetVisible(pass);
            if (pass)
                allHidden = false;
            else
                --count;
        }
        w->SetVisibleCount(count);
        // A word with all occurrences hidden, or with none at all, is hidden even if its kind
        // passes; only visible words add their count to the result.
        if (allHidden)
            w->SetVisible(false);
        if (w->Visible())
            visible += count;
    }
    return visible;
}

void TDFilterController::ShowAll(TDWords2Replace& list) {
    for (TDWord2Replace* w : list) {
        w->SetVisible(true);
        for (TDContextEntry* e : w->ContextEntries())
            e->SetVisible(true);
        w->SetVisibleCount(w->ContextEntries().Count());
    }
}
