#pragma once

#include <functional>

class TDControlPanel;
class TDMainStatusBar;
class TDMessageBoxes;
class TDReviewSession;

// "Заменить ": writes the decided letters of the visible occurrences into the document, with its
// progress in the control panel (Esc stops it), and tells what could not be replaced.
class TDReplaceCommand {
public:
    // What the command works with: the review, the panel, the status bar, the message boxes, and what the
    // window does once the document has changed (the list repainted, the source followed).
    struct Context {
        TDReviewSession* Session = nullptr;
        TDControlPanel* Panel = nullptr;
        TDMainStatusBar* Status = nullptr;
        TDMessageBoxes* Messages = nullptr;
        std::function<void()> Replaced;
    };

    explicit TDReplaceCommand(Context context) : c(std::move(context)) {}

    // Replaces; nothing when the list is empty or a run is on. destroying turns true when the window
    // goes away meanwhile: then nothing more is shown.
    void Run(const bool& destroying);

private:
    Context c;
};
