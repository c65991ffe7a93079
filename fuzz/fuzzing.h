#pragma once

// What every fuzz target shares: a check that stops the run when a round trip does not hold, and
// scratch files for the loaders that read files.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

// Stops the run (libFuzzer then saves the input) when cond does not hold.
#define FUZZ_CHECK(cond, what)                                                                               \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, __FILE__, __LINE__);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

// Stops the run when two byte strings differ, showing where.
#define FUZZ_CHECK_SAME_BYTES(a, b, what)                                                                    \
    do {                                                                                                     \
        const QByteArray fuzzA = (a), fuzzB = (b);                                                           \
        if (fuzzA != fuzzB) {                                                                                \
            qsizetype at = 0;                                                                                \
            while (at < fuzzA.size() && at < fuzzB.size() && fuzzA[at] == fuzzB[at])                         \
                ++at;                                                                                        \
            std::fprintf(stderr, "first difference at byte %lld:\n  %s\n  %s\n", (long long)at,              \
                         fuzzA.mid(qMax<qsizetype>(0, at - 24), 48).toHex(' ').constData(),                  \
                         fuzzB.mid(qMax<qsizetype>(0, at - 24), 48).toHex(' ').constData());                 \
        }                                                                                                    \
        FUZZ_CHECK(fuzzA == fuzzB, what);                                                                    \
    } while (0)

// Stops the run when two line lists differ, showing the first difference.
#define FUZZ_CHECK_SAME_LINES(a, b, what)                                                                    \
    do {                                                                                                     \
        const QStringList fuzzA = (a), fuzzB = (b);                                                          \
        if (fuzzA != fuzzB) {                                                                                \
            qsizetype at = 0;                                                                                \
            while (at < fuzzA.size() && at < fuzzB.size() && fuzzA[at] == fuzzB[at])                         \
                ++at;                                                                                        \
            std::fprintf(stderr, "%lld and %lld lines, first difference in line %lld:\n  %s\n  %s\n",        \
                         (long long)fuzzA.size(), (long long)fuzzB.size(), (long long)at,                    \
                         fuzzA.value(at).toUtf8().toHex(' ').left(300).constData(),                          \
                         fuzzB.value(at).toUtf8().toHex(' ').left(300).constData());                         \
        }                                                                                                    \
        FUZZ_CHECK(fuzzA == fuzzB, what);                                                                    \
    } while (0)

// A file of this process in the temporary folder, named name.
inline QString ScratchFile(const QString& name) {
    static const QString dir = [] {
        const QString d = QDir::temp().filePath(QStringLiteral("tarv-fuzz-%1").arg(getpid()));
        QDir().mkpath(d);
        return d;
    }();
    return QDir(dir).filePath(name);
}

// Writes bytes to the scratch file name and gives its path.
inline QString WriteScratch(const QString& name, const QByteArray& bytes) {
    const QString path = ScratchFile(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

// Qt's own warnings (a failed decoder, say) are no findings: they are kept out of the fuzzer's log.
inline void QuietQt() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// The input as a byte array.
inline QByteArray InputBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
