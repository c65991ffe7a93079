#pragma once

#include "core/types.h"

#include <functional>

// The handle of one analysis run, given to the analyser by its caller: progress goes out through it
// and a stop request comes in. The callbacks run on the caller's thread, whatever threads the analyser
// uses inside; the analyser reads the request between its steps.
class TDRunControl {
public:
    // Called once per step (a line, a paragraph, a found word) with the occurrences made so far and
    // where the run stands.
    TDOnFindWordE OnFindWord;
    // Called between steps so that a window can handle pending events (and so a stop request).
    std::function<void()> OnIdle;

    // Called when the source knows how many steps the run takes (after it chose what to analyse).
    std::function<void(int steps)> OnStepCount;
    // Called when the source knows the number of words and paragraphs of what the run covers.
    std::function<void(qint64 words, qint64 paragraphs)> OnDocumentCounts;

    // Asks the run to end before its next step.
    void RequestStop() { fStopRequested = true; }
    // A stop was asked for.
    bool StopRequested() const { return fStopRequested; }

private:
    bool fStopRequested = false;
};
