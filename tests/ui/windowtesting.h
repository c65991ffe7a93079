/*
 * Builds a main window for tests over the fixture dictionary folder, with a settings file inside
 * the given test folder and message boxes that answer OK at once. The window is owned through a
 * unique_ptr. The arrow operator and Find reach the form and its named children. kText is a short
 * sample text of three lines.
 */
#pragma once

#include "core/dictionaryset.h"
#include "tests/core/testfiles.h"
#include "ui/mainform.h"

#include <QMessageBox>

#include <memory>

namespace tarvtest {

// A main window over the fixture dictionaries with its own settings file; message boxes answer at once.
struct Window {
    explicit Window(const TestFolder& dir, TDOleServer server = osNone,
                    const QString& user = QStringLiteral("user")) {
        // Cleared first, so dictionaries loaded by an earlier window do not carry into this one.
        GlobalDictionaries().Clear();
        TMainForm::Environment env;
        env.OleServer = server;
        env.SettingsFileName = dir.Path(QStringLiteral("tarv.ini"));
        env.DictionaryFolder = QStringLiteral(TARV_SOURCE_DIR "/tests/data/dicts");
        env.UserName = user;
        form = std::make_unique<TMainForm>(env);
        form->SetMessageBoxAnswer(QMessageBox::Ok);
    }
    TMainForm* operator->() { return form.get(); }
    template <class T> T* Find(const char* name) { return form->findChild<T*>(QString::fromLatin1(name)); }
    std::unique_ptr<TMainForm> form;
};

inline const QString kText = QStringLiteral("Мне все равно, он пришел.\nЕще раз: все мы тут, и все.\nКот.");

} // namespace tarvtest

using tarvtest::kText;
using tarvtest::Window;
