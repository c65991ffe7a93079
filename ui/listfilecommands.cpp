/*
 * Saves, loads and exports the review session's replacement lists. File names are chosen through
 * the Context's ChooseFile, and session work runs through RunReported. The starting folder is the
 * folder of the list name offered by the document source, then (for loading) the last lists
 * folder, then Documents. Load records the chosen file among the recent lists before calling Open.
 * Open waits for an idle session, asks before dropping decisions, and runs Loaded only after a
 * successful read.
 */
#include "ui/listfilecommands.h"

#include "core/filetypes.h"
#include "review/reviewsession.h"
#include "review/sourcelists.h"
#include "settings/recentfiles.h"
#include "settings/settingsfile.h"
#include "ui/mainstatusbar.h"
#include "ui/messageboxes.h"
#include "ui/unsavedworkguard.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QWidget>

namespace {

QString ExistingFolder(const QString& folder) {
    // An empty name, or a path that is not a directory, gives an empty string, so callers can move
    // on to the next fallback.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

const QStringList& ListFilters() {
    static const QStringList filters = {QStringLiteral("Список замен (*.wtr)"),
                                        QStringLiteral("Текстовый файл (*.txt)"),
                                        QStringLiteral("Все файлы (*.*)")};
    return filters;
}

// The name the source offers for the document's replacement list; empty when it has none.
QString ListFileName(TDDocumentSource& source) {
    const TDSourceLists* lists = source.Lists();
    // When the source has no lists, the name is empty.
    return lists ? lists->ListFileName() : QString();
}

} // namespace

bool TDListFileCommands::Save() {
    // With no word forms there is nothing to save, so false is returned without showing the
    // chooser.
    if (c.Session->Words2Replace().Count() == 0)
        return false;
    TDFileChoice choice;
    choice.Save = true;
    choice.Title = QStringLiteral("Список замен: сохранение.");
    choice.Filters = ListFilters();
    const QString candidate = ListFileName(c.Session->Source());
    choice.FileName = candidate;
    // The offered folder is used only when the source offered a name and that folder exists;
    // otherwise Documents is used.
    choice.Folder = ExistingFolder(QFileInfo(candidate).absolutePath());
    if (candidate.isEmpty() || choice.Folder.isEmpty())
        choice.Folder = DocumentsFolder();
    const QString chosen = c.ChooseFile(choice);
    if (chosen.isEmpty())
        return false;
    const QString fileName = SaveFileName(chosen, QStringLiteral(".wtr"));
    // The folder is remembered before saving, so it is kept even when the save then fails.
    c.Settings->LastOpenedWTRFolder = QFileInfo(fileName).absolutePath();
    // The window is redrawn after the chooser closes and before the slow save.
    c.Window->repaint();
    // When the save fails, the status bar is left unchanged and false is returned.
    if (!c.Messages->RunReported([&] { c.Session->SaveList(fileName); }))
        return false;
    c.Status->SetInfo(QStringLiteral("список замен сохранён: %1").arg(QFileInfo(fileName).fileName()));
    return true;
}

void TDListFileCommands::Load() {
    TDFileChoice choice;
    choice.Title = QStringLiteral("Список замен: загрузка.");
    choice.Filters = ListFilters();
    const QString candidate = ListFileName(c.Session->Source());
    choice.Folder = ExistingFolder(QFileInfo(candidate).absolutePath());
    if (candidate.isEmpty() || choice.Folder.isEmpty())
        choice.Folder = ExistingFolder(c.Settings->LastOpenedWTRFolder);
    if (choice.Folder.isEmpty())
        choice.Folder = DocumentsFolder();
    const QString chosen = c.ChooseFile(choice);
    if (chosen.isEmpty())
        return;
    const QString absolute = QFileInfo(chosen).absoluteFilePath();
    // The chosen file is recorded before Open, so it stays among the recent lists even when the
    // user then declines to drop decisions or the read fails.
    TDRecentFiles lists(4, TDRecentFiles::rpMoveToFront);
    lists.SetItems(c.Settings->OpenedWTRFiles);
    lists.Add(absolute);
    c.Settings->OpenedWTRFiles = lists.Items();
    c.Settings->LastOpenedWTRFolder = QFileInfo(absolute).absolutePath();
    Open(absolute);
}

bool TDListFileCommands::Open(const QString& fileName) {
    // During a run, Open queues itself with the same name and returns false at once. The deferred
    // call's result is dropped, so the caller sees false even if the list loads later.
    if (c.Session->Running()) {
        c.Session->WhenIdle([this, fileName] { Open(fileName); });
        return false;
    }
    if (!c.Guard->ConfirmDropDecisions(QStringLiteral("загрузкой другого списка")))
        return false;
    c.Window->repaint();
    // Pending events are handled so that the window is up to date before the read blocks.
    QCoreApplication::processEvents();
    bool loaded = false;
    // loaded carries the outcome and stays false when the call reported through RunReported does
    // not complete.
    c.Messages->RunReported([&] { loaded = c.Session->LoadList(fileName); });
    if (loaded) {
        c.Loaded();
        c.Status->SetInfo(QString());
    }
    return loaded;
}

void TDListFileCommands::ExportDuals() {
    TDFileChoice choice;
    choice.Save = true;
    // Only Save is set, so unlike Save and Load the chooser gets no title, filters or starting
    // folder.
    const QString chosen = c.ChooseFile(choice);
    if (chosen.isEmpty())
        return;
    const QString fileName = SaveFileName(chosen, QStringLiteral(".txt"));
    // "Готово." is shown only when the export is reported as done.
    if (c.Messages->RunReported([&] { c.Session->ExportDuals(fileName); }))
        c.Messages->Show(QMessageBox::Information, QStringLiteral("Готово."), QMessageBox::Ok);
}
