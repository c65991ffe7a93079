#pragma once

#include <QString>

// The application's grep preferences: the pattern a paragraph search (FGrp) looks for.
struct TDFindGrepPreferences {
    QString findWhat;
};

// The application's find-and-change options for grep.
struct TDFindChangeGrepOptions {
    // Searches also take in the text of the footnotes anchored in the searched text.
    bool IncludeFootnotes = true;
};
