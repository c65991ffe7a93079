#pragma once

// A Word whose searches can take in the footnotes and endnotes of the active document. Word's finds and
// moves walk the main text; with the notes taken in, the text of every note follows it (footnotes, then
// endnotes, each in document order), so that finds, moves, contexts and replacements reach them as they
// reach the body. A Word implementation offers it beside TDWordOperations when it can.
class TDWordNotesOption {
public:
    virtual ~TDWordNotesOption() = default;

    // Whether the notes follow the main text; off at first.
    virtual bool NotesIncluded() const = 0;
    // Takes the notes in or leaves them out, from the next operation on. Failures are TDWordError.
    virtual void SetNotesIncluded(bool include) = 0;
};
