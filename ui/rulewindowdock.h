#pragma once

#include <QObject>

class QDockWidget;
class QMainWindow;
class QSplitter;
class Tfrm_RegExInfo;

// Keeps the rule window with the main window. When the screen has room beside the main window, the
// rule window is a window of its own there: as wide as the main window, below it, else above or
// beside it, following it when it moves or is resized. When it has none (the main window maximised or
// filling a small screen), the rule window becomes a pane at the bottom of the list's column, below the
// sentence, so that it never covers the list, the sentence or the status bar and never makes the main
// window taller than the screen.
class TDRuleWindowDock : public QObject {
    Q_OBJECT
public:
    TDRuleWindowDock(QMainWindow* mainWindow, QSplitter* column, Tfrm_RegExInfo* rules);

    // Shows the rule window in its place (R, "RegEx информация").
    void Show();
    // Stops following the main window (it is going away).
    void Detach() { fDetached = true; }
    // The rule window is a pane inside the main window rather than a window of its own.
    bool Docked() const { return fDocked; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    // Moves the rule window into the pane, or out of it into a window of its own; it stays shown or
    // hidden as it was.
    void Dock();
    void Undock();
    // The rule window is meant to be seen (shown by the user and not closed since).
    bool Wanted() const;
    // Shows the pane with the rule window's height taken from the list.
    void ShowPane();

    QMainWindow* fMain;
    QSplitter* fColumn; // the list's column, whose last part the pane is
    Tfrm_RegExInfo* fRules;
    QDockWidget* fPane;
    int fHeight; // the height of the rule window of its own
    bool fDocked = false;
    bool fPlacing = false; // moving between window and pane: its hide and show are no user's
    bool fDetached = false;
};
