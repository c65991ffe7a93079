#pragma once

#include "core/runoptions.h"

#include <QObject>
#include <QString>

class QAction;
class TDControlPanel;
class TDMainStatusBar;
class TDMessageBoxes;
class TDReviewSession;
struct TDRunResult;

// "Анализ текста" as the window shows it: the run's information panel and progress, the stop command
// (Esc), the wait cursor, and the statistics message at its end.
class TDAnalysisCommand : public QObject {
    Q_OBJECT
public:
    // What the command works with: the review, the panel, the status bar, the message boxes, the stop
    // command (shown while a run is on).
    struct Context {
        TDReviewSession* Session = nullptr;
        TDControlPanel* Panel = nullptr;
        TDMainStatusBar* Status = nullptr;
        TDMessageBoxes* Messages = nullptr;
        QAction* Stop = nullptr;
    };

    TDAnalysisCommand(Context context, QObject* parent);

    // How a call of Run went: nothing run (a run is on, no document, or the window is going away), a
    // failed run (told, the list emptied), a run that ended.
    enum class Outcome { NotRun, Failed, Ended };
    // Runs the analysis with the options (told when there is no document). destroying turns true when
    // the window goes away meanwhile.
    Outcome Run(const TDRunOptions& options, const bool& destroying);
    // The text of the last statistics message.
    const QString& LastRunMessage() const { return fLastRunMessage; }

private:
    void Started(int steps);
    void Progress(int step, int added, qint64 elapsedMs, int page);
    void Finished(const TDRunResult& result);

    Context c;
    QString fLastRunMessage;
    int fSteps = 0;    // the steps of the run in progress
    int fLastStep = 0; // the last step it reported
};
