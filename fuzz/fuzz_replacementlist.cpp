// Replacement lists: read a list; what reads is written, read again and written again: the two
// writes are the same bytes, and the second read has as many words and occurrences as the first.

#include "core/contextentries.h"
#include "core/error.h"
#include "core/words2replace.h"
#include "documents/replacementlist.h"
#include "fuzz/fuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDWords2Replace words, groups;
    TDContextEntries entries;
    try {
        ReadReplacementList(InputBytes(data, size), QStringLiteral("l"), words, groups, entries);
    } catch (const TDError&) {
        return 0;
    }
    const QByteArray first = ReplacementListBytes(words);
    TDWords2Replace words2, groups2;
    TDContextEntries entries2;
    try {
        ReadReplacementList(first, QStringLiteral("l"), words2, groups2, entries2);
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(e.Message()), first.toHex(' ').constData());
        FUZZ_CHECK(false, "a written list reads");
    }
    FUZZ_CHECK(words2.Count() == words.Count(), "the words read back");
    FUZZ_CHECK(entries2.Count() == entries.Count(), "the occurrences read back");
    FUZZ_CHECK_SAME_BYTES(ReplacementListBytes(words2), first, "the list writes the same bytes again");
    return 0;
}
