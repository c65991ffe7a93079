#pragma once

#include "core/types.h"

#include <QString>

#include <optional>

class TDContextEntry;
class TDContextEntries;

// Whether the document must change at this occurrence: "ё" wanted where it has "е" (ticked), or
// "е" wanted where it has "ё" (cleared). An undecided occurrence never needs a change.
bool NeedsChange(const TDContextEntry& entry);

// Whether an occurrence knows its place in a document held as lines (ChID and the ё-form); one read
// from a replacement list of the five-field form does not.
bool HasDocumentPlace(const TDContextEntry& entry);

// The decision a replace level suggests: «ё» for an unambiguous word and for a level from minLevel
// to 2, «е» for -1 and -2; none for anything else (0, a level below minLevel).
std::optional<TDCheckState> SuggestedDecision(int level, int minLevel = 1);

// The word a rating shows for an occurrence: the е-text for levels -2 to 0, the suggestion for 1, 2
// and 777; empty for any other level.
QString WordOfLevel(const TDContextEntry& entry);

// Decides one occurrence by its rating, as an automatic run does: what SuggestedDecision gives, and
// nothing changes where it gives none.
void AgreeWithSuggestion(TDContextEntry& entry, int minLevel = 1);

// The same for every visible occurrence of a list.
void AgreeWithSuggestions(const TDContextEntries& entries, int minLevel = 1);

// The bulk decisions of the list's popup menu, by their tag.
enum class TDBulkDecision {
    Replace = 1,     // "Заменять": «ё»
    NotReplace = -1, // "Не заменять": «е»
    Suggested = 0 // "Согласиться с предложенным": as the rating suggests, undecided without one
};

// Sets one occurrence as a bulk decision does.
void ApplyBulkDecision(TDContextEntry& entry, TDBulkDecision decision);
