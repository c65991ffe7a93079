/*
 * Holds a list of context entries and may own them. Owned entries created by NewEntry live in
 * blocks of growing size that are freed together. Owned entries allocated elsewhere are deleted
 * one by one in Clear. Counting and sorting work only on the list of pointers.
 */
#include "core/contextentries.h"

#include "core/contextentry.h"

#include <algorithm>

TDContextEntries::TDContextEntries(bool ownsEntries) : fOwnsEntries(ownsEntries) {}

TDContextEntries::~TDContextEntries() {
    Clear();
}

namespace {

// Entries in a word form's first block; every further block holds twice as many, up to kMaxBlock (a
// small last block wastes little of what it does not yet hold).
constexpr int kFirstBlock = 4;
constexpr int kMaxBlock = 64;

int BlockSize(size_t index) {
    // Block sizes run 4, 8, 16 and 32, then 64 for block index 4 and above.
    return index >= 4 ? kMaxBlock : kFirstBlock << index;
}

} // namespace

TDContextEntry* TDContextEntries::NewEntry() {
    Q_ASSERT(fOwnsEntries);
    // A new block is added only when the last one is full. Existing blocks never move, so pointers
    // to entries already handed out stay valid.
    if (fBlocks.empty() || fBlockUsed == BlockSize(fBlocks.size() - 1)) {
        fBlocks.push_back(std::make_unique<TDContextEntry[]>(size_t(BlockSize(fBlocks.size()))));
        fBlockUsed = 0;
    }
    TDContextEntry* entry = &fBlocks.back()[size_t(fBlockUsed++)];
    entry->fInArena = true;
    fItems.append(entry);
    return entry;
}

void TDContextEntries::Clear() {
    if (fOwnsEntries) {
        for (TDContextEntry* e : fItems) {
            if (!e->fInArena)
                delete e;
        }
    }
    fItems.clear();
    fBlocks.clear();
    fBlockUsed = 0;
}

// A visibility of -1 counts hidden entries, 0 counts all entries, and 1 counts visible ones; any
// other value gives 0.
int TDContextEntries::CheckedCount(TDCheckState state, int visibility) const {
    if (visibility < -1 || visibility > 1)
        return 0;
    int n = 0;
    for (const TDContextEntry* e : fItems) {
        if (e->CheckedState() != state)
            continue;
        if (visibility == 0 || (visibility == 1) == e->Visible())
            ++n;
    }
    return n;
}

int TDContextEntries::VisibleCount(bool AVisible) const {
    return int(std::count_if(fItems.cbegin(), fItems.cend(),
                             [AVisible](const TDContextEntry* e) { return e->Visible() == AVisible; }));
}

void TDContextEntries::Sort(const std::function<bool(const TDContextEntry*, const TDContextEntry*)>& less) {
    std::sort(fItems.begin(), fItems.end(), less);
}
