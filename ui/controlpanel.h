#pragma once

#include "core/filterbits.h"

#include <QList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDButton;

// The control panel on the left of the main window: the search options, the information panel of a
// run, the filter boxes, sorting and the replace button. It shows and reports; the window decides.
class TDControlPanel : public QWidget {
    Q_OBJECT
public:
    // The buttons trigger the window's commands: run, stop, replace, clear the filter.
    TDControlPanel(QAction* findAll, QAction* stop, QAction* replace, QAction* filterClear, QWidget* parent);

    // "искать 1 (е)" / "искать 2 (е|ё)" as the search restriction: 1, 2 or 3 for both.
    int SearchOneTwo() const;
    // The all-rules switch beside "искать 2".
    bool AllRules() const { return fAllRules; }
    // The stories to choose the current story from (each one's number and first words), shown in
    // cmb_Story beside "текущий Story"; an empty list hides it. The choice stays when the list is the
    // same, else the first story is chosen.
    void SetStoryChoices(const QStringList& stories);
    // The story chosen in cmb_Story (from 0); -1 when it is hidden (the host's selection decides).
    int ChosenStory() const;

    // The information panel of a run: its start with the number of steps, its progress (occurrences
    // found so far; page 0 when the source has no pages), and its end.
    void ShowRunStart(int steps);
    // The number of steps, once the run knows it.
    void SetStepCount(int steps);
    // The words and paragraphs of what the run covers ("слов всего", "абзацев всего"), once counted.
    void ShowDocumentCounts(qint64 words, qint64 paragraphs);
    void ShowRunProgress(int step, int added, int found, qint64 elapsedMs, int page);
    void ShowRunEnd();
    // The bar of a replacement: its start with the count, its progress, its end.
    void ShowReplaceStart(int total);
    void ShowReplaceProgress(int done, int total, qint64 elapsedMs);
    void ShowReplaceEnd();
    // Empties the statistics rows.
    void ClearRunInfo();
    // Shows the groups that need a list (filter, sort, replace) or hides them.
    void ShowListGroups(bool show);

    // The free-text filter: whether "»" is down, and the text.
    bool CustomFilterOn() const;
    QString CustomFilterText() const;
    // "»": switches the free-text filter and asks for the filter to be applied.
    void ToggleCustomFilter();
    // Enter in the free-text box: the filter is on while the box holds a text, and is applied.
    void ApplyCustomFilterText();
    // The panel's last control in the window's tab order.
    QWidget* LastInTabOrder() const;
    // Ticks every filter box again and lifts "»" (no signal).
    void ResetFilterBoxes();
    // A click on a filter box: its bit flips; the filter applies unless an Alt-click is in progress.
    void FilterBoxClicked(QCheckBox* box);

    // The controls, named as the window's.
    QGroupBox* grp_Search = nullptr;
    QCheckBox* chk_SearchWordsWithYo = nullptr;
    QCheckBox* chk_SearchOne = nullptr;
    QCheckBox* chk_SearchTwo = nullptr;
    QToolButton* img_RuleCount = nullptr;
    QCheckBox* chk_SearchAllText = nullptr;
    QRadioButton* rdb_FindActiveStory = nullptr;
    QComboBox* cmb_Story = nullptr;
    QRadioButton* rdb_FindAllStories = nullptr;
    QPushButton* btn_Search = nullptr;
    QWidget* pnl_Info = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* lbl_WordsCount = nullptr;
    QLabel* lbl_ParagraphsCount = nullptr;
    QLabel* lbl_TimeElapsed = nullptr;
    QLabel* lbl_TimeRemain = nullptr;
    QLabel* lbl_WordsPerSecond = nullptr;
    QLabel* lbl_WordsAdded = nullptr;
    QLabel* lbl_CurrentPage = nullptr;
    QList<QWidget*> fInfoStatistics; // the statistics rows; the last two are the page row
    QPushButton* btn_Stop = nullptr;
    QGroupBox* grp_Filter = nullptr;
    QCheckBox* chk_FilterOne = nullptr;
    QCheckBox* chk_FilterTwo = nullptr;
    QCheckBox* chk_FilterR2 = nullptr;
    QCheckBox* chk_FilterR1 = nullptr;
    QCheckBox* chk_FilterR0 = nullptr;
    QCheckBox* chk_FilterR1no = nullptr;
    QCheckBox* chk_FilterR2no = nullptr;
    QCheckBox* chk_FilterYoInDoc = nullptr;
    QCheckBox* chk_FilterChecked = nullptr;
    QCheckBox* chk_FilterUnChecked = nullptr;
    QCheckBox* chk_FilterUnSeen = nullptr;
    QList<QCheckBox*> fFilterRLChecks; // the five rating boxes
    QList<QCheckBox*> fFilterChecks;   // all eleven
    QLineEdit* edt_FilterCustom = nullptr;
    TDButton* btn_FilterCustomApply = nullptr;
    QPushButton* btn_FilterClear = nullptr;
    QGroupBox* grp_Sort = nullptr;
    QCheckBox* chk_Morfology = nullptr;
    TDButton* btn_SortLevel1 = nullptr;
    TDButton* btn_SortLevel2 = nullptr;
    QPushButton* btn_Replace = nullptr;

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

protected:
    // Alt-clicks on the rating boxes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* CreateFilterGroup(QAction* filterClear);
    void SetTabOrder();
    void FilterRatingPressed(QCheckBox* box, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    void FilterRatingReleased(QCheckBox* box);

    bool fAllRules = false;
    bool fAltPressed = false;
};
