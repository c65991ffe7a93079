#include "ui/rulewindowdock.h"

#include "ui/regexinfoform.h"
#include "ui/windowplacement.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>

TDRuleWindowDock::TDRuleWindowDock(QMainWindow* mainWindow, Tfrm_RegExInfo* rules)
    : QObject(mainWindow), fMain(mainWindow), fRules(rules), fHeight(rules->height()) {
    fPane = new QDockWidget(fRules->windowTitle(), fMain);
    fPane->setObjectName(QStringLiteral("dock_RegEx"));
    fPane->setFeatures(QDockWidget::DockWidgetClosable);
    fPane->setAllowedAreas(Qt::BottomDockWidgetArea);
    fMain->addDockWidget(Qt::BottomDockWidgetArea, fPane);
    fPane->hide();
    fMain->installEventFilter(this);
    fRules->installEventFilter(this);
}

bool TDRuleWindowDock::Wanted() const {
    return fDocked ? fPane->isVisible() && !fRules->isHidden() : fRules->isVisible();
}

void TDRuleWindowDock::Show() {
    Place();
    if (fDocked) {
        fRules->show();
        fPane->show();
        fMain->resizeDocks({fPane}, {fHeight}, Qt::Vertical);
        return;
    }
    fRules->show();
    // Once shown its frame is known: place it again with it.
    Place();
}

void TDRuleWindowDock::Place() {
    if (fDetached)
        return;
    const QRect frame = fMain->frameGeometry();
    const QMargins margins = WindowPlacement::FrameMargins(fDocked ? nullptr : fRules, fMain);
    const QSize size(frame.width(), fHeight + margins.top() + margins.bottom());
    const QRect placed =
        WindowPlacement::BesideWindow(frame, size, WindowPlacement::AvailableArea(frame), 10);
    // No room outside the main window: the rule window would cover part of it.
    const bool filling = fMain->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    const bool room = !fMain->isVisible() || (!filling && !placed.intersects(frame));
    if (!room) {
        Dock();
        return;
    }
    Undock();
    fRules->setGeometry(placed.marginsRemoved(margins));
}

void TDRuleWindowDock::Dock() {
    if (fDocked)
        return;
    const bool wanted = Wanted();
    fPlacing = true;
    fDocked = true;
    fPane->setWidget(fRules);
    fPlacing = false;
    if (wanted) {
        fRules->show();
        fPane->show();
        fMain->resizeDocks({fPane}, {fHeight}, Qt::Vertical);
    } else {
        fPane->hide();
    }
}

void TDRuleWindowDock::Undock() {
    if (!fDocked)
        return;
    const bool wanted = Wanted();
    fPlacing = true;
    fPane->setWidget(nullptr);
    fRules->setParent(fMain, Qt::Tool);
    fPane->hide();
    fDocked = false;
    fPlacing = false;
    fRules->resize(fRules->width(), fHeight);
    if (wanted)
        fRules->show();
}

bool TDRuleWindowDock::eventFilter(QObject* watched, QEvent* event) {
    if (fDetached)
        return QObject::eventFilter(watched, event);
    if (watched == fMain && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                             event->type() == QEvent::WindowStateChange)) {
        Place();
        if (event->type() == QEvent::Resize && !fDocked && fRules->isVisible()) {
            fRules->raise();
            fMain->activateWindow();
        }
    } else if (watched == fRules && event->type() == QEvent::Hide && fDocked && !fPlacing &&
               fRules->isHidden()) {
        // The rule window closed while it is a pane: the pane goes with it.
        fPane->hide();
    } else if (watched == fRules && event->type() == QEvent::Resize && !fDocked && !fPlacing &&
               fRules->isVisible()) {
        // The user's height for the rule window of its own.
        fHeight = fRules->height();
    }
    return QObject::eventFilter(watched, event);
}
