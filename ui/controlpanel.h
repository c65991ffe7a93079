#pragma once

#include "core/filterbits.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class TDFilterBox;
class TDRunInfoBox;
class TDSearchBox;
class TDSortBox;

// The control panel on the left of the main window: the search options, the information panel of a
// run, the filter boxes, sorting and the replace button. It shows and reports; the window decides.
class TDControlPanel : public QWidget {
    Q_OBJECT
public:
    // The buttons trigger the window's commands: run, stop, replace, clear the filter.
    TDControlPanel(QAction* findAll, QAction* stop, QAction* replace, QAction* filterClear, QWidget* parent);

    // The search options of the next run: words with «ё»; the kinds of words (1, 2 or 3 for both); the
    // all-rules switch; tables and notes; the current story only, and which one (-1: the host's
    // selection decides).
    bool SearchWordsWithYo() const;
    void SetSearchWordsWithYo(bool value);
    int SearchOneTwo() const;
    bool AllRules() const;
    bool SearchAllText() const;
    void SetSearchAllText(bool value);
    bool ActiveStoryOnly() const;
    int ChosenStory() const;
    // The stories to choose the current story from (each one's number and first words); an empty list
    // hides the choice. The choice stays when the list is the same, else the first story is chosen.
    void SetStoryChoices(const QStringList& stories);
    // The caption of "все Stories" as the host names its stories.
    void SetAllStoriesCaption(const QString& caption);
    // What the source has: stories, tables and notes, run statistics, pages.
    void ShowSourceOptions(bool stories, bool tablesAndNotes, bool statistics, bool pages);

    // The information panel of a run: its start with the number of steps, its progress (occurrences
    // found so far; page 0 when the source has no pages), and its end; a failed run brings the search
    // options back.
    void ShowRunStart(int steps);
    // The number of steps, once the run knows it.
    void SetStepCount(int steps);
    // The words and paragraphs of what the run covers ("слов всего", "абзацев всего"), once counted.
    void ShowDocumentCounts(qint64 words, qint64 paragraphs);
    void ShowRunProgress(int step, int added, int found, qint64 elapsedMs, int page);
    void ShowRunEnd();
    void ShowRunFailed();
    // The bar of a replacement: its start with the count, its progress, its end.
    void ShowReplaceStart(int total);
    void ShowReplaceProgress(int done, int total, qint64 elapsedMs);
    void ShowReplaceEnd();
    // Empties the statistics rows.
    void ClearRunInfo();
    // The list was emptied or replaced: the search options, and the groups that need a list (filter,
    // sort, replace) when it holds any.
    void ShowListGroups(bool show);

    // The free-text filter: whether "»" is down, and the text.
    bool CustomFilterOn() const;
    QString CustomFilterText() const;
    // "»": switches the free-text filter and asks for the filter to be applied.
    void ToggleCustomFilter();
    // Ticks every filter box again and lifts "»" (no signal).
    void ResetFilterBoxes();
    // A click on a filter box: its bit flips; the filter applies unless an Alt-click is in progress.
    void FilterBoxClicked(QCheckBox* box);
    // The filter boxes are shown (there is a list).
    bool FilterShown() const;
    // "сгруппировать" as shown.
    bool Grouped() const;
    void SetGrouped(bool grouped);
    // The height the panel needs to show the groups of a list (the filter and sort boxes and the replace
    // button) without scrolling.
    int ListGroupsHeight() const;
    // The panel's last control in the window's tab order.
    QWidget* LastInTabOrder() const;

Q_SIGNALS:
    // A filter box's bit flipped.
    void FilterBitFlipped(TDFilterBit bit);
    // The filter is to be applied to the list.
    void FilterApplyRequested();
    // "сгруппировать" clicked.
    void GroupingClicked(bool grouped);
    // A sort chosen: word forms (1 by word, 2 by count) or occurrences (1 by rule, 2 by context).
    void SortWordsChosen(int kind);
    void SortEntriesChosen(int kind);

private:
    void SetTabOrder();

    QScrollArea* fScroll = nullptr;     // holds the groups
    QHBoxLayout* fReplaceRow = nullptr; // the replace button, below the groups
    TDSearchBox* fSearch = nullptr;
    TDRunInfoBox* fInfo = nullptr;
    TDFilterBox* fFilter = nullptr;
    TDSortBox* fSort = nullptr;
    QPushButton* btn_Replace = nullptr;
};
