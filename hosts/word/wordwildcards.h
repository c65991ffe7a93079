#pragma once

#include <QString>

// Word's find texts as PCRE2 patterns (UTF mode, dot-all; compile a wildcard pattern case-sensitive,
// as Word matches letter case whenever wildcards are on).
//
// Wildcards: "?" one character, "*" the shortest run of characters, "@" one or more of what stands
// before it, "{n}", "{n,}", "{n,m}" (also with ";") a count of it, "<" and ">" the start and the end of
// a word, "[...]" one of the characters or ranges (by code point, so "[А-я]" holds neither "Ё" nor
// "ё"), "[!...]" none of them, "(...)" a group, "\" before a character takes it literally. Special
// characters are written with "^": "^p" paragraph mark, "^l" manual line break, "^t" tab, "^s"
// non-breaking space, "^^" a caret, "^nnn" or "^0nnn" a character by its code (the "^0" form above 127
// in windows-1251), "^unnnn" by its Unicode number; they may stand inside brackets ("[^l^0013]").
//
// Both functions throw TDWordError with Word's message when the text is not valid.

// The pattern for a wildcard find text.
QString WordWildcardsToPcre(const QString& findText);

// The pattern for a plain find text: every character stands for itself except the "^" codes above and
// "^?" (any character), "^#" (any digit), "^$" (any letter). With wholeWord the match may not begin or
// end inside a word.
QString WordTextToPcre(const QString& findText, bool wholeWord);

// A plain find text that finds text exactly: every "^" doubled, and each line break (CR LF, CR, LF or a
// paragraph separator) written as "^p".
QString WordLiteralFindText(const QString& text);

// Word's message for a find text that is not valid.
extern const char16_t* const kWordBadPatternMessage;
