#pragma once

#include "hosts/story/scriptcollection.h"
#include "hosts/story/scriptstory.h"

#include <functional>

class TDContextEntries;

// Writes the decided letters into InDesign or InCopy stories through the host: for every visible
// occurrence that needs a change, each character where its TextYoPure holds "ё"/"Ё" is set (pcnt) to
// "ё"/"Ё" (or "е"/"Е" when the document had "ё" and the user rejected it); the character is number
// ChID + i of the characters of its story, the document's story number StoryID + 1. Then IsYoInDoc
// follows. Decisions stay as they were.
class TDStoryReplacer {
public:
    // Called once per occurrence with its index and the count, for progress.
    std::function<void(int done, int total)> OnProgress;

    // Changes the stories of a document (its flos); returns the number of occurrences changed. An
    // occurrence whose place (story, paragraph IDID, character) does not hold its word in its context
    // (HoldsOccurrenceAt: the document changed since the analysis, or a list read over another
    // document) is left alone and counted in Skipped(); one that does not know its story (a list
    // written without it) in WithoutPlace(). A host error while writing ends the call as an exception;
    // the occurrences before it stay changed.
    int Replace(const TDContextEntries& entries, const TDScriptCollection<TDScriptStory>& stories);
    int Skipped() const { return fSkipped; }
    int WithoutPlace() const { return fWithoutPlace; }
    // The letters the last Replace wrote.
    int LettersWritten() const { return fLettersWritten; }

    // Sets IsYoInDoc of every occurrence that knows its place from what the stories hold there now (a
    // review read from a list may have been saved after its replacements). Returns the number of
    // occurrences with a place whose word is not there; they stay as they were.
    static int ReadYoInDoc(const TDContextEntries& entries, const TDScriptCollection<TDScriptStory>& stories);

private:
    int fSkipped = 0;
    int fWithoutPlace = 0;
    int fLettersWritten = 0;
};
