// Several files in one call of check and apply: each file's output is what a call of its own gives,
// printed in the order given; a failing file is reported and the others go on; the exit code is the
// worst one; options that name one output are refused.

#include "tests/cli/runcli.h"
#include "tests/core/testfiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kDicts = QStringLiteral(TARV_SOURCE_DIR "/tests/data/documents/dicts");
const QString kSamples = QStringLiteral(TARV_SOURCE_DIR "/tests/data/documents");

QStringList Command(const QString& command, const QStringList& rest) {
    return QStringList{command, QStringLiteral("--dictionaries"), kDicts} + rest;
}

QByteArray Read(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The sample documents copied into dir, with a missing file and a damaged package among them.
struct Inputs {
    QStringList Files; // in the order of the command
    QStringList Good;  // those that load
    QString Missing;   // a file that is not there
    QString Damaged;   // a .docx that is no ZIP archive
};

Inputs CopySamples(const TestFolder& dir) {
    Inputs in;
    const QStringList names = QDir(kSamples).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.WriteBytes(name, Read(QDir(kSamples).filePath(name)));
        in.Files.append(path);
        in.Good.append(path);
        if (in.Files.size() == 2) {
            in.Missing = dir.Path(QStringLiteral("нет такого.txt"));
            in.Files.append(in.Missing);
        } else if (in.Files.size() == 4) {
            in.Damaged = dir.WriteBytes(QStringLiteral("испорчен.docx"), "not a package");
            in.Files.append(in.Damaged);
        }
    }
    return in;
}

// Where each line of text first holds its needle, -1 when none does.
qsizetype LineOf(const QString& text, const QString& needle) {
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(needle))
            return i;
    }
    return -1;
}

} // namespace

TEST(CliBatch, CheckPrintsEachFileAsItsOwnRunUnderItsName) {
    TestFolder dir;
    const Inputs in = CopySamples(dir);
    ASSERT_GE(in.Good.size(), 4);
    QByteArray expected;
    for (const QString& file : in.Files) {
        if (file == in.Missing || file == in.Damaged)
            continue;
        const CliResult single = RunCli(Command(QStringLiteral("check"), {file}));
        ASSERT_LE(single.code, 1) << single.err.toStdString();
        expected += "== " + QDir::toNativeSeparators(file).toUtf8() + '\n' + single.raw;
    }
    const CliResult batch = RunCli(Command(
        QStringLiteral("check"), QStringList{QStringLiteral("--jobs"), QStringLiteral("3")} + in.Files));
    EXPECT_EQ(batch.code, 2) << batch.err.toStdString();
    EXPECT_EQ(batch.raw, expected);
    // One summary per file that loaded, the failures named, in the order of the arguments.
    EXPECT_EQ(batch.err.count(QStringLiteral("Найдено вхождений:")), in.Good.size())
        << batch.err.toStdString();
    // A dictionary folder without a morphological image says so first, once for the whole call.
    QString err = batch.err;
    err.remove(QRegularExpression(QStringLiteral("^tarv-cli: Образ морфологии[^\n]*\n")));
    const qsizetype missing = LineOf(err, QStringLiteral("tarv-cli: ") + in.Missing + QStringLiteral(": "));
    const qsizetype damaged = LineOf(err, QStringLiteral("tarv-cli: ") + in.Damaged + QStringLiteral(": "));
    EXPECT_EQ(missing, 2) << batch.err.toStdString();
    EXPECT_EQ(damaged, 4) << batch.err.toStdString();
}

TEST(CliBatch, ApplyWritesEachFileAsItsOwnRun) {
    TestFolder singles;
    TestFolder dir;
    const Inputs in = CopySamples(dir);
    QStringList expected;
    for (const QString& file : in.Good) {
        const QString out = singles.Path(QFileInfo(file).fileName());
        const CliResult single = RunCli(Command(QStringLiteral("apply"), {file, QStringLiteral("-o"), out}));
        ASSERT_LE(single.code, 1) << single.err.toStdString();
        expected.append(out);
    }
    const CliResult batch = RunCli(Command(QStringLiteral("apply"), in.Files));
    EXPECT_EQ(batch.code, 2) << batch.err.toStdString();
    qsizetype previous = -1;
    for (const QString& file : in.Files) {
        if (file == in.Missing || file == in.Damaged) {
            const qsizetype line =
                LineOf(batch.err, QStringLiteral("tarv-cli: ") + file + QStringLiteral(": "));
            EXPECT_GT(line, previous) << file.toStdString() << "\n" << batch.err.toStdString();
            previous = line;
            continue;
        }
        const QFileInfo info(file);
        const QString written =
            info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(" (ё).") + info.suffix());
        EXPECT_EQ(Read(written), Read(singles.Path(info.fileName()))) << written.toStdString();
        // Summaries in the order of the arguments.
        const qsizetype line = LineOf(batch.err, QStringLiteral("файл: ") + written);
        EXPECT_GT(line, previous) << written.toStdString() << "\n" << batch.err.toStdString();
        previous = line;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.Path(QStringLiteral("испорчен (ё).docx"))));
}

TEST(CliBatch, ExitCodeIsTheWorst) {
    TestFolder dir;
    const QString clean = dir.WriteUtf8(QStringLiteral("clean.txt"), QStringLiteral("Кот спит."));
    const QString clean2 = dir.WriteUtf8(QStringLiteral("clean2.txt"), QStringLiteral("Кот ест."));
    const QString found = dir.WriteUtf8(QStringLiteral("found.txt"), QStringLiteral("Он пришел еще раз."));
    const QString missing = dir.Path(QStringLiteral("missing.txt"));
    struct Case {
        QStringList files;
        int code;
    };
    const Case cases[] = {
        {{clean, clean2}, 0}, {{clean, found}, 1}, {{found, clean}, 1}, {{found, missing, clean}, 2}};
    for (const QString& command : {QStringLiteral("check"), QStringLiteral("apply")}) {
        for (const Case& c : cases) {
            const CliResult r = RunCli(Command(command, c.files));
            EXPECT_EQ(r.code, c.code)
                << command.toStdString() << " " << c.files.join(' ').toStdString() << "\n"
                << r.err.toStdString();
        }
    }
}

TEST(CliBatch, OptionsThatNameOneOutputAreRefused) {
    TestFolder dir;
    const QString a = dir.WriteUtf8(QStringLiteral("a.txt"), QStringLiteral("Он пришел."));
    const QString b = dir.WriteUtf8(QStringLiteral("b.txt"), QStringLiteral("Еще раз."));
    const QString list = dir.Path(QStringLiteral("список.wtr"));
    struct Case {
        QStringList args;
        const char* option;
    };
    const Case cases[] = {
        {{QStringLiteral("apply"), QStringLiteral("-o"), dir.Path(QStringLiteral("out.txt")), a, b}, "-o"},
        {{QStringLiteral("apply"), QStringLiteral("--list"), list, a, b}, "--list"},
        {{QStringLiteral("apply"), a, QStringLiteral("-"), b}, "«-»"},
        {{QStringLiteral("check"), QStringLiteral("--save-list"), list, a, b}, "--save-list"},
        {{QStringLiteral("check"), QStringLiteral("-"), a}, "«-»"},
    };
    for (const Case& c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.code, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(
            r.err.contains(QString::fromUtf8(c.option) + QStringLiteral(" — только для одного файла")))
            << r.err.toStdString();
    }
    EXPECT_EQ(QDir(dir.Dir()).entryList(QDir::Files),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

TEST(CliBatch, ApplyNeverReadsAFileItWritesTo) {
    TestFolder dir;
    const QString a = dir.WriteUtf8(QStringLiteral("a.txt"), QStringLiteral("Он пришел."));
    const QString aYo = dir.WriteUtf8(QStringLiteral("a (ё).txt"), QStringLiteral("Еще раз."));
    // «a (ё).txt» from an earlier run, matched by the same pattern: a's result would be written over it.
    const CliResult r =
        RunCli(Command(QStringLiteral("apply"), {a, aYo, dir.Dir() + QStringLiteral("/./a.txt")}));
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(
        r.err.contains(QStringLiteral("tarv-cli: ") + a + QStringLiteral(": результат записался бы поверх")))
        << r.err.toStdString();
    // The same file named twice is worked on once.
    EXPECT_TRUE(r.err.contains(QStringLiteral("/./a.txt: файл указан в команде ещё раз")))
        << r.err.toStdString();
    EXPECT_EQ(Read(aYo), QByteArray("\xEF\xBB\xBF") + QStringLiteral("Еще раз.").toUtf8());
    EXPECT_EQ(Read(dir.Path(QStringLiteral("a (ё) (ё).txt"))),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ещё раз.\r\n").toUtf8());
}
