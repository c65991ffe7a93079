#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// Qt's own texts (file dialogs, standard buttons, context menus of edit boxes) in Russian, as the rest
// of the program: loads "qtbase_ru.qm" from folder (Qt's translations folder when empty) and installs
// it into the application, which owns it. Returns the installed translator, or null when the file is
// not there (the texts then stay in English).
QTranslator* InstallQtTranslations(QCoreApplication* app, const QString& folder = QString());
