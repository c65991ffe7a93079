#include "ui/rulewindowdock.h"

#include "ui/regexinfoform.h"
#include "ui/windowplacement.h"

#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QSplitter>

TDRuleWindowDock::TDRuleWindowDock(QMainWindow* mainWindow, QSplitter* column, Tfrm_RegExInfo* rules)
    : QObject(mainWindow), fMain(mainWindow), fColumn(column), fRules(rules), fHeight(rules->height()) {
    // The pane is the last part of the list's column: it takes its height from the list, so the main
    // window never grows past the screen to make room for it.
    fPane = new QDockWidget(fRules->windowTitle(), fColumn);
    fPane->setObjectName(QStringLiteral("dock_RegEx"));
    fPane->setFeatures(QDockWidget::DockWidgetClosable);
    fColumn->addWidget(fPane);
    fColumn->setStretchFactor(fColumn->indexOf(fPane), 0);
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
        ShowPane();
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
        ShowPane();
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

void TDRuleWindowDock::ShowPane() {
    fPane->show();
    // The pane asks for the rule window's height; the list gives it as far as the list can.
    QList<int> sizes = fColumn->sizes();
    const int pane = fColumn->indexOf(fPane);
    if (pane < 0 || sizes.isEmpty())
        return;
    const int wanted = fHeight + fPane->sizeHint().height() - fRules->sizeHint().height();
    const int listMinimum = fColumn->widget(0)->minimumSizeHint().height();
    const int given = qMax(0, qMin(wanted - sizes[pane], sizes[0] - listMinimum));
    sizes[0] -= given;
    sizes[pane] += given;
    fColumn->setSizes(sizes);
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
