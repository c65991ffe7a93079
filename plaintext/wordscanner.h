#pragma once

#include <QStringView>

// Finds the candidate words of a line without a regular expression: the same words, at the same
// places, as the analyser's word patterns kWordPattern and kWordPatternWithYo (caseless) find. A word
// is a whole run of the letters А-я (with Ё and ё when the words that already hold «ё» are searched
// too; caseless matching adds the old Cyrillic letter variants U+1C80…U+1C86, which fold into that
// range) that holds «е» (or «ё») and is neither preceded by «ё» nor followed by «ё» or a digit.
// Most of a text is passed over in one cheap test per code unit.
class TDWordScanner {
public:
    // withYo: also the words that hold «ё» (kWordPatternWithYo).
    explicit TDWordScanner(bool withYo) : fWithYo(withYo) {}

    // Finds the first word of text at or after pos: true with its place in start and length, and pos
    // moved behind it; false when there is none.
    bool Next(QStringView text, qsizetype& pos, qsizetype& start, qsizetype& length) const;

    // c is a letter a word consists of, without the searched «ё» (the class [А-я] of the pattern).
    static bool IsWordLetter(char16_t c) { return IsBasicLetter(c) || char16_t(c - 0x1C80) <= 6; }
    // c is one of the letters А-я (U+0410…U+044F).
    static bool IsBasicLetter(char16_t c) { return char16_t(c - 0x0410) < 0x40; }
    // c is «ё» or «Ё».
    static bool IsYo(char16_t c) { return c == 0x0451 || c == 0x0401; }

private:
    bool fWithYo;
};
