#pragma once

#include <QString>

// The fifteen arguments of Word's Selection.Find.Execute, in Word's order. The system sets the text,
// the four match switches, the direction, the wrap, the replacement and the replace mode; the rest
// stay False.
struct TDWordFindArgs {
    QString FindText;               // 1: the text or wildcard pattern; "^p" is a paragraph mark
    bool MatchCase = false;         // 2: letter case must match (always so with wildcards)
    bool MatchWholeWord = false;    // 3: the match may not begin or end inside a word
    bool MatchWildcards = false;    // 4: FindText is a wildcard pattern
    bool MatchSoundsLike = false;   // 5
    bool MatchAllWordForms = false; // 6
    bool Forward = true;            // 7: search towards the end of the document
    int Wrap = 0;                   // 8: 0 stop at the end, 1 go on from the other end
    bool Format = false;            // 9
    QString ReplaceWith;            // 10: the replacement text
    int Replace = 0;                // 11: 0 none, 1 the first match, 2 every match
    bool MatchKashida = false;      // 12
    bool MatchDiacritics = false;   // 13
    bool MatchAlefHamza = false;    // 14
    bool MatchControl = false;      // 15
};

// Word's values for Wrap and Replace.
constexpr int wdFindStop = 0;
constexpr int wdFindContinue = 1;
constexpr int wdReplaceNone = 0;
constexpr int wdReplaceOne = 1;
constexpr int wdReplaceAll = 2;
