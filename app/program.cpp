#include "app/program.h"

#include "app/processes.h"
#include "core/dictionaryset.h"
#include "review/sourcefactory.h"
#include "settings/settingsfile.h"
#include "ui/mainform.h"
#include "ui/qttranslations.h"
#include "ui/welcomeform.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

// The executable names of the hosts as the process list shows them.
const QString kInDesignProcess = QStringLiteral("InDesign");
const QString kInCopyProcess = QStringLiteral("InCopy");
const QString kWordProcess = QStringLiteral("WINWORD");

QString CommandLineFile(const QStringList& arguments) {
    return arguments.size() > 1 ? arguments[1] : QString();
}

} // namespace

TDProgram::Environment TDProgram::FromProcess() {
    Environment env;
    env.Arguments = QCoreApplication::arguments();
    env.ProcessNames = RunningProcessNames();
    env.SettingsFileName = TDSettingsFile::DefaultFileName(QCoreApplication::applicationFilePath());
    env.DictionaryFolder = DictionaryFolder(QCoreApplication::applicationDirPath());
    env.UserName = CurrentUserName();
    return env;
}

TDProgram::TDProgram(const Environment& env) : fEnv(env) {}

TDProgram::~TDProgram() = default;

TDOleServer TDProgram::FirstChoice() const {
    // A document named on the command line goes to the mode that reads it, so that Enter opens it.
    const QString file = CommandLineFile(fEnv.Arguments);
    if (!file.isEmpty()) {
        const std::optional<TDOleServer> reader = SourceKindOfFile(file);
        if (reader && DocumentSourceAvailable(*reader))
            return *reader;
    }
    // Word mode is chosen first only when Word (or the office standing in for it) runs.
    const bool wordRuns = IsProcessRunning(kWordProcess, fEnv.ProcessNames) || DocumentSourceRunning(osWord);
    return TWelcomeForm::DefaultSelection(wordRuns, IsProcessRunning(kInDesignProcess, fEnv.ProcessNames),
                                          IsProcessRunning(kInCopyProcess, fEnv.ProcessNames));
}

bool TDProgram::Start() {
    // Word mode is offered where Word can be reached (LibreOffice Writer: also when the program can
    // start it); InDesign and InCopy always, since the program reads their files itself.
    const bool word = IsProcessRunning(kWordProcess, fEnv.ProcessNames) || DocumentSourceAvailable(osWord);
    TWelcomeForm welcome(word, DocumentSourceAvailable(osInDesign), DocumentSourceAvailable(osInCopy));
    welcome.SetOleServer(FirstChoice());
    welcome.exec();
    if (!welcome.ContinueApp())
        return false;

    TMainForm::Environment env;
    env.OleServer = welcome.OleServer();
    env.SettingsFileName = fEnv.SettingsFileName;
    env.DictionaryFolder = fEnv.DictionaryFolder;
    env.UserName = fEnv.UserName;
    env.CommandLineFile = CommandLineFile(fEnv.Arguments);
    env.MessageBoxAnswer = fEnv.MessageBoxAnswer;
    fWindow = std::make_unique<TMainForm>(env);
    fWindow->show();
    return true;
}

int TDProgram::Exec() {
    return fWindow ? QApplication::exec() : 0;
}

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarv"));
    QApplication::setApplicationVersion(QStringLiteral(TARV_VERSION));
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Qt's own dialogs and buttons speak Russian, as the rest of the program.
    InstallQtTranslations(&app);

    TDProgram program(TDProgram::FromProcess());
    if (!program.Start())
        return 0;
    return program.Exec();
}
