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
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>

namespace {

// The executable names of the hosts as the process list shows them.
const QString kInDesignProcess = QStringLiteral("InDesign");
const QString kInCopyProcess = QStringLiteral("InCopy");
const QString kWordProcess = QStringLiteral("WINWORD");

// The program's icon at the sizes the desktop's theme has, the same pictures as the menu entry's.
QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/tarv/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

QString CommandLineFile(const QStringList& arguments) {
    return arguments.size() > 1 ? arguments[1] : QString();
}

} // namespace

TDProgram::Environment TDProgram::FromProcess() {
    Environment env;
    env.Arguments = QCoreApplication::arguments();
    env.ProcessNames = RunningProcessNames();
    env.SettingsFileName = TDSettingsFile::DefaultFileName(QCoreApplication::applicationFilePath());
    env.OldSettingsFile = TDSettingsFile::OldFileName(QCoreApplication::applicationFilePath());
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

    QString moved;
    TMainForm::Environment env;
    env.OleServer = welcome.OleServer();
    env.SettingsFileName = TDSettingsFile::MoveOldFile(fEnv.OldSettingsFile, fEnv.SettingsFileName, &moved);
    env.DictionaryFolder = fEnv.DictionaryFolder;
    env.UserName = fEnv.UserName;
    env.CommandLineFile = CommandLineFile(fEnv.Arguments);
    env.MessageBoxAnswer = fEnv.MessageBoxAnswer;
    fWindow = std::make_unique<TMainForm>(env);
    fWindow->show();
    if (!moved.isEmpty())
        fWindow->ShowMessage(QMessageBox::Information, moved, QMessageBox::Ok);
    return true;
}

int TDProgram::Exec() {
    return fWindow ? QApplication::exec() : 0;
}

// What `tarv --help` prints.
const char* const kProgramHelp =
    "tarv — ё-фикация документов: находит слова, которые в тексте написаны через «е», а пишутся\n"
    "через «ё» (пришел → пришёл, еще → ещё), оценивает неоднозначные (все/всё, ее/её), показывает\n"
    "каждое вхождение для проверки и записывает «ё» в НОВУЮ копию документа.\n"
    "\n"
    "Использование:\n"
    "  tarv [ФАЙЛ]       открыть окно программы; ФАЙЛ откроется после выбора источника документов\n"
    "  tarv --help       эта справка\n"
    "  tarv --version    версия\n"
    "\n"
    "При запуске программа спрашивает, откуда брать документы:\n"
    "  файлы             FB2, HTML, XML, TXT, RTF, а также *.docx, *.odt, *.epub и *.fb2.zip,\n"
    "                    которые программа читает сама\n"
    "  Adobe InDesign    вёрстка *.idml\n"
    "  Adobe InCopy      материалы *.icml\n"
    "  LibreOffice Writer (вместо MS Word)  *.doc, *.docx, *.odt, *.rtf в LibreOffice Writer\n"
    "Для ФАЙЛА заранее выбран источник, который его читает. Исходный документ не меняется:\n"
    "«Сохранить как...» пишет новый файл «ФАЙЛ (ё).расширение».\n"
    "\n"
    "Файлы:\n"
    "  ~/.config/tarv/tarv.ini  настройки и список пользовательских словарей (файл настроек,\n"
    "                    оставленный прежней версией рядом с программой, переносится сюда\n"
    "                    при первом запуске)\n"
    "  ~/.cache/tarv/    образ словарей, собранный заново, когда папка словарей закрыта для записи\n"
    "  Словари и руководство tarv.html лежат рядом с программой, в её подпапке «Словари» или,\n"
    "  у установленной программы, в ../share/tarv.\n"
    "\n"
    "Переменные окружения:\n"
    "  TARV_WRITER_PIPE     канал, на котором программа ищет LibreOffice Writer (по умолчанию\n"
    "                       tarv_<uid>)\n"
    "  TARV_WORD_SIMULATOR  имитация Word: открытые в ней текстовые файлы через «:»\n"
    "\n"
    "Команды без окна — tarv-cli (см. tarv-cli --help).\n";

int RunProgram(int argc, char** argv) {
    // The help and the version need no display.
    if (argc > 1) {
        const QByteArray first(argv[1]);
        if (first == "--help" || first == "-h") {
            std::fputs(kProgramHelp, stdout);
            return 0;
        }
        if (first == "--version") {
            std::printf("tarv %s\n", TARV_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tarv"));
    QApplication::setApplicationVersion(QStringLiteral(TARV_VERSION));
    // The menu entry and the taskbar find the program's icon and name by its desktop file.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarv"));
    QApplication::setWindowIcon(ProgramIcon());
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // Qt's own dialogs and buttons speak Russian, as the rest of the program.
    InstallQtTranslations(&app);

    TDProgram program(TDProgram::FromProcess());
    if (!program.Start())
        return 0;
    return program.Exec();
}
