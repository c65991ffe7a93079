#pragma once

// What an analysis run looks for and how its results are decided automatically. One value travels
// from the window or the command line down to the classification of every source.
struct TDRunOptions {
    // 1 unambiguous words only, 2 ambiguous words only, 3 both.
    int SearchOneTwo = 3;
    // Also words already written with «ё» (a rejected one can become «е» again).
    bool SearchWordsWithYo = false;
    // Try every context rule for «всё» instead of stopping at the first that decides.
    bool AllRules = false;
    // The lowest level of an ambiguous word that automatic decisions take as «ё» (1 or 2).
    int MinLevel = 1;
    // InDesign and InCopy: only the current story ("текущий Story") instead of all stories.
    bool ActiveStoryOnly = false;
    // InDesign and InCopy: the current story chosen in the window (from 0, in the document's order of
    // stories) where no selection in the host tells it; -1 leaves it to the host's selection.
    int ActiveStory = -1;
    // The hosts' documents: also the text of table cells and footnotes (and endnotes), which a run
    // otherwise leaves out.
    bool SearchAllText = false;
    // How a Word document is searched: 1 find each letter «е» and widen it to its word, 2 the four
    // wildcard passes.
    int WordSearchType = 2;
    // Word: start at the top of the document (else at the selection).
    bool FromBegin = true;
    // Word: words with required hyphens are accepted and the hyphen pass always runs.
    bool SearchRHyphen = false;
    // An ambiguous word starts at its dictionary level (else at 0). The InDesign/InCopy stories always
    // start at 0.
    bool UseDefaultLevel = true;
    // How many threads analyse the lines of a text: 0 lets the analyser choose (one for a short text,
    // else up to two), 1 keeps everything on the calling thread. Results are the same either way.
    int Threads = 0;
    // The lines are FB2, HTML or XML: only the text between the tags holds candidates (element names,
    // attribute values, comments and embedded binaries, scripts and styles are left alone).
    bool SkipMarkup = false;
};
