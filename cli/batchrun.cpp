/*
 * Runs a callback over many files, some on a QThreadPool and the rest on the calling thread, and
 * prints their output in file order. RunOne points a thread-local collector at a fresh
 * TDFileOutput so that the print helpers on that thread append to it. It then turns an exception,
 * or a code above 1, into a failed output. Printer stores the finished outputs under one mutex,
 * prints the finished prefix of files and keeps the worst exit code, which RunFiles reads after
 * waiting for the pool.
 */
#include "cli/batchrun.h"

#include "cli/clicommon.h"
#include "cli/fileoutput.h"

#include "core/error.h"

#include <QDir>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// There is one per thread. While it is set, TDFileOutput::Current returns it and the print helpers
// append to it; when it is null they write to the streams directly.
thread_local TDFileOutput* tOutput = nullptr;

// The outputs of the files and how far they have been printed.
class Printer {
public:
    Printer(const QStringList& files, bool headings)
        : fFiles(files), fHeadings(headings), fOutputs(size_t(files.size())), fDone(size_t(files.size())) {}

    // Stores the output of file index and prints every output whose turn has come.
    void Finish(qsizetype index, TDFileOutput output) {
        const std::lock_guard<std::mutex> lock(fMutex);
        fOutputs[size_t(index)] = std::move(output);
        fDone[size_t(index)] = true;
        // Only an unbroken run starting at fNext is printed. With three files finishing in the
        // order 2, 0, 1, the first call only stores 2, the second prints 0, and the third prints 1
        // and then 2.
        while (fNext < fFiles.size() && fDone[size_t(fNext)]) {
            Print(fNext);
            ++fNext;
        }
    }

    int Worst() const { return fWorst; }

private:
    void Print(qsizetype index) {
        TDFileOutput& output = fOutputs[size_t(index)];
        fWorst = std::max(fWorst, output.Code);
        // A failed file prints no standard output, not even its heading, but its standard error
        // below still goes out.
        if (!output.Failed) {
            QByteArray out;
            if (fHeadings)
                out = QStringLiteral("== %1\n").arg(QDir::toNativeSeparators(fFiles[index])).toUtf8();
            out += output.Out;
            // After one failed write, later files skip stdout entirely; the reason is added to
            // this file's error text and the worst code becomes 2.
            if (!out.isEmpty() && !fStdoutFailed) {
                errno = 0;
                std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
                std::fflush(stdout);
                if (std::ferror(stdout)) {
                    const int error = errno;
                    fStdoutFailed = true;
                    fWorst = 2;
                    output.Err += QStringLiteral("tarv-cli: Не удаётся записать стандартный вывод: %1\n")
                                      .arg(error ? QString::fromLocal8Bit(std::strerror(error))
                                                 : QStringLiteral("ошибка записи"))
                                      .toUtf8();
                }
            }
        }
        std::fwrite(output.Err.constData(), 1, size_t(output.Err.size()), stderr);
        std::fflush(stderr);
        output = TDFileOutput(); // printed: its memory goes back
    }

    const QStringList& fFiles;
    const bool fHeadings;
    std::mutex fMutex;
    std::vector<TDFileOutput> fOutputs;
    std::vector<bool> fDone;
    qsizetype fNext = 0;
    int fWorst = 0;
    bool fStdoutFailed = false;
};

// Runs work on one file, collecting what it prints.
TDFileOutput RunOne(const QString& file, qsizetype index, const std::function<int(qsizetype)>& work) {
    TDFileOutput output;
    TDFileOutput::CollectOnThisThread(&output);
    QString error;
    try {
        output.Code = work(index);
    } catch (const TDError& e) {
        error = e.Message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    TDFileOutput::CollectOnThisThread(nullptr);
    // A code above 1 from work counts as a failure even without an exception; the code is
    // normalised to 2, and only an exception adds a message.
    if (!error.isEmpty() || output.Code > 1) {
        output.Failed = true;
        output.Code = 2;
        if (!error.isEmpty())
            output.Err +=
                QStringLiteral("tarv-cli: %1: %2\n").arg(QDir::toNativeSeparators(file), error).toUtf8();
    }
    return output;
}

} // namespace

void TDFileOutput::CollectOnThisThread(TDFileOutput* output) {
    tOutput = output;
}

TDFileOutput* TDFileOutput::Current() {
    return tOutput;
}

int RunFiles(const QStringList& files, int jobs, const std::function<bool(const QString&)>& onMainThread,
             const std::function<int(qsizetype)>& work, bool headings) {
    Printer printer(files, headings);
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, jobs));
    QList<qsizetype> mainThread;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (onMainThread(files[i])) {
            mainThread.append(i);
            continue;
        }
        // The task captures printer, files and work by reference; they stay valid because
        // waitForDone runs before RunFiles returns.
        pool.start([&printer, &files, &work, i] { printer.Finish(i, RunOne(files[i], i, work)); });
    }
    for (const qsizetype i : mainThread)
        printer.Finish(i, RunOne(files[i], i, work));
    pool.waitForDone();
    return printer.Worst();
}
