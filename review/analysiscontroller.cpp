/*
 * Runs the plain-text analysis over a list of lines and turns its progress callbacks into
 * throttled Progress signals. Run puts a lambda into the shared PlainTextProgress hook and calls
 * FindAllWordsInText. Afterwards it clears that hook and the shared PlainTextStop flag. Stop only
 * sets the flag, so it acts on whichever analysis is running. Errors come back in the Result, not
 * as exceptions.
 */
#include "review/analysiscontroller.h"

#include "core/contextentries.h"
#include "core/error.h"
#include "plaintext/plaintextanalyser.h"

#include <QCoreApplication>

TDAnalysisController::TDAnalysisController(QObject* parent) : QObject(parent) {}

void TDAnalysisController::Stop() {
    PlainTextStop = true;
}

TDAnalysisController::Result TDAnalysisController::Run(const QStringList& lines, TDWords2Replace& words,
                                                       TDWords2Replace& groups, TDContextEntries& entries,
                                                       const Options& options, const TDDictionarySet& dicts,
                                                       bool processEvents) {
    Result result;
    const int before = entries.Count();
    fRunning = true;
    PlainTextStop = false;
    fTimer.start();
    // Starting 1000 ms in the past makes the first callback report at once, since now - lastReport
    // is then at least 40.
    qint64 lastReport = -1000;
    const int lineCount = int(lines.size());
    PlainTextProgress = [&](QObject*, int added, int line, int, int, int, TDSearchKind) {
        const qint64 now = fTimer.elapsed();
        // Signals at most once every 40 ms, but always for the last line so the bar reaches its
        // end; with processEvents the event loop runs here, letting a queued Stop set the flag
        // mid-run.
        if (now - lastReport >= 40 || line + 1 == lineCount) {
            lastReport = now;
            Q_EMIT Progress(line, lineCount, added, now);
            if (processEvents)
                QCoreApplication::processEvents();
        }
    };
    try {
        FindAllWordsInText(lines, words, groups, entries, options.SearchWordsWithYo, options.SearchOneTwo,
                           options.AllRules, dicts);
    } catch (const TDError& e) {
        result.Failed = true;
        result.Error = e.Message();
    } catch (const std::exception& e) {
        result.Failed = true;
        result.Error = QString::fromLocal8Bit(e.what());
    }
    // The hook captures locals of this call by reference, so it must be cleared before they go out
    // of scope.
    PlainTextProgress = nullptr;
    // Read before the reset, so the result tells whether the run ended through Stop.
    result.Stopped = PlainTextStop;
    PlainTextStop = false;
    fRunning = false;
    result.ElapsedMs = fTimer.elapsed();
    result.EntriesAdded = entries.Count() - before;
    Q_EMIT Progress(lineCount, lineCount, result.EntriesAdded, result.ElapsedMs);
    return result;
}
