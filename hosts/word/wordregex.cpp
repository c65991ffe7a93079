/*
 * Compiles a pattern into a 16-bit PCRE2 program and finds its first non-empty match in UTF-16
 * text. The constructor creates the compiled code, a match data block and a match context, and the
 * destructor frees them. Match reuses the same match data on every call, so one object serves one
 * match at a time. A failed compile or a match error becomes a TDWordError carrying PCRE2's
 * message text.
 */
#include "hosts/word/wordregex.h"

#include "hosts/word/worderror.h"
#include "hosts/word/wordwildcards.h"

// Must be defined before pcre2.h so that the unsuffixed PCRE2 names refer to the 16-bit library,
// which matches QString's UTF-16 storage.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace {

// When pcre2_get_error_message gives no text (it returns a negative value for an unknown code or a
// buffer that is too small), the code's number is shown instead.
QString ErrorText(int code) {
    PCRE2_UCHAR16 buffer[256];
    const int n = pcre2_get_error_message(code, buffer, 256);
    return n > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n) : QString::number(code);
}

} // namespace

TDWordRegex::TDWordRegex(const QString& pattern, bool caseSensitive)
    : fPattern(pattern), fCaseSensitive(caseSensitive) {
    // MATCH_INVALID_UTF lets lone surrogates in document text be passed over instead of failing
    // the match. DOTALL lets "." cross line breaks.
    uint32_t options = PCRE2_UTF | PCRE2_DOTALL | PCRE2_MATCH_INVALID_UTF;
    if (!caseSensitive)
        options |= PCRE2_CASELESS;
    pcre2_compile_context_16* context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_ANY);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    fCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR16>(pattern.utf16()), PCRE2_SIZE(pattern.size()),
                          options, &errorCode, &errorOffset, context);
    // The compile context is only needed by pcre2_compile, so it is freed at once on both the
    // success and the failure path.
    pcre2_compile_context_free(context);
    if (!fCode)
        throw TDWordError(QString::fromUtf16(kWordBadPatternMessage) +
                          QStringLiteral(" (%1)").arg(ErrorText(errorCode)));
    // The JIT result is not checked: where JIT is unavailable, pcre2_match falls back to the
    // interpreter.
    pcre2_jit_compile(fCode, PCRE2_JIT_COMPLETE);
    fMatchData = pcre2_match_data_create_from_pattern(fCode, nullptr);
    fMatchContext = pcre2_match_context_create(nullptr);
}

TDWordRegex::~TDWordRegex() {
    pcre2_match_context_free(fMatchContext);
    pcre2_match_data_free(fMatchData);
    pcre2_code_free(fCode);
}

bool TDWordRegex::Match(QStringView subject, qsizetype from, qsizetype& start, qsizetype& length) const {
    // An empty view may carry a null data pointer, so pcre2_match is given a static one-character
    // buffer with length 0 instead.
    static const char16_t empty[1] = {0};
    const PCRE2_SPTR16 data = subject.isEmpty() ? reinterpret_cast<PCRE2_SPTR16>(empty)
                                                : reinterpret_cast<PCRE2_SPTR16>(subject.utf16());
    qsizetype offset = from;
    while (offset <= subject.size()) {
        const int rc = pcre2_match(fCode, data, PCRE2_SIZE(subject.size()), PCRE2_SIZE(offset), 0, fMatchData,
                                   fMatchContext);
        if (rc == PCRE2_ERROR_NOMATCH)
            return false;
        // Any other negative code (for example, a hit match limit) is not "no match" and ends the
        // search with an error.
        if (rc < 0)
            throw TDWordError(ErrorText(rc));
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(fMatchData);
        // Example: "a*" on "bab" from 0 first matches empty at 0, so the loop retries at 1 and
        // returns start 1, length 1.
        if (ov[1] > ov[0]) {
            start = qsizetype(ov[0]);
            length = qsizetype(ov[1] - ov[0]);
            return true;
        }
        // Word finds nothing empty: look again one character further on.
        offset = qsizetype(ov[0]) + 1;
    }
    // Reached once the retry offset passes the end, for example after an empty match at the very
    // end of subject.
    return false;
}
