#pragma once

#include "core/types.h"

#include <functional>

// What the caller of an InDesign or InCopy analysis passes in to follow and end the run. Any of them
// may be unset.
struct TDHostRunHooks {
    // Progress: raised once for every found word that the run accepts, with the occurrences added so
    // far and the number of paragraphs begun (WordID); Page, Line and Column are 0, the kind skMidle.
    TDOnFindWordE OnFindWordE;
    // Lets pending window events run; called before every paragraph and every found text.
    std::function<void()> ProcessEvents;
    // A stop request, read at the start of every paragraph; true ends the run there, and what was
    // found so far stays.
    std::function<bool()> StopRequested;
};
