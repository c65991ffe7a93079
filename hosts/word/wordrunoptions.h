#pragma once

// What an analysis of the active Word document searches and how.
struct TDWordRunOptions {
    bool SearchWordsWithYo = true; // also words already written with «ё»
    bool FromBegin = true;         // start at the top of the document (else at the selection)
    bool SearchRHyphen = false;    // words with required hyphens: accepted, the hyphen pass always runs
    int SearchOneTwo = 3;          // 1 unambiguous words only, 2 ambiguous only, 0 or 3 both
    bool AllRules = false;         // try every context rule for «всё»
    int SearchType = 2;          // 1: find each letter «е» and widen to its word; 2: four wildcard passes
    bool UseDefaultLevel = true; // an ambiguous word starts at its dictionary level (else at 0)
};
