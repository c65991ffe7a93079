// The Word find-text translator: the first byte chooses wildcards, a plain text, or a plain text of
// whole words; then comes the find text and (after a NUL) a text to search. What translates compiles
// or fails with Word's message, and finds non-empty matches inside the text, left to right; a text made
// literal (WordLiteralFindText) finds itself.

#include "core/error.h"
#include "fuzz/fuzzing.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordregex.h"
#include "hosts/word/wordwildcards.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int mode = data[0] % 3;
    const QByteArray input = InputBytes(data + 1, size - 1);
    const qsizetype nul = input.indexOf('\0');
    const QString find = QString::fromUtf8(nul < 0 ? input : input.left(nul));
    const QString text = nul < 0 ? QString() : QString::fromUtf8(input.mid(nul + 1));
    if (find.size() > 1024)
        return 0;

    try {
        const QString pcre = mode == 0 ? WordWildcardsToPcre(find) : WordTextToPcre(find, mode == 2);
        const TDWordRegex regex(pcre, mode == 0);
        qsizetype from = 0, start = 0, length = 0;
        for (int n = 0; n < 10000 && from <= text.size() && regex.Match(text, from, start, length); ++n) {
            FUZZ_CHECK(start >= from && length > 0 && start + length <= text.size(),
                       "matches are non-empty, in order and inside the text");
            from = start + length;
        }
    } catch (const TDWordError&) {
    } catch (const TDError&) {
    }

    // A text written literally finds itself where it stands.
    if (!find.isEmpty() && !find.contains(u'\r') && !find.contains(u'\n') && !find.contains(QChar(0x2029))) {
        const QString literal = WordLiteralFindText(find);
        try {
            const TDWordRegex regex(WordTextToPcre(literal, false), true);
            qsizetype start = -1, length = 0;
            FUZZ_CHECK(regex.Match(find, 0, start, length) && start == 0 && length == find.size(),
                       "a literal find text finds itself");
        } catch (const TDWordError&) {
            FUZZ_CHECK(false, "a literal find text is valid");
        }
    }
    return 0;
}
