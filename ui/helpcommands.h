#pragma once

class QWidget;
class TDMessageBoxes;

// "Помощь": the manual beside the program (F1) and the About window.
class TDHelpCommands {
public:
    TDHelpCommands(QWidget* window, TDMessageBoxes& messages) : fWindow(window), fMessages(messages) {}

    // "Сайт программы": opens the manual; tells when it is missing or cannot be shown.
    void OpenManual();
    // "О программе".
    void About();

private:
    QWidget* fWindow;
    TDMessageBoxes& fMessages;
};
