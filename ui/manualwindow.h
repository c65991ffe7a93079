#pragma once

#include <QWidget>

class QTextBrowser;

// The manual inside the program, for a desktop without a web browser to show it: a window of its own
// with the manual's pages and their links; Esc closes it.
class TDManualWindow : public QWidget {
    Q_OBJECT
public:
    TDManualWindow(const QString& manualFileName, QWidget* parent);

    QTextBrowser* Browser() const { return fBrowser; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* fBrowser;
};
