// The office itself: started with a pipe and profile of its own, connected to, stopped whole; a
// connection whose office dies gives errors, not a hang.
#include "core/contextentries.h"
#include "core/words2replace.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordmode.h"
#include "hosts/word/wordvarapplication.h"
#include "hosts/writer/officeprocess.h"
#include "hosts/writer/writeroffice.h"
#include "hosts/writer/writerword.h"
#include "tests/hosts/writer/writertesting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Each test is skipped with the reason whenever WriterUnavailable returns a non-empty one.
class WriterOffice : public ::testing::Test {
protected:
    void SetUp() override {
        const QString reason = WriterUnavailable();
        if (!reason.isEmpty())
            GTEST_SKIP() << reason.toStdString();
    }
};

// A negative pid makes kill address the whole process group, and signal 0 sends nothing, so this
// only tests whether any process of that group still exists and can be signalled.
bool GroupAlive(qint64 pid) {
    return kill(-pid_t(pid), 0) == 0;
}

TEST_F(WriterOffice, StartedOfficeIsStoppedWholeWithItsProfile) {
    TDWriterConnectOptions options;
    // A fresh pipe name, with asking a running office turned off, leaves Connect nothing to reach,
    // so it has to start an office of its own, as OwnsOffice then confirms.
    options.PipeName = TDOfficeProcess::UniquePipeName(QStringLiteral("tarv_nothing"));
    options.AskRunningOffice = false;
    QElapsedTimer timer;
    timer.start();
    std::shared_ptr<TDWriterOffice> office = TDWriterOffice::Connect(options);
    // The cold-start time is only printed for whoever reads the log; nothing asserts on it.
    std::printf("cold connect: %lld ms\n", static_cast<long long>(timer.elapsed()));
    ASSERT_TRUE(office->OwnsOffice());
    EXPECT_NE(office->PipeName(), options.PipeName); // a pipe of its own
    const qint64 pid = office->Process()->ProcessId();
    // The profile path is read now, while the process object exists, so that its removal can be
    // checked after the office is gone.
    const QString profile = office->Process()->ProfileDir();
    EXPECT_TRUE(QFileInfo(profile).isDir());
    EXPECT_TRUE(GroupAlive(pid));
    // A second connection on the same pipe reaches the same office and does not own it.
    TDWriterConnectOptions again;
    again.PipeName = office->PipeName();
    again.StartOffice = false;
    std::shared_ptr<TDWriterOffice> second = TDWriterOffice::Connect(again);
    EXPECT_FALSE(second->OwnsOffice());
    // Dropping a connection that does not own the office must leave the whole group running.
    second.reset();
    EXPECT_TRUE(GroupAlive(pid));

    // Dropping the owning connection must end every process of the group and delete its profile
    // folder.
    office.reset();
    EXPECT_FALSE(GroupAlive(pid));
    EXPECT_FALSE(QFileInfo::exists(profile));
}

TEST_F(WriterOffice, NoOfficeAndNoStartIsAClearError) {
    TDWriterConnectOptions options;
    options.PipeName = TDOfficeProcess::UniquePipeName(QStringLiteral("tarv_nothing"));
    options.AskRunningOffice = false;
    // With no office on the pipe and starting one forbidden, Connect has to throw; returning
    // normally counts as failure.
    options.StartOffice = false;
    try {
        TDWriterOffice::Connect(options);
        FAIL() << "connected to nothing";
    } catch (const TDWordError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("LibreOffice Writer"))) << e.Message().toStdString();
    }
}

TEST_F(WriterOffice, AnOfficeThatDiesGivesErrorsNotAHang) {
    TDWriterConnectOptions options;
    options.PipeName = TDOfficeProcess::UniquePipeName(QStringLiteral("tarv_nothing"));
    options.AskRunningOffice = false;
    std::shared_ptr<TDWriterOffice> office = TDWriterOffice::Connect(options);
    TDWriterWordOptions wordOptions;
    wordOptions.Hidden = true;
    wordOptions.FollowActiveDocument = false;
    TDWriterWord word(office, wordOptions);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("a.txt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("Всё ещё здесь.").toUtf8());
    f.close();
    word.DocumentsOpen(path);
    EXPECT_EQ(word.DocumentsCount(), 1);

    // SIGKILL to the group ends the office and all its children at once, with no chance to shut
    // down cleanly.
    kill(-pid_t(office->Process()->ProcessId()), SIGKILL);
    QElapsedTimer timer;
    timer.start();
    try {
        // The mirror needs no office for a find; counting documents does.
        for (int i = 0; i < 50; ++i)
            word.DocumentsCount();
        FAIL() << "no error from a dead office";
    } catch (const TDWordError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("LibreOffice Writer"))) << e.Message().toStdString();
    }
    // An analysis run over the dead office ends as a failed run with that text.
    TDWordVarApplication app([&word]() -> std::shared_ptr<TDWordOperations> {
        // The deleter does nothing because word lives on this stack frame; the shared pointer must
        // never free it.
        return std::shared_ptr<TDWordOperations>(&word, [](TDWordOperations*) {});
    });
    app.Connect();
    TDWords2Replace words;
    TDContextEntries entries;
    // Empty words and entries are enough: the run must reach the dead office and come back as a
    // failed result carrying the error, not as an exception.
    const TDWordRunResult r = RunWordAnalysis(app, words, nullptr, entries, WordRunOptions());
    EXPECT_TRUE(r.Failed);
    EXPECT_TRUE(r.Error.contains(QStringLiteral("LibreOffice Writer"))) << r.Error.toStdString();
    // The limit spans both the failing calls and the analysis, so a hang on the dead connection
    // shows up here.
    EXPECT_LT(timer.elapsed(), 30000);
}

} // namespace
