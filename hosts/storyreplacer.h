#pragma once

#include "hosts/scriptstories.h"

#include <functional>

class TDContextEntries;

// Writes the decided letters into InDesign or InCopy stories through the host: for every visible
// occurrence that needs a change, each character where its TextYoPure holds "ё"/"Ё" is set (pcnt) to
// "ё"/"Ё" (or "е"/"Е" when the document had "ё" and the user rejected it); the character is number
// ChID + i of the characters of story StoryID. Then IsYoInDoc follows. Decisions stay as they were.
class TDStoryReplacer {
public:
    // Called once per occurrence with its index and the count, for progress.
    std::function<void(int done, int total)> OnProgress;

    // Changes the stories; returns the number of occurrences changed. An occurrence whose place does
    // not hold its word as a whole word with the expected letters (the document changed since the
    // analysis, or stories is not the list the occurrence was found in) is left alone and counted in
    // Skipped(). A host error while writing ends the call as an exception; the occurrences before it
    // stay changed.
    int Replace(const TDContextEntries& entries, const TDScriptStories& stories);
    int Skipped() const { return fSkipped; }

private:
    int fSkipped = 0;
};
