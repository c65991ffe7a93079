/*
 * Shows a modal dialog with a busy bar that the user cannot close, while a slow connection is made
 * on a worker thread. The GUI loop keeps running meanwhile. Connect picks the path: without a host
 * there is nothing to do, and a host with no connecting text is connected directly. Otherwise the
 * main window is shown, and the dialog runs host->Connect on the worker, turning any exception
 * into the returned failure text. The worker and the GUI thread share only the finished flag and
 * the local loop. An exception escaping work would end the program through std::terminate.
 */
#include "ui/connectingdialog.h"

#include "core/error.h"
#include "review/documentsource.h"
#include "review/sourcehost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

TDConnectingDialog::TDConnectingDialog(const QString& text, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlg_Connecting"));
    setWindowTitle(QStringLiteral("Tarv"));
    // Only the title hint is kept, so the title bar has no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    lbl_Connecting = new QLabel(text, this);
    lbl_Connecting->setObjectName(QStringLiteral("lbl_Connecting"));
    auto* note = new QLabel(QStringLiteral("Если офис ещё не запущен, программа запускает его сама: это "
                                           "занимает несколько секунд."),
                            this);
    note->setWordWrap(true);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0); // busy: the time is not known
    bar->setTextVisible(false);
    layout->addWidget(lbl_Connecting);
    layout->addWidget(note);
    layout->addWidget(bar);
    setMinimumWidth(360);
    // The dialog takes the layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDConnectingDialog::Run(const std::function<void()>& work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    show();
    QEventLoop loop;
    std::atomic_bool finished = false;
    std::thread worker([&] {
        work();
        // Set before the loop is told, so that a loop not yet running is never waited on.
        finished = true;
        // Queued, so quit runs on the GUI thread in the loop rather than on the worker.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // If work ends before this check, exec is skipped. If it ends later, the posted quit waits in
    // the queue, so exec returns either way.
    if (!finished)
        loop.exec();
    // Joined after the loop ends, so the worker has finished before Run goes on.
    worker.join();
    fDone = true;
    hide();
    QApplication::restoreOverrideCursor();
}

void TDConnectingDialog::reject() {}

void TDConnectingDialog::closeEvent(QCloseEvent* event) {
    // Any close attempt before Run has finished is ignored.
    if (!fDone)
        event->ignore();
}

QString TDConnectingDialog::Connect(TDDocumentSource& source, QWidget* window) {
    // Files need no connection.
    TDSourceHost* host = source.Host();
    if (!host)
        return QString();
    const QString connecting = host->ConnectingText();
    // An empty connecting text marks a host that connects quickly: it is called on the GUI thread,
    // where an exception reaches the caller.
    if (connecting.isEmpty())
        return host->Connect();
    // Starting an office takes seconds: the window is there, says what it waits for and paints, while
    // the connection is made beside it.
    window->show();
    QString failure;
    TDConnectingDialog dialog(connecting, window);
    dialog.Run([&] {
        try {
            failure = host->Connect();
        } catch (const std::exception& e) {
            // A TDError gives its own message; any other std::exception gives what(), read in the
            // local 8-bit encoding.
            const auto* error = dynamic_cast<const TDError*>(&e);
            failure = error ? error->Message() : QString::fromLocal8Bit(e.what());
        }
    });
    return failure;
}
