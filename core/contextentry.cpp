/*
 * Implements the storage of one occurrence entry. Its texts sit in one record that entries share
 * and copy before a write. Story, page, column and any contexts that cannot be packed go in a
 * separate record made only when needed. The four contexts are otherwise kept as ranges of one
 * source string, so every context setter reads all four slices and packs them again. Changing the
 * decision notifies the word form's parent list through its event. The filter value turns
 * uniqueness, the ё flag, the level and the decision into bits.
 */
#include "core/contextentry.h"

#include "core/filterbits.h"

#include "core/contextentries.h"
#include "core/word2replace.h"
#include "core/words2replace.h"

// The value is stored before the event is raised, so a handler that reads CheckedState sees the
// new one. An entry with no list, or whose word form has no parent list, only stores it.
void TDContextEntry::SetCheckedState(TDCheckState v) {
    fCheckedState = quint8(v);
    if (!fEntries)
        return;
    TDWord2Replace* word = fEntries->Word2Replace();
    if (!word || !word->ParentList())
        return;
    const TDOnChangeCheckState& event = word->ParentList()->OnChangeCheckState();
    if (event)
        event(word, this, v);
}

bool TDContextEntry::Texts::operator==(const Texts& other) const {
    // Two empty rule lists are equal without a look at their storage: QList compares the storage of an
    // empty list that has some (after a clear) with that of one that has none (null) by memcmp.
    const bool sameRules =
        RuleNs.size() == other.RuleNs.size() && (RuleNs.isEmpty() || RuleNs == other.RuleNs);
    return sameRules && RegExN == other.RegExN && RuleN == other.RuleN && TextYo == other.TextYo &&
           TextE == other.TextE && TextYoPure == other.TextYoPure && TextEPure == other.TextEPure &&
           Agreement == other.Agreement;
}

TDContextEntry::~TDContextEntry() = default;

// A zero on an entry without the separate record creates nothing, since the getters already report
// 0 without it: SetStoryID(0) on a fresh entry leaves fApart null, while SetStoryID(3) creates it.
void TDContextEntry::SetStoryID(int v) {
    if (v != 0 || fApart)
        MutableApart().StoryID = v;
}

void TDContextEntry::SetPage(int v) {
    if (v != 0 || fApart)
        MutableApart().Page = v;
}

void TDContextEntry::SetColumn(int v) {
    if (v != 0 || fApart)
        MutableApart().Column = v;
}

TDContextEntry::Apart& TDContextEntry::MutableApart() {
    if (!fApart)
        fApart = std::make_unique<Apart>();
    return *fApart;
}

// Entries that never set a text all read one static empty record, so none of them allocates its
// own.
const TDContextEntry::Texts& TDContextEntry::TextsOrEmpty() const {
    static const Texts empty;
    return fTexts ? *fTexts : empty;
}

// detach copies the record when other entries share it through ShareTextsOf, so a write to one
// entry does not show up in the others.
TDContextEntry::Texts& TDContextEntry::MutableTexts() {
    if (!fTexts)
        fTexts = new SharedTexts;
    else
        fTexts.detach();
    return *fTexts;
}

// Always makes a fresh record, which ends any sharing with other entries.
void TDContextEntry::SetTexts(const Texts& v) {
    fTexts = new SharedTexts(v);
}

TDTextSlice TDContextEntry::Slice(SliceKind kind) const {
    if (fApart && fApart->Slices)
        return fApart->Slices[kind];
    switch (kind) {
    case kBefore:
        return fBeforeLen ? TDTextSlice(fSource, fBeforePos, fBeforeLen) : TDTextSlice();
    case kBeforeShort:
        // The short form is the end of Before: with Before at 10 and length 8, and a short length
        // of 3, the slice starts at 15 and covers 3 characters.
        return fBeforeShortLen
                   ? TDTextSlice(fSource, fBeforePos + fBeforeLen - fBeforeShortLen, fBeforeShortLen)
                   : TDTextSlice();
    case kAfter:
        return fAfterLen ? TDTextSlice(fSource, fAfterPos, fAfterLen) : TDTextSlice();
    case kAfterShort:
        return fAfterShortLen ? TDTextSlice(fSource, fAfterPos, fAfterShortLen) : TDTextSlice();
    case kSliceKinds:
        break;
    }
    return TDTextSlice();
}

// Once the contexts are kept apart, they stay apart. Otherwise the other three current slices are
// read and packed again with the new one, because one changed range can break the layout.
void TDContextEntry::SetSlice(SliceKind kind, const TDTextSlice& v) {
    if (fApart && fApart->Slices) {
        fApart->Slices[kind] = v;
        return;
    }
    TDTextSlice slices[kSliceKinds];
    for (int k = 0; k < kSliceKinds; ++k)
        slices[k] = k == kind ? v : Slice(SliceKind(k));
    StoreSlices(slices);
}

namespace {

// Compares the data pointer and size, not the text. Equal strings in different storage count as
// different sources, which sends the contexts apart.
bool SameSource(const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size();
}

} // namespace

void TDContextEntry::StoreSlices(const TDTextSlice (&slices)[kSliceKinds]) {
    // The source: that of the first context that has text; an empty context fits any source.
    const QString* source = nullptr;
    for (const TDTextSlice& s : slices) {
        if (!s.IsEmpty()) {
            source = &s.Source();
            break;
        }
    }
    // Positions and lengths are stored as quint32, so a longer source cannot be packed.
    bool fits = !source || source->size() <= qsizetype(UINT32_MAX);
    for (const TDTextSlice& s : slices) {
        if (fits && !s.IsEmpty() && !SameSource(s.Source(), *source))
            fits = false;
    }
    const TDTextSlice& before = slices[kBefore];
    const TDTextSlice& beforeShort = slices[kBeforeShort];
    const TDTextSlice& after = slices[kAfter];
    const TDTextSlice& afterShort = slices[kAfterShort];
    // The short forms are the end of Before and the start of After.
    if (fits && !beforeShort.IsEmpty())
        fits = beforeShort.Size() <= before.Size() &&
               beforeShort.Pos() + beforeShort.Size() == before.Pos() + before.Size();
    if (fits && !afterShort.IsEmpty())
        fits = afterShort.Size() <= after.Size() && afterShort.Pos() == after.Pos();
    if (!fits) {
        Apart& apart = MutableApart();
        apart.Slices = std::make_unique<TDTextSlice[]>(kSliceKinds);
        for (int k = 0; k < kSliceKinds; ++k)
            apart.Slices[k] = slices[k];
        // Dropping the packed source releases this entry's reference to that string.
        fSource = QString();
        fBeforePos = fBeforeLen = fAfterPos = fAfterLen = fBeforeShortLen = fAfterShortLen = 0;
        return;
    }
    fSource = source ? *source : QString();
    fBeforePos = quint32(before.Pos());
    fBeforeLen = quint32(before.Size());
    fAfterPos = quint32(after.Pos());
    fAfterLen = quint32(after.Size());
    fBeforeShortLen = quint32(beforeShort.Size());
    fAfterShortLen = quint32(afterShort.Size());
}

QString TDContextEntry::FullString() const {
    return Before() + (fIsYoInDoc ? TextYo() : TextE()) + After();
}

// The uniqueness bit is added only when a word form is reachable. A level outside 2..-2, such as
// 777, adds no level bit.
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
