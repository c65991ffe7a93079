#pragma once

#include "core/types.h"

#include <QString>
#include <QStringList>

#include <memory>

class TMainForm;

// The desktop program from the start-up choice to the end of its message loop, as main() runs it: the
// start-up dialog, shown modally, chooses the document source for the whole run (preselecting the mode
// that reads a file named on the command line); then the main window is made, connects to its host and
// opens that file. Tests start it the same way with an environment of their own (tests/ui/startup.h).
class TDProgram {
public:
    // What the program takes from its surroundings. FromProcess() reads the real ones.
    struct Environment {
        QStringList Arguments;     // the command line, the program's name first; then a document to open
        QStringList ProcessNames;  // the executable names of the running processes (which hosts run)
        QString SettingsFileName;  // the INI file
        QString OldSettingsFile;   // one an earlier version kept beside the program: moved at start
        QString DictionaryFolder;  // the folder of the standard dictionaries
        QString UserName;          // the login name
        int MessageBoxAnswer = -1; // >= 0: the main window's message boxes answer this at once (tests)
    };
    // The environment of this process (needs the QApplication).
    static Environment FromProcess();

    explicit TDProgram(const Environment& env);
    ~TDProgram();
    TDProgram(const TDProgram&) = delete;
    TDProgram& operator=(const TDProgram&) = delete;

    // Shows the start-up dialog and waits for it; when the user goes on, moves OldSettingsFile to
    // SettingsFileName (saying so once the window shows), makes and shows the main window (which
    // connects to its host and opens the command-line file). False when the dialog was closed
    // without "Продолжим": the program ends without a main window.
    bool Start();
    // The source the start-up dialog offers first: the mode that reads the command-line file, else the
    // host that runs alone, else files.
    TDOleServer FirstChoice() const;
    // The main window, once Start has made it.
    TMainForm* MainForm() const { return fWindow.get(); }
    // Runs the message loop until the main window closes; returns the exit code.
    int Exec();

private:
    Environment fEnv;
    std::unique_ptr<TMainForm> fWindow;
};

// main(): --help and --version without a window; else the application object, Qt's texts in Russian,
// then the program in the real environment.
int RunProgram(int argc, char** argv);
