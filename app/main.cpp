// tarv: the desktop program.

#include "core/dictionaryset.h"
#include "documents/settingsfile.h"
#include "hosts/word/wordhost.h"
#include "review/processes.h"
#include "review/sourcefactory.h"
#include "ui/mainform.h"
#include "ui/qttranslations.h"
#include "ui/welcomeform.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarv"));
    QApplication::setApplicationVersion(QStringLiteral(TARV_VERSION));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Qt's own dialogs and buttons speak Russian, as the rest of the program.
    InstallQtTranslations(&app);

    const QStringList processes = RunningProcessNames();
    const bool inDesign = IsProcessRunning(QStringLiteral("InDesign"), processes);
    const bool inCopy = IsProcessRunning(QStringLiteral("InCopy"), processes);
    const bool wordProcess = IsProcessRunning(QStringLiteral("WINWORD"), processes);
    // Word mode is offered where Word can be reached (LibreOffice Writer: also when the program can start
    // it); it is chosen first only when it runs.
    const bool word = wordProcess || DocumentSourceAvailable(osWord);
    const bool wordRuns = wordProcess || WordHostRunning();
    const QStringList args = QApplication::arguments();

    TWelcomeForm welcome(word, inDesign, inCopy);
    welcome.SetOleServer(TWelcomeForm::DefaultSelection(wordRuns, inDesign, inCopy));
    welcome.exec();
    if (!welcome.ContinueApp())
        return 0;

    TMainForm::Environment env;
    env.OleServer = welcome.OleServer();
    env.SettingsFileName = TDSettingsFile::DefaultFileName(QApplication::applicationFilePath());
    env.DictionaryFolder = DictionaryFolder(QApplication::applicationDirPath());
    env.UserName = CurrentUserName();
    env.CommandLineFile = args.size() > 1 ? args[1] : QString();
    TMainForm window(env);
    window.show();
    return app.exec();
}
