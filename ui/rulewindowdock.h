#pragma once

#include <QObject>

class QWidget;
class Tfrm_RegExInfo;

// Keeps the rule window with the main window: as wide as it, below it when there is room, else above or
// beside it, always on the screen; it follows the main window when that moves or is resized.
class TDRuleWindowDock : public QObject {
    Q_OBJECT
public:
    TDRuleWindowDock(QWidget* mainWindow, Tfrm_RegExInfo* rules);

    // Shows the rule window in its place (R, "RegEx информация").
    void Show();
    // Stops following the main window (it is going away).
    void Detach() { fDetached = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QWidget* fMain;
    Tfrm_RegExInfo* fRules;
    bool fDetached = false;
};
