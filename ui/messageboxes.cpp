/*
 * Shows modal message boxes over one window and records the text, title and buttons of each, so a
 * caller can check what was asked. Show builds the box, renames its buttons and places it. Warn is
 * Show with a warning icon and OK. RunReported runs work and turns a thrown TDError into a Warn. A
 * fixed answer from the constructor or SetAnswer is returned right after recording, and no box is
 * shown.
 */
#include "ui/messageboxes.h"

#include "core/error.h"
#include "ui/windowplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

int TDMessageBoxes::Show(int icon, const QString& text, int buttons, const QMap<int, QString>& captions,
                         const QString& title) {
    // Recorded before the fixed-answer check, so even an answered box leaves its text, title and
    // buttons behind.
    fLastMessage = text;
    fLastTitle = title.isEmpty() ? fWindow->windowTitle() : title;
    fLastButtons = buttons;
    if (fAnswer >= 0)
        return fAnswer;
    QMessageBox box(QMessageBox::Icon(icon), fLastTitle, text, QMessageBox::StandardButtons(buttons),
                    fWindow);
    // The buttons speak Russian whether or not Qt's translations are installed.
    static const QMap<int, QString> russian = {{QMessageBox::Ok, QStringLiteral("ОК")},
                                               {QMessageBox::Cancel, QStringLiteral("Отмена")},
                                               {QMessageBox::Yes, QStringLiteral("Да")},
                                               {QMessageBox::No, QStringLiteral("Нет")},
                                               {QMessageBox::Save, QStringLiteral("Сохранить")},
                                               {QMessageBox::Discard, QStringLiteral("Не сохранять")}};
    for (QAbstractButton* button : box.buttons()) {
        // standardButton maps each button back to its QMessageBox code; a caller's caption wins
        // over the built-in Russian text.
        const int which = box.standardButton(button);
        if (captions.contains(which))
            button->setText(captions.value(which));
        else if (russian.contains(which))
            button->setText(russian.value(which));
    }
    // With Cancel among the buttons, Esc picks Cancel; otherwise QMessageBox chooses the escape
    // button itself.
    if (buttons & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    // A hidden window gives no geometry worth centring on, so the box then keeps its default
    // place.
    if (fWindow->isVisible()) {
        // Centred across, a quarter of the height difference down, kept on the screen: placed before it
        // shows, and again once it has its final size.
        auto place = [this, &box](const QSize& size) {
            const QRect main = fWindow->frameGeometry();
            box.move(WindowPlacement::OverWindow(main, size, WindowPlacement::AvailableArea(main)));
        };
        box.adjustSize();
        place(box.sizeHint());
        // A zero-delay call runs inside exec once the event loop has started and the frame has its
        // real size; the box is its context object, so the call is dropped if the box is already
        // gone.
        QTimer::singleShot(0, &box, [&box, place] { place(box.frameGeometry().size()); });
    }
    return box.exec();
}

void TDMessageBoxes::Warn(const QString& text) {
    Show(QMessageBox::Warning, text, QMessageBox::Ok);
}

bool TDMessageBoxes::RunReported(const std::function<void()>& work) {
    // The wait cursor goes when the work ends, however it ends.
    struct WaitCursor {
        WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    };
    QString failure;
    try {
        // The guard lives inside the try, so the cursor is restored before the warning box shows,
        // and also when an exception of another type passes through.
        WaitCursor wait;
        work();
    } catch (const TDError& e) {
        failure = e.Message();
    }
    if (failure.isEmpty())
        return true;
    Warn(failure);
    return false;
}
