#include "ui/manualwindow.h"

#include "ui/windowplacement.h"

#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TDManualWindow::TDManualWindow(const QString& manualFileName, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frm_Manual"));
    setWindowTitle(QStringLiteral("Руководство"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fBrowser = new QTextBrowser(this);
    fBrowser->setObjectName(QStringLiteral("txt_Manual"));
    // Pages of the manual open here; addresses on the web go to whatever can show them.
    fBrowser->setOpenExternalLinks(true);
    fBrowser->setSource(QUrl::fromLocalFile(manualFileName));
    layout->addWidget(fBrowser);
    // A page's width, no larger than most of the screen.
    const QRect area = WindowPlacement::AvailableArea(parent ? parent->frameGeometry() : QRect());
    resize(qMin(800, area.width() * 4 / 5), qMin(600, area.height() * 4 / 5));
}

void TDManualWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
