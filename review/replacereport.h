#pragma once

// What a replacement did.
struct TDReplaceReport {
    // Occurrences whose letters were written.
    int Changed = 0;
    // Letters written.
    int LettersWritten = 0;
    // Occurrences left alone because the document no longer held the expected text at their place.
    int Misplaced = 0;
    // Occurrences left alone because they do not know their place (a list saved without places).
    int WithoutPlace = 0;
    // A stop request ended it before every occurrence was looked at.
    bool Stopped = false;
};
