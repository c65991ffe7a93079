#include "plaintext/wordscanner.h"

bool TDWordScanner::Next(QStringView text, qsizetype& pos, qsizetype& start, qsizetype& length) const {
    const char16_t* const p = text.utf16();
    const qsizetype n = text.size();
    const bool withYo = fWithYo;
    qsizetype i = pos;
    while (i < n) {
        // Pass over everything that is no letter of a word.
        while (i < n && !IsWordLetter(p[i]) && !(withYo && IsYo(p[i])))
            ++i;
        if (i == n)
            break;
        // The whole run of letters, and whether it holds «е» («ё»).
        const qsizetype s = i;
        bool hasE = false;
        for (; i < n; ++i) {
            const char16_t c = p[i];
            if (IsBasicLetter(c))
                hasE = hasE || (c | 0x20) == 0x0435; // «е» or «Е»
            else if (withYo && IsYo(c))
                hasE = true;
            else if (!IsWordLetter(c))
                break;
        }
        if (!hasE)
            continue;
        // Without the searched «ё», a run next to «ё» is part of a longer word and no candidate.
        if (!withYo && s > 0 && IsYo(p[s - 1]))
            continue;
        if (i < n && ((p[i] >= u'0' && p[i] <= u'9') || (!withYo && IsYo(p[i]))))
            continue;
        start = s;
        length = i - s;
        pos = i;
        return true;
    }
    pos = n;
    return false;
}
