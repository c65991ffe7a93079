#include "ui/windowkeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

// The window's own keys by the physical key: the Latin letter, or the Russian letter on the same key.
bool IsKey(const QKeyEvent* key, Qt::Key latin, char16_t russianUpper) {
    const int k = key->key();
    return k == latin || k == russianUpper || k == QChar(russianUpper).toLower().unicode();
}

void Run(const std::function<void()>& command) {
    if (command)
        command();
}

} // namespace

TDWindowKeys::TDWindowKeys(QWidget* window, TDKeyCommands commands)
    : QObject(window), fWindow(window), fCommands(std::move(commands)) {
    qApp->installEventFilter(this);
}

TDWindowKeys::~TDWindowKeys() {
    qApp->removeEventFilter(this);
}

bool TDWindowKeys::eventFilter(QObject* watched, QEvent* event) {
    auto* target = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::KeyRelease || !target || target->window() != fWindow)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    QWidget* focus = QApplication::focusWidget();
    // Plain letters typed into an edit box belong to it.
    const bool editing = qobject_cast<QLineEdit*>(focus) != nullptr;
    // A key event travels up the parents; act once, where it starts.
    const bool first = focus ? target == focus : target == fWindow;
    if (key->isAutoRepeat() || !first)
        return false;
    // P and R are the physical keys: in the Russian layout they give З and К.
    if (IsKey(key, Qt::Key_P, u'З')) {
        if (!editing)
            Run(fCommands.ShowPrevious);
    } else if (IsKey(key, Qt::Key_R, u'К')) {
        if (!editing)
            Run(fCommands.RuleWindow);
    } else if (key->key() == Qt::Key_Escape) {
        Run(fCommands.Stop);
    } else if (key->key() == Qt::Key_F3) {
        Run(fCommands.FindAgain);
    } else if (key->key() == Qt::Key_F5) {
        Run(fCommands.FilterRefresh);
    }
    return false;
}
