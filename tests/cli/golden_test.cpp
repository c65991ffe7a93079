// The command line's output pinned down byte for byte: the report of `check` and the file written by
// `apply` with the standard dictionaries, for every sample document, a longer text in the repository
// and (when it is beside the project) the corpus novel. Work on speed must leave every byte as it is.
//
// TARV_UPDATE_GOLDEN=1 writes the expected files instead of comparing (after a deliberate change of
// the output, never to make a failure go away).

#include "tests/cli/runcli.h"
#include "tests/core/testfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const QString kGolden = QStringLiteral(TARV_SOURCE_DIR "/tests/data/golden");

bool Updating() {
    return qEnvironmentVariableIntValue("TARV_UPDATE_GOLDEN") == 1;
}

QByteArray ReadFile(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(name).absolutePath());
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    f.write(bytes);
}

QByteArray Sha256(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
}

// Compares actual with the golden file; hashed goldens keep only the SHA-256 of the bytes.
void ExpectGolden(const QString& goldenName, const QByteArray& actual, bool hashed) {
    const QString path = kGolden + QLatin1Char('/') + goldenName;
    const QByteArray shown = hashed ? Sha256(actual) : actual;
    if (Updating()) {
        WriteFile(path, shown);
        return;
    }
    ASSERT_TRUE(QFileInfo::exists(path)) << "no golden file " << path.toStdString();
    const QByteArray expected = ReadFile(path);
    if (expected == shown)
        return;
    // Where the two first differ, for the failure message.
    qsizetype at = 0;
    while (at < expected.size() && at < shown.size() && expected[at] == shown[at])
        ++at;
    ADD_FAILURE() << goldenName.toStdString() << " differs from byte " << at << ": expected «"
                  << expected.mid(qMax<qsizetype>(0, at - 40), 120).toStdString() << "», got «"
                  << shown.mid(qMax<qsizetype>(0, at - 40), 120).toStdString() << "»";
}

// Runs check and apply on input with the extra options; compares the report and the file written.
void CheckAndApply(const QString& input, const QString& name, const QStringList& options, bool hashed) {
    const CliResult check = RunCli(QStringList{QStringLiteral("check")} + options + QStringList{input});
    ASSERT_TRUE(check.code == 0 || check.code == 1) << name.toStdString() << ": " << check.err.toStdString();
    ExpectGolden(name + QStringLiteral(".check"), check.raw, hashed);

    TestFolder dir;
    const QString out =
        dir.Path(QStringLiteral("out") + QFileInfo(input).completeSuffix().prepend(QLatin1Char('.')));
    const CliResult apply = RunCli(QStringList{QStringLiteral("apply")} + options +
                                   QStringList{input, QStringLiteral("-o"), out});
    ASSERT_TRUE(apply.code == 0 || apply.code == 1) << name.toStdString() << ": " << apply.err.toStdString();
    ExpectGolden(name + QStringLiteral(".apply"), ReadFile(out), hashed);
}

// The text with every «ё» written «е», as an editor gets it.
QByteArray WithoutYo(const QByteArray& utf8) {
    QString text = QString::fromUtf8(utf8);
    text.replace(QChar(0x0451), QChar(0x0435)).replace(QChar(0x0401), QChar(0x0415));
    return text.toUtf8();
}

} // namespace

TEST(CliGolden, EverySample) {
    const QDir samples(QStringLiteral(TARV_SOURCE_DIR "/data/samples"));
    const QStringList files = samples.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        CheckAndApply(samples.filePath(file), QStringLiteral("samples/") + file, {}, false);
    }
}

TEST(CliGolden, LongerTextWithEveryOption) {
    TestFolder dir;
    const QString input = dir.Path(QStringLiteral("manuals.txt"));
    WriteFile(input, WithoutYo(ReadFile(QStringLiteral(TARV_SOURCE_DIR "/tests/data/eval/manuals.txt"))));
    struct Case {
        const char* name;
        QStringList options;
    };
    const Case cases[] = {
        {"manuals", {}},
        {"manuals-search1", {QStringLiteral("--search"), QStringLiteral("1")}},
        {"manuals-search2", {QStringLiteral("--search"), QStringLiteral("2")}},
        {"manuals-yowords", {QStringLiteral("--yo-words")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheckAndApply(input, QString::fromUtf8(c.name), c.options, true);
    }
}

TEST(CliGolden, CorpusNovel) {
    const QString novel = QStringLiteral(TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt");
    if (!QFile::exists(novel))
        GTEST_SKIP() << "the corpus is not beside the project";
    CheckAndApply(novel, QStringLiteral("novel"), {}, true);
}
