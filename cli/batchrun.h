#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Runs work on each of files (work gets its index in files), at most jobs files at a time, each on a thread
// of its own; files for which onMainThread is true run one after another on the calling thread (documents of
// an office that is not thread-safe). What each file's work prints is collected and printed in the order of
// files as soon as the files before it are printed; with headings, its standard output is headed "== ФАЙЛ". A
// TDError (or another exception) of one file is reported as "tarv-cli: ФАЙЛ: reason", counts as 2, and the
// other files go on. Returns the worst exit code (2 > 1 > 0).
int RunFiles(const QStringList& files, int jobs, const std::function<bool(const QString&)>& onMainThread,
             const std::function<int(qsizetype)>& work, bool headings);
