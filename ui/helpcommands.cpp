#include "ui/helpcommands.h"

#include "ui/aboutform.h"
#include "ui/manual.h"
#include "ui/messageboxes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

void TDHelpCommands::OpenManual() {
    const QString manual = ManualFileName(QCoreApplication::applicationDirPath());
    if (manual.isEmpty()) {
        fMessages.Warn(
            QStringLiteral("Руководство не найдено: файл «tarv.html» должен лежать рядом с программой."));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(manual)))
        fMessages.Warn(QStringLiteral("Не удалось открыть руководство «%1» в браузере.")
                           .arg(QDir::toNativeSeparators(manual)));
}

void TDHelpCommands::About() {
    TAboutForm about(ManualFileName(QCoreApplication::applicationDirPath()), fWindow);
    about.exec();
}
