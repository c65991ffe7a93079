// Replacement lists of the story modes (InDesign, InCopy): a list is read, written and read again;
// every occurrence keeps its place (story, paragraph, character) and its decision, in order, and the
// second write is the same bytes as the first.

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/error.h"
#include "core/occurrenceplace.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "documents/replacementlist.h"
#include "fuzz/fuzzing.h"

#include <vector>

namespace {

struct Kept {
    TDOccurrencePlace Place;
    int State = 0;
    bool operator==(const Kept&) const = default;
};

// The places and decisions of a list's occurrences as InDesign (or InCopy) reads them, in list order.
std::vector<Kept> Places(const TDWords2Replace& words, TDOleServer host) {
    std::vector<Kept> kept;
    for (const TDWord2Replace* w : words) {
        for (const TDContextEntry* e : w->ContextEntries())
            kept.push_back({PlaceOf(*e, host), int(e->CheckedState())});
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const TDOleServer host = data[0] & 1 ? osInCopy : osInDesign;
    TDWords2Replace words, groups;
    TDContextEntries entries;
    try {
        ReadReplacementList(InputBytes(data + 1, size - 1), QStringLiteral("l"), words, groups, entries);
    } catch (const TDError&) {
        return 0;
    }
    const QByteArray first = ReplacementListBytes(words);
    TDWords2Replace words2, groups2;
    TDContextEntries entries2;
    try {
        ReadReplacementList(first, QStringLiteral("l"), words2, groups2, entries2);
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "a written list reads");
    }
    FUZZ_CHECK(Places(words2, host) == Places(words, host), "every occurrence keeps its place and decision");
    FUZZ_CHECK_SAME_BYTES(ReplacementListBytes(words2), first, "the list writes the same bytes again");
    return 0;
}
