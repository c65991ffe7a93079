#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class TDDocumentSource;

// The small window shown over the main window while the program connects to a host application that
// may take seconds to answer (an office that starts): the text, a busy bar and the wait cursor. The user
// cannot close it; it goes when the connection is made or has failed.
class TDConnectingDialog : public QDialog {
    Q_OBJECT
public:
    TDConnectingDialog(const QString& text, QWidget* parent);

    // Shows the dialog and runs work on a thread of its own, while the window's events go on (it
    // paints, the dialog keeps the user's input away from it); returns when work has ended. work must
    // catch what it throws.
    void Run(const std::function<void()>& work);

    // Connects source: at once when it connects quickly, else with window shown and this dialog over
    // it. The failure's text, empty when connected.
    static QString Connect(TDDocumentSource& source, QWidget* window);

    QLabel* lbl_Connecting = nullptr;

protected:
    // Esc and the close box do nothing: a connection cannot be broken off halfway.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool fDone = false;
};
