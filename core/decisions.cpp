/*
 * Turns an occurrence's replace level into a decision (ticked, cleared or none) and writes it into
 * entries. NeedsChange compares the decision with what the document holds.
 */
#include "core/decisions.h"

#include "core/contextentries.h"
#include "core/contextentry.h"

bool NeedsChange(const TDContextEntry& entry) {
    // A grayed state matches neither branch.
    return (entry.CheckedState() == cbChecked && !entry.IsYoInDoc()) ||
           (entry.CheckedState() == cbUnchecked && entry.IsYoInDoc());
}

bool HasDocumentPlace(const TDContextEntry& entry) {
    return entry.ChID() > 0 && !entry.TextYoPure().isEmpty();
}

std::optional<TDCheckState> SuggestedDecision(int level, int minLevel) {
    // With minLevel 2, level 1 stays undecided. A minLevel above 2 leaves only the unambiguous
    // level ticked.
    if (level == kLevelUnambiguous || (level >= minLevel && level > 0 && level <= 2))
        return cbChecked;
    if (level == -1 || level == -2)
        return cbUnchecked;
    return std::nullopt;
}

QString WordOfLevel(const TDContextEntry& entry) {
    switch (entry.ReplaceLevel()) {
    case -2:
    case -1:
    case 0:
        return entry.TextE();
    case 1:
    case 2:
    case kLevelUnambiguous:
        return entry.TextYo();
    default:
        return QString();
    }
}

void AgreeWithSuggestion(TDContextEntry& entry, int minLevel) {
    // With no suggestion, the entry keeps its current state.
    if (const auto decision = SuggestedDecision(entry.ReplaceLevel(), minLevel))
        entry.SetCheckedState(*decision);
}

void AgreeWithSuggestions(const TDContextEntries& entries, int minLevel) {
    for (TDContextEntry* e : entries) {
        if (e->Visible())
            AgreeWithSuggestion(*e, minLevel);
    }
}

void ApplyBulkDecision(TDContextEntry& entry, TDBulkDecision decision) {
    switch (decision) {
    case TDBulkDecision::Replace:
        entry.SetCheckedState(cbChecked);
        break;
    case TDBulkDecision::NotReplace:
        entry.SetCheckedState(cbUnchecked);
        break;
    case TDBulkDecision::Suggested:
        // This uses minLevel 1 and grays entries with no suggestion, overwriting an earlier
        // decision; AgreeWithSuggestion would keep it.
        entry.SetCheckedState(SuggestedDecision(entry.ReplaceLevel()).value_or(cbGrayed));
        break;
    }
}
