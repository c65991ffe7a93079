#pragma once

#include <QObject>

#include <functional>

class QWidget;

// What each of the window's keys does; an empty one does nothing.
struct TDKeyCommands {
    std::function<void()> ShowPrevious;
    std::function<void()> RuleWindow;
    std::function<void()> Stop;
    std::function<void()> FindAgain;
    std::function<void()> FilterRefresh;
};

// The main window's own keys, seen before the focused control gets them: P (the line before), R (the
// rule window) on the physical key in either layout, but not while an edit box has the focus; Esc
// (stop), F3 (find again), F5 (apply the filter).
class TDWindowKeys : public QObject {
    Q_OBJECT
public:
    // Watches the keys of the whole program for window.
    TDWindowKeys(QWidget* window, TDKeyCommands commands);
    ~TDWindowKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fWindow;
    TDKeyCommands fCommands;
};
