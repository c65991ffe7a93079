#pragma once

#include <QByteArray>

// What the work on one file of a command printed, kept until the files before it have been printed.
// While a thread collects into an output, PrintErr, PrintOut and WriteOut on that thread write into it
// instead of to the streams.
class TDFileOutput {
public:
    // Standard output and standard error of the file's work.
    QByteArray Out;
    QByteArray Err;
    // The exit code of the file's work: 0, 1 or 2.
    int Code = 0;
    // The work failed: nothing of Out is printed.
    bool Failed = false;

    // Makes output the target of the calling thread's printing; nullptr prints to the streams again.
    static void CollectOnThisThread(TDFileOutput* output);
    // The output the calling thread collects into, or nullptr.
    static TDFileOutput* Current();
};
