#pragma once

#include "core/types.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The start-up dialog "Начнём ... ": the choice of the document source for the whole run. Each choice
// says below it which documents it reads; arrows, the underlined letters and Enter choose without the
// mouse.
class TWelcomeForm : public QDialog {
    Q_OBJECT
public:
    // Which sources can be chosen: the other buttons are disabled (files can always be chosen).
    TWelcomeForm(bool wordAvailable, bool inDesignAvailable, bool inCopyAvailable, QWidget* parent = nullptr);

    // The selection.
    TDOleServer OleServer() const { return fOleServer; }
    // Selects a source (its button gets the focus, so that arrows go on from it).
    void SetOleServer(TDOleServer value);
    // True only when the user pressed "Продолжим" (or Enter).
    bool ContinueApp() const { return fContinueApp; }

    // The selection the dialog offers first: the one host that runs alone, else files.
    static TDOleServer DefaultSelection(bool wordRuns, bool inDesignRuns, bool inCopyRuns);

    QRadioButton* rdb_AServerWord = nullptr;
    QRadioButton* rdb_AServerInDesign = nullptr;
    QRadioButton* rdb_AServerInCopy = nullptr;
    QRadioButton* rdb_DontConnect = nullptr;
    // The hints below the buttons: which documents each source reads.
    QLabel* lbl_HintWord = nullptr;
    QLabel* lbl_HintInDesign = nullptr;
    QLabel* lbl_HintInCopy = nullptr;
    QLabel* lbl_HintFiles = nullptr;
    QPushButton* btn_Continue = nullptr;

private:
    QRadioButton* ButtonOf(TDOleServer value) const;

    TDOleServer fOleServer = osNone;
    bool fContinueApp = false;
};
