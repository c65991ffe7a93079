#pragma once

#include "core/types.h"
#include "ui/filechoice.h"

#include <functional>

class QWidget;
class TDMainStatusBar;
class TDMessageBoxes;
class TDReviewSession;

// "Сохранить как...": writes the review's document to a new file. A plain-text document is saved in the
// type and encoding the save dialog offers; a host document or a package keeps its own type and is
// saved by its source. The opened file is never written over.
class TDSaveCommand {
public:
    // What the command works with: the window (the dialog's parent), the review, the chooser of file
    // names, the message boxes, the status bar, and the folder the dialog starts in.
    struct Context {
        QWidget* Window = nullptr;
        TDReviewSession* Session = nullptr;
        std::function<QString(const TDFileChoice&)> ChooseFile;
        TDMessageBoxes* Messages = nullptr;
        TDMainStatusBar* Status = nullptr;
        std::function<QString()> Folder;
    };

    explicit TDSaveCommand(Context context) : c(std::move(context)) {}

    // Asks where and writes; the document is no longer changed once written.
    void Run();
    // The encoding of the last save (the document's own until a save chooses another).
    TDFileEncoding Encoding() const { return fEncoding; }

private:
    void SaveHostDocument();

    Context c;
    TDFileEncoding fEncoding = feNone;
};
