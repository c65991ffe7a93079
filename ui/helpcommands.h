#pragma once

#include <QPointer>

class QWidget;
class TDManualWindow;
class TDMessageBoxes;

// "Помощь": the manual beside the program (F1) and the About window.
class TDHelpCommands {
public:
    TDHelpCommands(QWidget* window, TDMessageBoxes& messages) : fWindow(window), fMessages(messages) {}

    // "Сайт программы": opens the manual in the desktop's browser, or inside the program when there is
    // none to show it; tells when it is missing.
    void OpenManual();
    // "О программе".
    void About();

private:
    QWidget* fWindow;
    TDMessageBoxes& fMessages;
    QPointer<TDManualWindow> fManual;
};
