#pragma once

#include <QMap>
#include <QString>

#include <functional>

class QWidget;

// The message boxes of a window: shown over it (centred across, a quarter of the height difference from
// the top), their buttons in Russian, their title the window's caption unless another is given. In
// tests a fixed answer makes every box answer at once.
class TDMessageBoxes {
public:
    // answer >= 0: every box answers it at once.
    TDMessageBoxes(QWidget* window, int answer) : fWindow(window), fAnswer(answer) {}

    // Shows a box (icon and buttons as QMessageBox has them); captions replace the texts of some
    // buttons. The button chosen.
    int Show(int icon, const QString& text, int buttons, const QMap<int, QString>& captions = {},
             const QString& title = QString());
    // A warning with "ОК".
    void Warn(const QString& text);
    // Runs work under the wait cursor; a TDError it throws is shown as a warning. True when it ran
    // through.
    bool RunReported(const std::function<void()>& work);
    // The answer of every box (-1: the boxes are shown).
    void SetAnswer(int answer) { fAnswer = answer; }
    // The text, title and buttons of the last box.
    const QString& LastMessage() const { return fLastMessage; }
    const QString& LastTitle() const { return fLastTitle; }
    int LastButtons() const { return fLastButtons; }

private:
    QWidget* fWindow;
    int fAnswer;
    QString fLastMessage;
    QString fLastTitle;
    int fLastButtons = 0;
};
