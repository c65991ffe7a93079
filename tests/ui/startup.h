#pragma once

// Starting the program where a user starts it, for end-to-end tests: the start-up dialog that main()
// shows, answered by keys, then the main window with the command-line file, through TDProgram (the
// code main() runs). A test reads:
//
//     tarvtest::Startup app({doc});           // `tarv doc`: nothing else runs, message boxes answer OK
//     ASSERT_TRUE(app.Start({Qt::Key_Down, Qt::Key_Return}));   // the keys answer the start-up dialog
//     app.Key(Qt::Key_F9);                     // keys to the main window, as typed
//     EXPECT_EQ(app.Window()->Entries().Count(), 3);
//
// Env() holds what the program takes from its surroundings (process list, settings file, dictionary
// folder, message boxes): change it before Start(). OnDialog looks at the dialog before the keys go.
// The main window closes when the object goes (the program's end).

#include "app/program.h"
#include "core/dictionaryset.h"
#include "tests/core/testfiles.h"
#include "ui/mainform.h"
#include "ui/welcomeform.h"

#include <QApplication>
#include <QKeyCombination>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace tarvtest {

class Startup {
public:
    // The program started as `tarv args...`.
    explicit Startup(const QStringList& args = {}) {
        fEnv.Arguments = QStringList{QStringLiteral("tarv")} + args;
        fEnv.SettingsFileName = fDir.Path(QStringLiteral("tarv.ini"));
#ifdef TARV_DICT_DIR
        fEnv.DictionaryFolder = QStringLiteral(TARV_DICT_DIR);
#else
        fEnv.DictionaryFolder = QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries");
#endif
        fEnv.UserName = QStringLiteral("user");
        fEnv.MessageBoxAnswer = QMessageBox::Ok;
    }
    ~Startup() {
        Quit();
    }
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    TDProgram::Environment& Env() {
        return fEnv;
    }
    // A folder of the test's own (the settings file lies there).
    const TestFolder& Dir() const {
        return fDir;
    }
    // Called with the start-up dialog once it shows, before the keys are sent.
    std::function<void(TWelcomeForm&)> OnDialog;

    // Starts the program as main() does; keys answer the start-up dialog one after the other (sent to
    // its focused control, as typed). True when the main window came up; a dialog the keys left open is
    // closed after a few seconds, so that a wrong answer fails instead of hanging.
    bool Start(const QList<QKeyCombination>& keys = {QKeyCombination(Qt::Key_Return)}) {
        GlobalDictionaries().Clear();
        fProgram = std::make_unique<TDProgram>(fEnv);
        AnswerDialog(keys, 0);
        return fProgram->Start();
    }
    // The main window (null before Start, or when the dialog was closed).
    TMainForm* Window() const {
        return fProgram ? fProgram->MainForm() : nullptr;
    }
    // The dialog's selection as it was when it closed.
    TDOleServer Chosen() const {
        return fChosen;
    }

    // A key typed in the main window: to its focused control, the window active.
    void Key(QKeyCombination key) {
        TMainForm* w = Window();
        if (!w)
            return;
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w, 1000); // the key goes to the window all the same
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
    // Closes the main window, as "Выход" does.
    void Quit() {
        if (TMainForm* w = Window())
            w->close();
        fProgram.reset();
    }

private:
    void AnswerDialog(const QList<QKeyCombination>& keys, int attempt) {
        QTimer::singleShot(attempt == 0 ? 0 : 20, [this, keys, attempt] {
            QPointer<TWelcomeForm> dialog = qobject_cast<TWelcomeForm*>(QApplication::activeModalWidget());
            if (!dialog) {
                if (attempt < 250)
                    AnswerDialog(keys, attempt + 1);
                return;
            }
            QObject::connect(dialog, &QDialog::finished,
                             [this, d = dialog.data()] { fChosen = d->OleServer(); });
            if (OnDialog)
                OnDialog(*dialog);
            dialog->activateWindow();
            (void)QTest::qWaitForWindowActive(dialog, 1000); // the keys go to the dialog all the same
            for (const QKeyCombination key : keys) {
                if (!dialog || !dialog->isVisible())
                    break;
                QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog.data();
                QTest::keyClick(target, key.key(), key.keyboardModifiers());
            }
            QTimer::singleShot(5000, dialog, [dialog] {
                if (dialog)
                    dialog->close();
            });
        });
    }

    TestFolder fDir;
    TDProgram::Environment fEnv;
    std::unique_ptr<TDProgram> fProgram;
    TDOleServer fChosen = osNone;
};

} // namespace tarvtest
