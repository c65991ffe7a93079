#pragma once

#include "core/filterbits.h"

#include <QString>

class TDWords2Replace;

// The filter of the candidate list, without widgets: two bit masks that mirror the filter boxes and
// an optional free text. Applying it stores the result in the model (Visible, VisibleCount); the list
// view then reads it once.
class TDFilterController {
public:
    // The word-kind bits (unambiguous, ambiguous) that are shown.
    TDFilterBits WordFilter() const { return fWordFilter; }
    // The bits of an occurrence's filter value that are shown; kFilterAll shows everything.
    TDFilterBits EntryFilter() const { return fEntryFilter; }
    // The free-text filter: on or off, and its text (matched exactly, letter case significant).
    bool CustomOn() const { return fCustomOn; }
    void SetCustom(bool on, const QString& text);

    // Flips the bit of a filter box (the word-kind bits flip in both masks).
    void Flip(TDFilterBit bit);
    // Back to showing everything (masks only; see ShowAll for the model).
    void Reset();

    // Computes visibility for every word form and occurrence of list. Returns the number of
    // visible occurrences.
    int Apply(TDWords2Replace& list) const;
    // Shows every word form and occurrence of list.
    static void ShowAll(TDWords2Replace& list);

private:
    TDFilterBits fWordFilter = kFilterWordKinds;
    TDFilterBits fEntryFilter = kFilterAll;
    bool fCustomOn = false;
    QString fCustomText;
};
