/*
 * Compiles a host grep pattern once into a 16-bit PCRE2 code object and finds the non-empty
 * matches in UTF-16 text. The constructor translates the pattern with GrepToPcre, compiles it,
 * tries JIT and allocates match data sized for the pattern. FindAll reuses that one match data
 * block on every call and copies each match out before the next. The destructor frees both PCRE2
 * objects.
 */
#include "hosts/story/greppattern.h"

#include "core/tdregex.h"
#include "hosts/story/greptranslator.h"
#include "hosts/story/scripterror.h"

// Must come before the include so the unsuffixed PCRE2 names pick the 16-bit library, matching
// QString's UTF-16 code units and the header's forward declarations.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

TDGrepPattern::TDGrepPattern(const QString& grep) : fGrep(grep) {
    const QString pcre = GrepToPcre(grep);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    fCode = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pcre.utf16()), PCRE2_SIZE(pcre.size()),
                          PCRE2_UTF | PCRE2_UCP, &errorCode, &errorOffset, nullptr);
    if (!fCode) {
        PCRE2_UCHAR buffer[256];
        const int n = pcre2_get_error_message(errorCode, buffer, 256);
        const QString message = n > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), n)
                                      : QStringLiteral("unknown error");
        // The offset counts code units of the translated pattern, not of grep, and is shown
        // counted from 1.
        throw TDScriptError(QStringLiteral("Шаблон поиска «%1» не годится: %2 (позиция %3).")
                                .arg(grep, message)
                                .arg(qulonglong(errorOffset) + 1));
    }
    pcre2_jit_compile(fCode, PCRE2_JIT_COMPLETE); // falls back to the interpreter when JIT is missing
    fMatchData = pcre2_match_data_create_from_pattern(fCode, nullptr);
}

TDGrepPattern::~TDGrepPattern() {
    pcre2_match_data_free(fMatchData);
    pcre2_code_free(fCode);
}

QList<TDGrepPattern::Match> TDGrepPattern::FindAll(QStringView text) const {
    QList<Match> found;
    const QString sanitized = TDRegex::Sanitized(text);
    const QStringView subject = sanitized.isNull() ? text : QStringView(sanitized);
    const auto* data = reinterpret_cast<PCRE2_SPTR>(subject.utf16());
    const PCRE2_SIZE size = PCRE2_SIZE(subject.size());
    PCRE2_SIZE offset = 0;
    uint32_t options = 0; // the first call checks the text once; later calls need not
    // Using <= lets an empty match at the very end of the text still be tried.
    while (offset <= size) {
        const int rc = pcre2_match(fCode, data, size, offset, options, fMatchData, nullptr);
        if (rc == PCRE2_ERROR_NOMATCH)
            break;
        if (rc < 0) {
            PCRE2_UCHAR buffer[256];
            const int n = pcre2_get_error_message(rc, buffer, 256);
            throw TDScriptError(
                QStringLiteral("Поиск по шаблону «%1» не удался: %2")
                    .arg(fGrep, QString::fromUtf16(reinterpret_cast<const char16_t*>(buffer), qMax(n, 0))));
        }
        options = PCRE2_NO_UTF_CHECK;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(fMatchData);
        const PCRE2_SIZE start = ovector[0];
        const PCRE2_SIZE end = ovector[1];
        if (end > start) {
            found.append({qsizetype(start), qsizetype(end - start)});
            offset = end;
        } else {
            // An empty match is no found text: go on one character further.
            offset = start + 1;
            // Example: "x*" on "ab" matches empty at 0, 1 and 2, so offset goes to 1, 2 and 3, and
            // the loop ends with nothing found. Skipping a low surrogate keeps the next start on a
            // character boundary, which PCRE2_NO_UTF_CHECK takes for granted.
            if (offset < size && QChar::isLowSurrogate(subject[qsizetype(offset)].unicode()))
                ++offset;
        }
    }
    return found;
}
