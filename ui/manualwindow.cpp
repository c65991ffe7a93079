#include "ui/manualwindow.h"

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
    resize(800, 600);
}

void TDManualWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
