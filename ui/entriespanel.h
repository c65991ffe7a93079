#pragma once

#include <QList>
#include <QModelIndex>
#include <QSplitter>

class QMenu;
class TDCandidateDelegate;
class TDCandidateListModel;
class TDCandidateTreeView;
class TDContextEntry;
class TDDetailsPane;
class TDWord2Replace;
class TDWords2Replace;

// The right side of the main window: the candidate list with its popup menu of decisions, and below it
// the details pane with the focused occurrence's sentence.
class TDEntriesPanel : public QSplitter {
    Q_OBJECT
public:
    explicit TDEntriesPanel(QWidget* parent);

    // The list and the pane.
    TDCandidateTreeView* View() const { return vst_Main; }
    TDDetailsPane* Details() const { return fDetails; }
    // Shows a list (null: none), grouped by morphology or not; with keepExpanded the word forms that
    // were expanded stay so.
    void SetList(TDWords2Replace* list, bool grouped, bool keepExpanded = false);
    // Paints every row again (after decisions).
    void RepaintAll();
    // Whether the word form rows show their number of occurrences.
    void SetShowEntriesCount(bool show);
    // Whether the contexts hold markup (FB2, HTML, XML): the list and the pane show the text it stands
    // for.
    void SetContextsHoldMarkup(bool markup);
    // Expands or collapses every word form.
    void ExpandAll(bool expand);
    // The occurrences of the selected rows: an occurrence row itself, a word form row all its visible
    // occurrences.
    QList<TDContextEntry*> SelectedEntries() const;
    // The word form of the focused row, or of the occurrence it is (null when there is none).
    TDWord2Replace* FocusedWord() const;
    // The first selected occurrence, else the focused one (null when neither is one).
    TDContextEntry* SelectedEntry() const;

Q_SIGNALS:
    // The focused row changed.
    void CurrentChanged(const QModelIndex& current);
    // The rating icon of a row was clicked.
    void IconClicked(const QModelIndex& index);
    // A decision from the popup menu or its keys: 1 "Заменять", -1 "Не заменять", 0 "Согласиться с
    // предложенным".
    void DecisionChosen(int tag);
    // A row's box was ticked or cleared.
    void EntryChecked();
    // The pane's switch for the line before flipped.
    void ShowPreviousToggled();

private:
    void CreatePopupMenu();

    TDCandidateTreeView* vst_Main = nullptr;
    TDCandidateListModel* fListModel = nullptr;
    TDCandidateDelegate* fListDelegate = nullptr;
    QMenu* ppm_MainVST = nullptr;
    TDDetailsPane* fDetails = nullptr;
};
