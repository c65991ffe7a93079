// The host grep translator: the input is a grep pattern, then (after a NUL) a text to search. A
// pattern without "\" and "~" is Perl syntax already and passes unchanged; a comment (?#…) passes whole
// and changes nothing behind it; what compiles finds non-empty matches inside the text, left to right.

#include "fuzz/fuzzing.h"
#include "hosts/story/greppattern.h"
#include "hosts/story/greptranslator.h"
#include "hosts/story/scripterror.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = InputBytes(data, size);
    const qsizetype nul = input.indexOf('\0');
    const QString grep = QString::fromUtf8(nul < 0 ? input : input.left(nul));
    const QString text = nul < 0 ? QString() : QString::fromUtf8(input.mid(nul + 1));
    if (grep.size() > 4096)
        return 0;

    const QString pcre = GrepToPcre(grep);
    if (!grep.contains(u'\\') && !grep.contains(u'~'))
        FUZZ_CHECK(pcre == grep, "a pattern without host syntax passes unchanged");
    QString comment = grep;
    comment.remove(u')');
    comment = QStringLiteral("(?#") + comment + QLatin1Char(')');
    FUZZ_CHECK(GrepToPcre(comment + grep) == comment + pcre, "a comment changes nothing behind it");

    try {
        const TDGrepPattern pattern(grep);
        qsizetype end = 0;
        for (const TDGrepPattern::Match& m : pattern.FindAll(text)) {
            FUZZ_CHECK(m.Start >= end && m.Length > 0 && m.Start + m.Length <= text.size(),
                       "matches are non-empty, in order and inside the text");
            end = m.Start + m.Length;
        }
    } catch (const TDScriptError&) {
    }
    return 0;
}
