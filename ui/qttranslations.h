#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (file dialogs, standard buttons, context menus of edit boxes) in Russian, as the rest
// of the program: loads "qtbase_ru.qm" from folder (Qt's translations folder when empty) into the
// application, together with the few texts that file lacks (the file dialog's "Folder"). Returns
// whether "qtbase_ru.qm" was found; without it most of Qt's texts stay in English.
bool InstallQtTranslations(QCoreApplication* app, const QString& folder = QString());

// Takes out what InstallQtTranslations put in.
void RemoveQtTranslations(QCoreApplication* app);
