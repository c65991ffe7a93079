#pragma once

#include <QString>

#include <functional>

class TDMessageBoxes;
class TDReviewSession;

// The question before unsaved work is dropped (by opening another document or list, or closing the
// program): replacements that no "Сохранить как..." has written, then decisions that no replacement
// list holds. The user saves, drops or stays.
class TDUnsavedWorkGuard {
public:
    // What the guard can do to keep the work: save the document (it stays changed when not saved), save
    // the list (true when it was written), and whether a list can be saved now.
    struct Savers {
        std::function<void()> SaveDocument;
        std::function<bool()> SaveList;
        std::function<bool()> CanSaveList;
    };

    TDUnsavedWorkGuard(TDReviewSession& session, TDMessageBoxes& messages, Savers savers)
        : fSession(session), fMessages(messages), fSavers(std::move(savers)) {}

    // Asks about the document's replacements, then the decisions (before: what would drop them,
    // "закрытием программы"). True to go on: nothing unsaved, dropped, or saved.
    bool ConfirmDropChanges(const QString& before);
    // The same for the decisions alone.
    bool ConfirmDropDecisions(const QString& before);

private:
    TDReviewSession& fSession;
    TDMessageBoxes& fMessages;
    Savers fSavers;
};
