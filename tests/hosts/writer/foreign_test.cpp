// The office route on documents other programs made, and the office's life: a document the installed
// office would die on is refused with the reason while the office lives on; an office the command line
// started goes with it however the command ends; a copy the office wrote is read back, and what the
// office lost on the way is named instead of a success.
#include "hosts/word/worderror.h"
#include "hosts/writer/writerword.h"
#include "tests/hosts/hosttesting.h"
#include "tests/hosts/writer/writertesting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

QString S(const char16_t* s) {
    return QString::fromUtf16(s);
}

class WriterForeign : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = WriterUnavailable();
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
    }
    QTemporaryDir dir;
};

const char* const kContentTypes =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Default Extension="png" ContentType="image/png"/>
<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>
<Override PartName="/word/comments.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.comments+xml"/>
<Override PartName="/word/webSettings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.webSettings+xml"/>
</Types>)";

const char* const kPackageRels =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
</Relationships>)";

// A .docx as a word processor other than the office writes it: the body's paragraphs (each as one run,
// spaces kept), and with comments a comment on the first word.
QList<ZipEntry> Docx(const QStringList& paragraphs, bool withComment) {
    QByteArray body;
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        QString text = paragraphs[i].toHtmlEscaped();
        body += "<w:p>";
        if (withComment && i == 0)
            body += R"(<w:commentRangeStart w:id="0"/>)";
        body += R"(<w:r><w:t xml:space="preserve">)" + text.toUtf8() + "</w:t></w:r>";
        if (withComment && i == 0)
            body += R"(<w:commentRangeEnd w:id="0"/><w:r><w:commentReference w:id="0"/></w:r>)";
        body += "</w:p>";
    }
    const QByteArray document =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
        body + "</w:body></w:document>";
    QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/webSettings" Target="webSettings.xml"/>)";
    if (withComment)
        rels +=
            R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments" Target="comments.xml"/>)";
    rels += "</Relationships>";
    QList<ZipEntry> entries = {
        {QStringLiteral("[Content_Types].xml"), kContentTypes},
        {QStringLiteral("_rels/.rels"), kPackageRels},
        {QStringLiteral("word/document.xml"), document},
        {QStringLiteral("word/_rels/document.xml.rels"), rels},
        {QStringLiteral("word/webSettings.xml"),
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:webSettings xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:optimizeForBrowser/></w:webSettings>)"},
    };
    if (withComment)
        entries << ZipEntry{QStringLiteral("word/comments.xml"),
                            R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:comments xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:comment w:id="0" w:author="Иван"><w:p><w:r><w:t>Проверить</w:t></w:r></w:p></w:comment></w:comments>)"};
    return entries;
}

// The office processes (soffice.bin) that listen on a pipe of the program with process id pid.
QList<qint64> OfficesOf(qint64 pid) {
    QList<qint64> out;
    const QByteArray marker =
        "name=tarv_" + QByteArray::number(getuid()) + "_" + QByteArray::number(pid) + "_";
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 p = name.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(name));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(marker))
            out << p;
    }
    return out;
}

TEST_F(WriterForeign, ADocumentWithCommentsNeverTakesTheOfficeDown) {
    const QString commented = QDir(dir.path()).filePath(QStringLiteral("С примечанием.docx"));
    ASSERT_TRUE(WriteZip(commented, Docx({S(u"Мы еще раз увидели елку.")}, true)));
    const QString plain = QDir(dir.path()).filePath(QStringLiteral("Без примечаний.docx"));
    ASSERT_TRUE(WriteZip(plain, Docx({S(u"Мы еще раз увидели елку.")}, false)));

    std::shared_ptr<TDWriterWord> word = TestWriterWord();
    try {
        word->DocumentsOpen(commented);
        // An office that shows comments opens it as any other.
        EXPECT_EQ(word->ActiveDocumentParagraphsCount(), 1);
    } catch (const TDWordError& e) {
        // An office that cannot show them: refused with the reason, not a lost connection.
        EXPECT_FALSE(e.HostLost()) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(S(u"примечания"))) << e.Message().toStdString();
    }
    // The office lives on for the next document.
    word->DocumentsOpen(plain);
    EXPECT_EQ(word->ActiveDocumentParagraphsCount(), 1);
}

// How the command line is ended while its office runs.
struct Ending {
    const char* Name;
    int Signal;
    // The signal also reaches the command's guard, as «pkill tarv-cli» sends it to both.
    bool AlsoTheGuard = false;
};

// The command's own forks (its guard): children of pid that run the same program.
QList<qint64> ForksOf(qint64 pid) {
    QList<qint64> out;
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    for (const QString& name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 p = name.toLongLong(&numeric);
        if (!numeric || p == pid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the fields after the last ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1].toLongLong() == pid &&
            QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(name)) == exe)
            out << p;
    }
    return out;
}

void PrintTo(const Ending& e, std::ostream* os) {
    *os << e.Name;
}

class WriterOfficeLifetime : public WriterForeign, public ::testing::WithParamInterface<Ending> {};

TEST_P(WriterOfficeLifetime, TheOfficeACommandStartedGoesWithIt) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Статья.docx"));
    ASSERT_TRUE(WriteZip(path, Docx({S(u"Мы еще раз увидели елку.")}, false)));
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Nothing listens on this pipe: the command starts an office of its own.
    env.insert(QStringLiteral("TARV_WRITER_PIPE"), QStringLiteral("tarv_nothing_%1").arg(getpid()));
    env.insert(QStringLiteral("LSAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(TARV_CLI), {QStringLiteral("apply"), QStringLiteral("--office"), path});
    ASSERT_TRUE(cli.waitForStarted());
    const qint64 pid = cli.processId();
    QElapsedTimer timer;
    timer.start();
    QList<qint64> offices;
    while (offices.isEmpty() && cli.state() == QProcess::Running && timer.elapsed() < 60000) {
        QThread::msleep(50);
        offices = OfficesOf(pid);
    }
    ASSERT_FALSE(offices.isEmpty()) << "the command started no office";
    const QList<qint64> guards = GetParam().AlsoTheGuard ? ForksOf(pid) : QList<qint64>();
    if (GetParam().AlsoTheGuard) {
        ASSERT_FALSE(guards.isEmpty()) << "the command has no guard";
    }
    for (qint64 guard : guards)
        kill(pid_t(guard), GetParam().Signal);
    kill(pid_t(pid), GetParam().Signal);
    cli.waitForFinished(30000);
    timer.restart();
    while (!OfficesOf(pid).isEmpty() && timer.elapsed() < 20000)
        QThread::msleep(100);
    const QList<qint64> left = OfficesOf(pid);
    for (qint64 p : left)
        kill(pid_t(p), SIGKILL); // not to be left behind by a failing test
    EXPECT_TRUE(left.isEmpty()) << "the office outlived the command";
}

INSTANTIATE_TEST_SUITE_P(Endings, WriterOfficeLifetime,
                         ::testing::Values(Ending{"Killed", SIGKILL}, Ending{"Terminated", SIGTERM},
                                           Ending{"Interrupted", SIGINT},
                                           Ending{"TerminatedWithItsGuard", SIGTERM, true}),
                         [](const ::testing::TestParamInfo<Ending>& info) { return info.param.Name; });

} // namespace

namespace {

TEST_F(WriterForeign, ACopyThatLostPartsOfTheDocumentIsNoSuccess) {
    // A document as another word processor writes it: web settings beside the text, spaces at the end of
    // a paragraph and no-break spaces inside one.
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Статья.docx"));
    ASSERT_TRUE(WriteZip(
        path, Docx({S(u"Мы еще раз увидели елку.     "), S(u"В 1917\u00a0г. все\u00a0было иначе.")}, false)));
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARV_WRITER_PIPE"), TestOfficePipe());
    cli.setProcessEnvironment(env);
    cli.start(QStringLiteral(TARV_CLI), {QStringLiteral("apply"), QStringLiteral("--office"), path});
    ASSERT_TRUE(cli.waitForFinished(300000));
    const QString err = QString::fromUtf8(cli.readAllStandardError());
    EXPECT_EQ(cli.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains(S(u"Копия записана"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("word/webSettings.xml"))) << err.toStdString();
    EXPECT_FALSE(err.contains(S(u"записано букв"))) << err.toStdString();
}

} // namespace

namespace {

TEST_F(WriterForeign, ALockLeftByAnOfficeOfTheProgramIsCleared) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("Статья.docx"));
    ASSERT_TRUE(WriteZip(path, Docx({S(u"Мы еще раз увидели елку.")}, false)));
    const QString lock = QDir(dir.path()).filePath(QStringLiteral(".~lock.Статья.docx#"));
    auto writeLock = [&](const QString& profile) {
        QFile f(lock);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // As the office writes it: this user on this machine.
        const QByteArray user = qgetenv("USER").isEmpty() ? QByteArray("root") : qgetenv("USER");
        f.write("," + user + "," + QSysInfo::machineHostName().toUtf8() + ",13.12.2026 04:36," +
                profile.toUtf8() + ";");
    };
    // An office of the program that was killed with the document open: its profile is gone.
    writeLock(QStringLiteral("file://") + QDir(dir.path()).filePath(QStringLiteral("tarv-office-gone")));
    std::shared_ptr<TDWriterWord> word = TestWriterWord();
    word->DocumentsOpen(path);
    EXPECT_EQ(word->ActiveDocumentParagraphsCount(), 1);
    word->CloseActiveDocument();
    EXPECT_FALSE(QFile::exists(lock));

    // Another office, whose profile is there: the document is its own while it is open.
    writeLock(QUrl::fromLocalFile(dir.path()).toString());
    try {
        word->DocumentsOpen(path);
        FAIL() << "opened a document locked by another office";
    } catch (const TDWordError& e) {
        EXPECT_TRUE(e.Message().contains(S(u"файл блокировки"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(QFile::exists(lock));
}

} // namespace
