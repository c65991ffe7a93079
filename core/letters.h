#pragma once

#include <QChar>

// What counts as a letter and as a word's character, in one place for the analysers, the hosts and the
// command line.

// A Russian letter: А–я, Ё or ё.
inline bool IsRussianLetter(char32_t c) {
    return (c >= 0x0410 && c <= 0x044F) || c == 0x0401 || c == 0x0451;
}
inline bool IsRussianLetter(QChar c) {
    return IsRussianLetter(char32_t(c.unicode()));
}

// A character of a word as the hosts' searches and word boundaries see it: a letter, a digit or a
// combining mark.
inline bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}
