#pragma once

#include <QChar>
#include <QtGlobal>

#include <functional>

class TDContextEntry;
class TDContextEntries;

// The loop that writes the decided letters into a document changed letter by letter (the lines of a
// text, the stories of a host): for every visible occurrence that needs a change, the letters where
// its TextYoPure holds "ё"/"Ё" become "ё"/"Ё" (or "е"/"Е" when the document had "ё" and the user
// rejected it); then IsYoInDoc follows. Each letter replaces one letter, so no other position moves.
// Decisions stay as they were. What differs between kinds of document is given as the functions below.
class TDReplaceLoop {
public:
    // Whether an occurrence names a place in this kind of document; one that does not is left alone
    // and counted in WithoutPlace(). Unset: every occurrence does (a missing place then fails Holds).
    std::function<bool(const TDContextEntry& entry)> KnowsPlace;
    // Whether the occurrence's place holds its word in its context with the letters of the direction
    // wanted (toYo: "е" where "ё" goes); it also prepares the writing of the occurrence's letters. An
    // occurrence whose place does not hold it is left alone and counted in Skipped(). Required.
    std::function<bool(const TDContextEntry& entry, bool toYo)> Holds;
    // Writes one letter of the occurrence last held: offset counts from the word's first character.
    // Required for Replace.
    std::function<void(const TDContextEntry& entry, qsizetype offset, QChar letter)> Write;
    // Called once per occurrence with its index and the count, for progress.
    std::function<void(int done, int total)> OnProgress;

    // Writes the letters of entries; returns the number of occurrences changed. An exception from
    // Write ends the call; the occurrences before it stay changed.
    int Replace(const TDContextEntries& entries);
    int Skipped() const { return fSkipped; }
    int WithoutPlace() const { return fWithoutPlace; }
    // The letters the last Replace wrote.
    int LettersWritten() const { return fLettersWritten; }

    // Sets IsYoInDoc of every occurrence that knows its place (HasDocumentPlace and KnowsPlace) from
    // what the document holds there now (a review read from a list may have been saved after its
    // replacements). Returns the number of occurrences with a place whose word is not there; they stay
    // as they were.
    int ReadYoInDoc(const TDContextEntries& entries) const;

private:
    int fSkipped = 0;
    int fWithoutPlace = 0;
    int fLettersWritten = 0;
};
