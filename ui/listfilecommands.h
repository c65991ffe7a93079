#pragma once

#include "ui/filechoice.h"

#include <QString>

#include <functional>

class QWidget;
class TDMainStatusBar;
class TDMessageBoxes;
class TDReviewSession;
class TDUnsavedWorkGuard;
struct TDSettings;

// The replacement-list commands of the window: save the review as a list, load one in its place, and
// (for the developer) export the ambiguous occurrences. Files are chosen through the window's chooser.
class TDListFileCommands {
public:
    // What the commands work with: the window (repainted before slow work), the review, the window's
    // settings (the lists' folder and recent lists), the chooser of file names, the message boxes, the
    // question before decisions are dropped, the status bar, and what the window does once a list is
    // loaded.
    struct Context {
        QWidget* Window = nullptr;
        TDReviewSession* Session = nullptr;
        TDSettings* Settings = nullptr;
        std::function<QString(const TDFileChoice&)> ChooseFile;
        TDMessageBoxes* Messages = nullptr;
        TDUnsavedWorkGuard* Guard = nullptr;
        TDMainStatusBar* Status = nullptr;
        std::function<void()> Loaded;
    };

    explicit TDListFileCommands(Context context) : c(std::move(context)) {}

    // "Сохранить список замен": writes the review with each occurrence's place in the document; true
    // when it did.
    bool Save();
    // "Открыть список замен": asks for a list and opens it.
    void Load();
    // Reads a list into the review, replacing it (after asking about unsaved decisions); whether it did.
    bool Open(const QString& fileName);
    // "Сохранить неоднозначные": the ambiguous occurrences as a tab-separated text file.
    void ExportDuals();

private:
    Context c;
};
