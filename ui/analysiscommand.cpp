/*
 * Connects the review session's run signals to the panel, the status bar, the stop action and the
 * cursor, and wraps TDReviewSession::Analyse in Run. Started shows the stop action, sets the wait
 * cursor and resets the step counters; Progress records the last step. When Analyse returns, Run
 * either undoes the run's display after a failure or calls Finished, which builds the timing and
 * speed message and, for a stopped run, a percentage from fLastStep and fSteps. The override
 * cursor set in Started is restored on both the failure and the finish paths.
 */
#include "ui/analysiscommand.h"

#include "review/reviewsession.h"
#include "review/sourcefactory.h"
#include "ui/controlpanel.h"
#include "ui/mainstatusbar.h"
#include "ui/messageboxes.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>

TDAnalysisCommand::TDAnalysisCommand(Context context, QObject* parent) : QObject(parent), c(context) {
    connect(c.Session, &TDReviewSession::RunStarted, this, &TDAnalysisCommand::Started);
    connect(c.Session, &TDReviewSession::RunProgress, this,
            [this](int step, int, int added, qint64 elapsedMs, int page) {
                Progress(step, added, elapsedMs, page);
            });
    connect(c.Session, &TDReviewSession::RunStepCount, c.Panel, &TDControlPanel::SetStepCount);
    // fSteps also follows a step count announced later, so the stop percentage uses the latest
    // count.
    connect(c.Session, &TDReviewSession::RunStepCount, this, [this](int steps) { fSteps = steps; });
    connect(c.Session, &TDReviewSession::RunDocumentCounts, c.Panel, &TDControlPanel::ShowDocumentCounts);
}

TDAnalysisCommand::Outcome TDAnalysisCommand::Run(const TDRunOptions& options, const bool& destroying) {
    TDReviewSession& session = *c.Session;
    // Starting a run while one is on does nothing.
    if (session.Running())
        return Outcome::NotRun;
    if (!session.Source().HasDocument()) {
        c.Messages->Show(QMessageBox::Information, NoDocumentMessage(session.Source().Kind()),
                         QMessageBox::Ok);
        return Outcome::NotRun;
    }
    // Analyse returns only when the run is over. destroying is read by reference, so the check
    // below sees any change made while the run was on.
    const TDRunResult result = session.Analyse(options);
    // When the window is going away, no widget is touched.
    if (destroying)
        return Outcome::NotRun;
    if (result.Failed) {
        // A failed run leaves nothing half-done: the list is emptied and the search controls return.
        QApplication::restoreOverrideCursor();
        c.Stop->setVisible(false);
        c.Panel->ShowRunFailed();
        c.Status->SetInfo(QString());
        c.Messages->Warn(result.Error);
        return Outcome::Failed;
    }
    Finished(result);
    return Outcome::Ended;
}

void TDAnalysisCommand::Started(int steps) {
    c.Stop->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    c.Status->SetInfo(QStringLiteral("нажмите Esc для отмены"));
    c.Panel->ShowRunStart(steps);
    fSteps = steps;
    fLastStep = 0;
    // Lets the stop action, the cursor and the panel show before the run goes on.
    QCoreApplication::processEvents();
}

void TDAnalysisCommand::Progress(int step, int added, qint64 elapsedMs, int page) {
    fLastStep = step;
    c.Panel->ShowRunProgress(step, added, c.Session->Entries().Count(), elapsedMs, page);
}

void TDAnalysisCommand::Finished(const TDRunResult& result) {
    c.Stop->setVisible(false);
    QApplication::restoreOverrideCursor();
    c.Status->SetInfo(QString());
    const double seconds = double(result.ElapsedMs) / 1000.0;
    QString speed;
    // The speed is computed only when the elapsed time is above zero, which avoids a division by
    // zero. For example, 1500 entries in 2.5 s gives 600.00, with the locale's decimal separator.
    if (seconds > 0)
        speed = QStringLiteral("\rСкорость %1 слов в секунду.")
                    .arg(QLocale()
                             .toString(double(c.Session->Entries().Count()) / seconds, 'f', 2)
                             .rightJustified(5));
    fLastRunMessage =
        QStringLiteral("Затрачено ") + QLocale().toString(seconds, 'g', 15) + QStringLiteral(" сек.") + speed;
    // A stopped run says so, with how far it got: the list holds only what was found before the stop.
    if (result.Stopped)
        fLastRunMessage = QStringLiteral("Анализ остановлен: пройдено %1% документа, найдено вхождений: %2. "
                                         "Список неполон; полный список даст новый анализ.")
                              .arg(fSteps > 0 ? qBound(0, fLastStep * 100 / fSteps, 99) : 0)
                              .arg(c.Session->Entries().Count())
                              .prepend(fLastRunMessage + QLatin1Char('\r'));
    c.Status->SetPartial(result.Stopped);
    // '\r' separates the lines while the message is built and becomes '\n' only here, for the
    // message box and LastRunMessage.
    fLastRunMessage.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    c.Panel->ShowRunEnd();
    c.Messages->Show(QMessageBox::Information, fLastRunMessage, QMessageBox::Ok);
    c.Status->lbl_WordsTotal->setText(QString::number(c.Session->Entries().Count()));
}
