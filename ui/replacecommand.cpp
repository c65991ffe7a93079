/*
 * Runs the replacement of the session's chosen words. While it runs, the panel shows progress, a
 * wait cursor is set and the status bar tells how to stop. Afterwards it reports the count and any
 * occurrences it could not replace.
 */
#include "ui/replacecommand.h"

#include "core/error.h"
#include "review/reviewsession.h"
#include "ui/controlpanel.h"
#include "ui/mainstatusbar.h"
#include "ui/messageboxes.h"

#include <QApplication>
#include <QElapsedTimer>

void TDReplaceCommand::Run(const bool& destroying) {
    TDReviewSession& session = *c.Session;
    // Does nothing when there is nothing to replace, or while a replacement is already running.
    if (session.Words2Replace().Count() == 0 || session.Running())
        return;
    // The session's grouping is only ever set on here, never cleared.
    if (c.Panel->Grouped())
        session.SetGrouped(true);
    c.Panel->ShowReplaceStart(session.Entries().Count());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    c.Status->SetInfo(QStringLiteral("замена: нажмите Esc, чтобы остановить"));
    QElapsedTimer timer;
    timer.start();
    auto progress = [&](int done, int total) {
        c.Panel->ShowReplaceProgress(done, total, timer.elapsed());
    };
    TDReplaceReport report;
    QString failure;
    try {
        report = session.Replace(progress);
    } catch (const TDError& e) {
        failure = e.Message();
    }
    // The cursor is restored before the destroying check, so the override is undone in every case.
    QApplication::restoreOverrideCursor();
    // destroying is read by reference after Replace has returned, so a flag set during the run
    // skips all later updates to the window.
    if (destroying)
        return;
    c.Panel->ShowReplaceEnd();
    c.Status->SetInfo(QString());
    // Replaced runs before the failure check, so it is called after a failed run as well.
    c.Replaced();
    if (!failure.isEmpty()) {
        c.Messages->Warn(failure);
        return;
    }
    // Short, so that it fits beside the counts and the pages of a narrow window.
    c.Status->SetInfo(
        (report.Stopped ? QStringLiteral("замена остановлена, заменено: %1") : QStringLiteral("заменено: %1"))
            .arg(report.Changed));
    // Only counts above zero are listed. For example, Misplaced 2 and WithoutPlace 1 give one
    // warning with two parts separated by "; ".
    QStringList problems;
    if (report.Misplaced > 0)
        problems << QStringLiteral("%1 — в документе на их месте уже другой текст").arg(report.Misplaced);
    if (report.WithoutPlace > 0)
        problems
            << QStringLiteral("%1 — в списке замен нет их положения в документе").arg(report.WithoutPlace);
    if (!problems.isEmpty())
        c.Messages->Warn(QStringLiteral("Не заменено вхождений: ") + problems.join(QStringLiteral("; ")) +
                         QLatin1Char('.'));
}
