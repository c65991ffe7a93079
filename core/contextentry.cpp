#include "core/contextentry.h"

#include "core/filterbits.h"

#include "core/contextentries.h"
#include "core/word2replace.h"
#include "core/words2replace.h"

void TDContextEntry::SetCheckedState(TDCheckState v) {
    fCheckedState = v;
    if (!fEntries)
        return;
    TDWord2Replace* word = fEntries->Word2Replace();
    if (!word || !word->ParentList())
        return;
    const TDOnChangeCheckState& event = word->ParentList()->OnChangeCheckState();
    if (event)
        event(word, this, v);
}

QString TDContextEntry::FullString() const {
    return fBefore.ToString() + (fIsYoInDoc ? fTextYo : fTextE) + fAfter.ToString();
}

int TDContextEntry::GetFilterValue() const {
    TDFilterBits bits;
    const TDWord2Replace* word = fEntries ? fEntries->Word2Replace() : nullptr;
    if (word)
        bits |= word->Uniqueness() ? TDFilterBit::Unambiguous : TDFilterBit::Ambiguous;
    bits |= fIsYoInDoc ? TDFilterBit::YoInDoc : TDFilterBit::EInDoc;
    switch (fReplaceLevel) {
    case 2:
        bits |= TDFilterBit::Level2;
        break;
    case 1:
        bits |= TDFilterBit::Level1;
        break;
    case -1:
        bits |= TDFilterBit::LevelMinus1;
        break;
    case -2:
        bits |= TDFilterBit::LevelMinus2;
        break;
    case 0:
        bits |= TDFilterBit::Level0;
        break;
    default:
        break;
    }
    switch (fCheckedState) {
    case cbChecked:
        bits |= TDFilterBit::Checked;
        break;
    case cbUnchecked:
        bits |= TDFilterBit::Unchecked;
        break;
    case cbGrayed:
        bits |= TDFilterBit::Undecided;
        break;
    }
    return bits.toInt();
}
