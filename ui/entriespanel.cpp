/*
 * Builds a vertical splitter with the candidate tree view on top and the details pane below. It
 * wires the view's model, delegate and selection to the panel's own signals and gives the list a
 * popup menu of three decisions. SetList swaps the model's list and, when asked, keeps word forms
 * expanded by remembering their TDWord2Replace pointers across the swap. The selection helpers
 * turn view indexes into occurrences or word forms through the model's static EntryOf and WordOf,
 * and a word form row stands for its visible occurrences.
 */
#include "ui/entriespanel.h"

#include "core/contextentry.h"
#include "core/word2replace.h"
#include "ui/candidatedelegate.h"
#include "ui/candidatelistmodel.h"
#include "ui/candidatetreeview.h"
#include "ui/detailspane.h"

#include <QAction>
#include <QMenu>
#include <QSet>

TDEntriesPanel::TDEntriesPanel(QWidget* parent) : QSplitter(Qt::Vertical, parent) {
    setObjectName(QStringLiteral("split_Entries"));
    setHandleWidth(7);
    setChildrenCollapsible(false);

    vst_Main = new TDCandidateTreeView(this);
    vst_Main->setObjectName(QStringLiteral("vst_Main"));
    QFont listFont = vst_Main->font();
    listFont.setPointSize(9);
    vst_Main->setFont(listFont);
    fListModel = new TDCandidateListModel(this);
    fListDelegate = new TDCandidateDelegate(this);
    vst_Main->setModel(fListModel);
    vst_Main->setItemDelegate(fListDelegate);
    vst_Main->setMinimumHeight(50);
    // The view creates its selection model in setModel, so this connect has to come after it.
    connect(vst_Main->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { Q_EMIT CurrentChanged(current); });
    connect(fListDelegate, &TDCandidateDelegate::IconClicked, this, &TDEntriesPanel::IconClicked);
    connect(fListModel, &TDCandidateListModel::EntryChecked, this, [this] { Q_EMIT EntryChecked(); });
    CreatePopupMenu();

    fDetails = new TDDetailsPane(this);
    connect(fDetails, &TDDetailsPane::ShowPreviousToggled, this, &TDEntriesPanel::ShowPreviousToggled);
    addWidget(vst_Main);
    addWidget(fDetails);
    // Extra height goes to the list and the pane keeps its size. setSizes only sets the starting
    // split of 400 to 94, shared out in that proportion over the height there is.
    setStretchFactor(0, 1);
    setStretchFactor(1, 0);
    setSizes({400, 94});
}

void TDEntriesPanel::CreatePopupMenu() {
    // The popup menu of the list: decisions for the selected rows, with keys that work in the list.
    ppm_MainVST = new QMenu(vst_Main);
    // Name becomes the action's object name; Tag is the value DecisionChosen carries.
    struct Decision {
        const char* Name;
        QString Caption;
        int Tag;
        QList<QKeySequence> Keys;
    };
    // Insert gives 1, Delete gives -1, and Return or Enter gives 0.
    const Decision decisions[] = {
        {"mni_Replace", QStringLiteral("&Заменять"), 1, {QKeySequence(Qt::Key_Insert)}},
        {"mni_NotReplace", QStringLiteral("&Не заменять"), -1, {QKeySequence(Qt::Key_Delete)}},
        {"mni_AgreeWithSugst",
         QStringLiteral("&Согласиться с предложенным"),
         0,
         {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}}};
    for (const Decision& d : decisions) {
        QAction* a = ppm_MainVST->addAction(d.Caption);
        a->setObjectName(QString::fromLatin1(d.Name));
        a->setData(d.Tag);
        a->setShortcuts(d.Keys);
        // The keys act only while the list itself has the focus, so Delete or Return typed
        // elsewhere reach their own widgets.
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setShortcutVisibleInContextMenu(true);
        // A widget-context shortcut fires only for an action added to that widget; being in the
        // menu alone would only show it.
        vst_Main->addAction(a);
        // The tag is copied into the lambda because d is local to the loop.
        connect(a, &QAction::triggered, this, [this, tag = d.Tag] { Q_EMIT DecisionChosen(tag); });
    }
    // For a scroll area the requested position is in viewport coordinates, hence the mapping
    // through the viewport.
    connect(vst_Main, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { ppm_MainVST->popup(vst_Main->viewport()->mapToGlobal(pos)); });
}

void TDEntriesPanel::SetContextsHoldMarkup(bool markup) {
    fListModel->SetContextsHoldMarkup(markup);
    fDetails->SetContextsHoldMarkup(markup);
}

void TDEntriesPanel::SetList(TDWords2Replace* list, bool grouped, bool keepExpanded) {
    // Expanded forms are remembered by pointer, not by row, because rows can move when the
    // grouping or the order changes. A form stays expanded only if the same object is in the new
    // list. Only top-level rows are scanned.
    QSet<const TDWord2Replace*> expanded;
    if (keepExpanded) {
        for (int i = 0; i < fListModel->rowCount(); ++i) {
            const QModelIndex idx = fListModel->index(i, 0);
            if (vst_Main->isExpanded(idx))
                expanded.insert(TDCandidateListModel::WordOf(idx));
        }
    }
    fListModel->SetList(list, grouped);
    if (!expanded.isEmpty()) {
        // Updates stay off while the rows are expanded again, so the view repaints once rather
        // than once per row.
        vst_Main->setUpdatesEnabled(false);
        for (int i = 0; i < fListModel->rowCount(); ++i) {
            const QModelIndex idx = fListModel->index(i, 0);
            if (expanded.contains(TDCandidateListModel::WordOf(idx)))
                vst_Main->setExpanded(idx, true);
        }
        vst_Main->setUpdatesEnabled(true);
    }
}

void TDEntriesPanel::RepaintAll() {
    fListModel->RepaintAll();
}

void TDEntriesPanel::SetShowEntriesCount(bool show) {
    fListModel->SetShowEntriesCount(show);
    vst_Main->viewport()->update();
}

void TDEntriesPanel::ExpandAll(bool expand) {
    if (expand)
        vst_Main->expandAll();
    else
        vst_Main->collapseAll();
}

QList<TDContextEntry*> TDEntriesPanel::SelectedEntries() const {
    QList<TDContextEntry*> targets;
    // A selected occurrence row adds itself, and a selected word form row adds only its Visible
    // occurrences. If a form and one of its occurrences are both selected, that occurrence is
    // listed twice.
    for (const QModelIndex& index : vst_Main->selectionModel()->selectedRows()) {
        if (TDContextEntry* e = TDCandidateListModel::EntryOf(index)) {
            targets << e;
        } else if (TDWord2Replace* w = TDCandidateListModel::WordOf(index)) {
            for (TDContextEntry* entry : w->ContextEntries()) {
                if (entry->Visible())
                    targets << entry;
            }
        }
    }
    return targets;
}

TDWord2Replace* TDEntriesPanel::FocusedWord() const {
    const QModelIndex focused = vst_Main->currentIndex();
    return focused.isValid() ? TDCandidateListModel::WordOf(focused) : nullptr;
}

TDContextEntry* TDEntriesPanel::SelectedEntry() const {
    // The focused row counts only when nothing is selected. If the first selected index is a word
    // form row, EntryOf gives null even when the focused row is an occurrence.
    const QModelIndexList selected = vst_Main->selectionModel()->selectedIndexes();
    const QModelIndex first = selected.isEmpty() ? vst_Main->currentIndex() : selected.first();
    return TDCandidateListModel::EntryOf(first);
}
