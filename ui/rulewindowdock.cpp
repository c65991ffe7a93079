#include "ui/rulewindowdock.h"

#include "ui/regexinfoform.h"
#include "ui/windowplacement.h"

#include <QEvent>
#include <QWidget>

TDRuleWindowDock::TDRuleWindowDock(QWidget* mainWindow, Tfrm_RegExInfo* rules)
    : QObject(mainWindow), fMain(mainWindow), fRules(rules) {
    fMain->installEventFilter(this);
}

void TDRuleWindowDock::Show() {
    Place();
    fRules->show();
    // Once shown its frame is known: place it again with it.
    Place();
}

void TDRuleWindowDock::Place() {
    if (fDetached)
        return;
    const QRect frame = fMain->frameGeometry();
    const QMargins margins = WindowPlacement::FrameMargins(fRules, fMain);
    const QSize size(frame.width(), fRules->height() + margins.top() + margins.bottom());
    const QRect placed =
        WindowPlacement::BesideWindow(frame, size, WindowPlacement::AvailableArea(frame), 10);
    fRules->setGeometry(placed.marginsRemoved(margins));
}

bool TDRuleWindowDock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fMain && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        Place();
        if (event->type() == QEvent::Resize && fRules->isVisible()) {
            fRules->raise();
            fMain->activateWindow();
        }
    }
    return QObject::eventFilter(watched, event);
}
