/*
 * Runs tarv-cli as a child process on inputs it must refuse or handle at the edge: a folder, an
 * oversized file, too many candidates, UTF-16 without a byte order mark, missing dictionaries, a
 * full output device, and an output that is also the standard input. RunCliWith starts each run
 * with optional files on standard input and output and extra environment entries, then waits for
 * it to end. Each test checks the exit code and words in the error text. It also checks either
 * that no output file appears or that an input keeps its bytes.
 */
#include "tests/cli/runcli.h"
#include "tests/core/testfiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Dictionaries under the source tree; every run here names this folder, except the cases that test
// an empty or absent one.
const QString kDicts = QStringLiteral(TARV_SOURCE_DIR "/tests/data/documents/dicts");

QByteArray Read(const QString& name) {
    QFile f(name);
    // A file that cannot be opened reads as "<missing>" rather than as empty bytes, so a
    // comparison with expected contents fails visibly instead of matching an empty result.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs tarv-cli with standard input from inFile and standard output into outFile (each when given),
// and extra environment variables.
CliResult RunCliWith(const QStringList& args, const QString& inFile, const QString& outFile,
                     const QStringList& environment = {}) {
    // If the process is still running when waitForFinished gives up, QProcess kills it when this
    // object is destroyed.
    QProcess p;
    if (!inFile.isEmpty())
        p.setStandardInputFile(inFile);
    if (!outFile.isEmpty())
        p.setStandardOutputFile(outFile);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& e : environment)
        env.insert(e.section(QLatin1Char('='), 0, 0), e.section(QLatin1Char('='), 1));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARV_CLI), args);
    // Waits at most 120000 ms, two minutes.
    p.waitForFinished(120000);
    const QByteArray raw = p.readAllStandardOutput();
    // A crash gives -1 instead of an exit code, so it cannot pass for the 2, 1 or 0 the tests
    // expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, raw, QString::fromUtf8(raw),
            QString::fromUtf8(p.readAllStandardError())};
}

bool IsCharacterDevice(const char* path) {
    struct stat st;
    // stat follows symbolic links; the result is true only when the path exists and is a character
    // device.
    return stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

} // namespace

// Inputs that cannot be read as a document: each fails with exit code 2, a message that names the
// input and says what is wrong with it, and no file written.
TEST(CliInputs, WhatCannotBeReadIsSaidPlainly) {
    TestFolder dir;
    const QString out = dir.Path(QStringLiteral("out.txt"));
    const QString folder = dir.Path(QStringLiteral("папка.txt"));
    // A folder whose name ends in ".txt", so its name alone looks like a text document.
    QDir().mkpath(folder);
    const QString big = dir.Path(QStringLiteral("big.txt"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The size is (256 << 20) + 1 = 268435457 bytes, one byte past 256 MiB.
        ASSERT_TRUE(f.resize((qint64(256) << 20) + 1)); // sparse: nothing is really written
    }
    const QString utf16 =
        dir.WriteBytes(QStringLiteral("utf16.txt"),
                       QStringEncoder(QStringEncoder::Utf16LE).encode(u"Он пришел еще раз.\r\n"));
    const QString dense =
        dir.WriteBytes(QStringLiteral("dense.txt"), QStringLiteral("еще ").repeated(10).toUtf8());
    const QString fine =
        dir.WriteBytes(QStringLiteral("fine.txt"), QStringLiteral("Он пришел еще раз.").toUtf8());
    // An empty dictionary folder: it exists but holds no dictionary.
    const QString noDicts = dir.Path(QStringLiteral("пусто"));
    QDir().mkpath(noDicts);

    // Said lists texts that must all appear in the error; most include the input's path, so the
    // message has to name it.
    const struct {
        const char* What;
        QStringList Args;
        QStringList Environment;
        QStringList Said;
    } cases[] = {
        {"a folder",
         {QStringLiteral("apply"), QStringLiteral("--dictionaries"), kDicts, folder, QStringLiteral("-o"),
          out},
         {},
         {QStringLiteral("папка"), folder}},
        {"a folder to check",
         {QStringLiteral("check"), QStringLiteral("--dictionaries"), kDicts, folder},
         {},
         {QStringLiteral("папка")}},
        {"a file too big",
         {QStringLiteral("apply"), QStringLiteral("--dictionaries"), kDicts, big, QStringLiteral("-o"), out},
         {},
         {QStringLiteral("слишком велик"), big}},
        {"more candidates than fit in memory",
         {QStringLiteral("apply"), QStringLiteral("--dictionaries"), kDicts, dense, QStringLiteral("-o"),
          out},
         {QStringLiteral("TARV_CLI_MAX_OCCURRENCES=5")},
         {QStringLiteral("слишком много"), dense}},
        {"UTF-16 without a mark",
         {QStringLiteral("apply"), QStringLiteral("--dictionaries"), kDicts, utf16, QStringLiteral("-o"),
          out},
         {},
         {QStringLiteral("UTF-16 без метки"), utf16}},
        {"a dictionary folder without the main dictionary",
         {QStringLiteral("apply"), QStringLiteral("--dictionaries"), noDicts, fine, QStringLiteral("-o"),
          out},
         {},
         {QStringLiteral("нет основного словаря"), noDicts}},
        {"a dictionary folder that is not there",
         {QStringLiteral("check"), QStringLiteral("--dictionaries"), dir.Path(QStringLiteral("нет")), fine},
         {},
         {QStringLiteral("не найдена")}},
    };
    for (const auto& c : cases) {
        // No redirection: each case names its output through -o, so out is the only file any case
        // could write.
        const CliResult r = RunCliWith(c.Args, QString(), QString(), c.Environment);
        EXPECT_EQ(r.code, 2) << c.What << ": " << r.err.toStdString();
        for (const QString& said : c.Said)
            EXPECT_TRUE(r.err.contains(said)) << c.What << ": " << r.err.toStdString();
        // Rules out a failure that surfaces as the text of a memory exception instead of the plain
        // message.
        EXPECT_FALSE(r.err.contains(QStringLiteral("bad_alloc"))) << c.What;
        // All cases share one output path, so a file left by any case also fails every later case.
        EXPECT_FALSE(QFileInfo::exists(out)) << c.What << ": something was written";
    }
}

// The limit counts the words the dictionaries know, not the letters «е»: a text full of other words
// with «е» and few candidates is read and written.
TEST(CliInputs, LimitCountsCandidatesNotLetters) {
    TestFolder dir;
    // The text has nine letters «е» (six in «лес», one in «пришел», two in «еще») but only two
    // candidates, «пришел» and «еще».
    const QString in = dir.WriteBytes(
        QStringLiteral("forest.txt"),
        (QStringLiteral("Лес, лес, лес, лес, лес, лес. ") + QStringLiteral("Он пришел еще раз.")).toUtf8());
    const QString out = dir.Path(QStringLiteral("out.txt"));
    const CliResult r = RunCliWith(
        {QStringLiteral("apply"), QStringLiteral("--dictionaries"), kDicts, in, QStringLiteral("-o"), out},
        QString(), QString(), {QStringLiteral("TARV_CLI_MAX_OCCURRENCES=5")});
    // With the limit at 5, two candidates fit, so apply ends with 1, the code these tests expect
    // when replacements are written.
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    // The «лес» words pass through unchanged; only the two candidates gain «ё».
    EXPECT_TRUE(QString::fromUtf8(Read(out)).contains(QStringLiteral("лес. Он пришёл ещё раз.")));
}

// A device that is full: the report of check and the result of apply are errors with the system's
// reason, and the device stays a device.
TEST(CliInputs, FullDeviceIsAnErrorWithTheSystemsReason) {
    if (!IsCharacterDevice("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TestFolder dir;
    const QString in = dir.WriteBytes(QStringLiteral("a.txt"), QStringLiteral("Он пришел еще раз.").toUtf8());
    const CliResult check =
        RunCliWith({QStringLiteral("check"), QStringLiteral("--dictionaries"), kDicts, in}, QString(),
                   QStringLiteral("/dev/full"));
    EXPECT_EQ(check.code, 2) << check.err.toStdString();
    EXPECT_TRUE(check.err.contains(QStringLiteral("No space left on device"))) << check.err.toStdString();
    // "-" sends the result to standard output, which is /dev/full; the second target names the
    // device directly.
    for (const QString& target : {QStringLiteral("-"), QStringLiteral("/dev/full")}) {
        const CliResult apply = RunCliWith({QStringLiteral("apply"), QStringLiteral("--dictionaries"), kDicts,
                                            in, QStringLiteral("-o"), target},
                                           QString(), QStringLiteral("/dev/full"));
        EXPECT_EQ(apply.code, 2) << apply.err.toStdString();
        EXPECT_TRUE(apply.err.contains(QStringLiteral("No space left on device"))) << apply.err.toStdString();
        // The device must still be a character device afterwards, not replaced by a regular file.
        EXPECT_TRUE(IsCharacterDevice("/dev/full"));
    }
}

// «apply - -o X < X» would replace X while reading it: refused, X unchanged.
TEST(CliInputs, OutputThatIsStandardInputIsRefused) {
    TestFolder dir;
    const QByteArray text = QStringLiteral("Он пришел еще раз.").toUtf8();
    const QString x = dir.WriteBytes(QStringLiteral("x.txt"), text);
    // The input is "-" and standard input comes from x, while -o names x as well.
    const CliResult r = RunCliWith({QStringLiteral("apply"), QStringLiteral("--dictionaries"), kDicts,
                                    QStringLiteral("-"), QStringLiteral("-o"), x},
                                   x, QString());
    EXPECT_EQ(r.code, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("стандартный ввод"))) << r.err.toStdString();
    // Refused before any write: x keeps its bytes.
    EXPECT_EQ(Read(x), text);
    // Another output is fine.
    const QString y = dir.Path(QStringLiteral("y.txt"));
    const CliResult ok = RunCliWith({QStringLiteral("apply"), QStringLiteral("--dictionaries"), kDicts,
                                     QStringLiteral("-"), QStringLiteral("-o"), y},
                                    x, QString());
    EXPECT_EQ(ok.code, 1) << ok.err.toStdString();
}
