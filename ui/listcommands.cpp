/*
 * Carries out the candidate-list commands on the review session, then gives the entries panel the
 * shown list again and updates either the counts or the status bar's undecided count. Sorting,
 * grouping, filtering and clearing are deferred through WhenIdle, while decisions and accepting a
 * rating act at once.
 */
#include "ui/listcommands.h"

#include "review/reviewsession.h"
#include "ui/candidatelistmodel.h"
#include "ui/candidatetreeview.h"
#include "ui/controlpanel.h"
#include "ui/entriespanel.h"
#include "ui/mainstatusbar.h"
#include "ui/messageboxes.h"

#include <QMessageBox>

void TDListCommands::Show() {
    c.Entries->SetList(&c.Session->ShownList(), c.Session->Grouped());
}

void TDListCommands::Refresh(bool keepExpanded) {
    c.Entries->SetList(&c.Session->ShownList(), c.Session->Grouped(), keepExpanded);
    c.Counted();
}

void TDListCommands::SortWords(int tag, bool keepExpanded) {
    c.Session->WhenIdle([this, tag, keepExpanded] {
        c.Session->SortWords(tag);
        Refresh(keepExpanded);
    });
}

void TDListCommands::SortEntries(int tag) {
    c.Session->WhenIdle([this, tag] {
        c.Session->SortEntries(tag);
        Refresh(true);
    });
}

void TDListCommands::SetGrouped(bool grouped) {
    // The panel's switch changes at once, while the session's grouping waits for WhenIdle. The two
    // can differ until a run in progress stops.
    c.Panel->SetGrouped(grouped);
    c.Session->WhenIdle([this, grouped] {
        c.Session->SetGrouped(grouped);
        Show();
        c.Counted();
    });
}

void TDListCommands::ApplyFilter() {
    c.Session->WhenIdle([this] {
        // The free-text state is read when the deferred call runs, not when ApplyFilter is called,
        // so edits made in between are included.
        c.Session->Filter().SetCustom(c.Panel->CustomFilterOn(), c.Panel->CustomFilterText());
        c.Session->ApplyFilter();
        Refresh(true);
    });
}

void TDListCommands::ClearFilter() {
    // The boxes are reset at once, but the session's filter is cleared only when it is idle.
    c.Panel->ResetFilterBoxes();
    c.Session->WhenIdle([this] {
        c.Session->ClearFilter();
        Refresh(true);
    });
}

void TDListCommands::Decide(int tag) {
    c.Session->ApplyBulkDecision(c.Entries->SelectedEntries(), TDBulkDecision(tag));
    c.Entries->RepaintAll();
    ShowUndecided();
}

void TDListCommands::AgreeWithSuggestion() {
    TDWord2Replace* w = c.Entries->FocusedWord();
    if (!w)
        return;
    c.Session->AgreeWithSuggestion(*w);
    c.Entries->RepaintAll();
    ShowUndecided();
}

void TDListCommands::AcceptRating(const QModelIndex& index) {
    // A click on any row other than the current one is ignored, so only the rating of the
    // occurrence already focused is accepted.
    if (index != c.Entries->View()->currentIndex())
        return;
    TDContextEntry* e = TDCandidateListModel::EntryOf(index);
    // Nothing is repainted when the row holds no occurrence or the session declines the rating.
    if (!e || !c.Session->AcceptRating(*e))
        return;
    c.Entries->RepaintAll();
    ShowUndecided();
}

void TDListCommands::Clear(bool askUser) {
    c.Session->WhenIdle([this, askUser] {
        // The question is asked inside the deferred call, so it appears only once the session is
        // idle. Any answer except Yes leaves the list as it is.
        if (askUser && c.Messages->Show(QMessageBox::Question,
                                        QStringLiteral("Вы действительно хотите очистить список замен?"),
                                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        c.Session->Clear();
    });
}

void TDListCommands::ShowUndecided() {
    c.Status->ShowUndecided(c.Session->Entries());
}
