/*
 * Opens the manual found beside the executable, first through the desktop's handler for its file
 * URL and otherwise in a manual window kept in fManual. It also shows the About form modally with
 * the same manual path.
 */
#include "ui/helpcommands.h"

#include "ui/aboutform.h"
#include "ui/manual.h"
#include "ui/manualwindow.h"
#include "ui/messageboxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

void TDHelpCommands::OpenManual() {
    const QString manual = ManualFileName(QCoreApplication::applicationDirPath());
    if (manual.isEmpty()) {
        fMessages.Warn(
            QStringLiteral("Руководство не найдено: файл «tarv.html» должен лежать рядом с программой."));
        return;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        return;
    // No browser to show it: the program shows it itself.
    if (!fManual)
        fManual = new TDManualWindow(manual, fWindow);
    fManual->show();
    fManual->raise();
    fManual->activateWindow();
}

void TDHelpCommands::About() {
    TAboutForm about(ManualFileName(QCoreApplication::applicationDirPath()), fWindow);
    about.exec();
}
