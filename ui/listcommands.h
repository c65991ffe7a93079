#pragma once

#include <QModelIndex>

#include <functional>

class TDControlPanel;
class TDEntriesPanel;
class TDMainStatusBar;
class TDMessageBoxes;
class TDReviewSession;

// The commands on the candidate list: showing it, sorting, grouping, the filter, decisions in bulk,
// accepting a rating, emptying it. Those that change the review wait for a run in progress to stop.
class TDListCommands {
public:
    // What the commands work with: the review, the control panel, the list, the status bar, the message
    // boxes, and what the window does once the shown list has changed (the counts).
    struct Context {
        TDReviewSession* Session = nullptr;
        TDControlPanel* Panel = nullptr;
        TDEntriesPanel* Entries = nullptr;
        TDMainStatusBar* Status = nullptr;
        TDMessageBoxes* Messages = nullptr;
        std::function<void()> Counted;
    };

    explicit TDListCommands(Context context) : c(std::move(context)) {}

    // Shows the review's list as it is; Refresh also keeps the expanded word forms (keepExpanded) and
    // updates the counts.
    void Show();
    void Refresh(bool keepExpanded);
    // Sorts word forms (1 by word, 2 by count) or occurrences (1 by rule, 2 by context).
    void SortWords(int tag, bool keepExpanded = true);
    void SortEntries(int tag);
    // Groups by morphology or not.
    void SetGrouped(bool grouped);
    // Applies the panel's filter to the list; shows everything again.
    void ApplyFilter();
    void ClearFilter();
    // A decision for the selected rows: 1 "Заменять", -1 "Не заменять", 0 "Согласиться с предложенным".
    void Decide(int tag);
    // "Согласиться с предложенным" for the focused word form.
    void AgreeWithSuggestion();
    // A click on the rating icon of the focused occurrence accepts its rating.
    void AcceptRating(const QModelIndex& index);
    // "Очистить": with askUser, asks first.
    void Clear(bool askUser);
    // The status bar's count of undecided occurrences follows a decision.
    void ShowUndecided();

private:
    Context c;
};
