// tarv_office_ctl: starts and stops the office that a test run shares.
//   tarv_office_ctl start PIPE PROFILE_DIR PID_FILE   starts a headless office on PIPE with its own profile,
//                                                     waits until it accepts, writes its process group id
//   tarv_office_ctl stop PIPE PROFILE_DIR PID_FILE    terminates it (over UNO, then TERM/KILL of the group)
//                                                     and removes the profile folder and the id file
// Exit status 0 on success, 1 on failure (with a message on standard error).

#include "hosts/word/worderror.h"
#include "hosts/writer/officeprocess.h"
#include "hosts/writer/writeroffice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdio>

namespace {

int Fail(const QString& message) {
    std::fprintf(stderr, "tarv_office_ctl: %s\n", message.toLocal8Bit().constData());
    return 1;
}

int Start(const QString& pipe, const QString& profile, const QString& pidFile) {
    if (!TDOfficeProcess::Installed())
        return Fail(QStringLiteral("LibreOffice is not installed (%1)").arg(TDOfficeProcess::SofficePath()));
    // A profile left by a run that was killed is dropped: every run starts fresh.
    QDir(profile).removeRecursively();
    std::unique_ptr<TDOfficeProcess> office = TDOfficeProcess::Start(pipe, profile, true);
    QElapsedTimer timer;
    timer.start();
    while (!TDWriterOffice::Resolve(pipe).is()) {
        if (!office->Running() || timer.elapsed() > 60000) {
            office->Stop(0, false);
            return Fail(QStringLiteral("the office did not start on pipe %1").arg(pipe));
        }
        QThread::msleep(200);
    }
    QFile f(pidFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        office->Stop();
        return Fail(QStringLiteral("cannot write %1").arg(pidFile));
    }
    f.write(QByteArray::number(office->ProcessId()) + '\n');
    f.close();
    office->Detach();
    std::printf("office %lld on pipe %s, started in %lld ms\n", static_cast<long long>(office->ProcessId()),
                pipe.toLocal8Bit().constData(), static_cast<long long>(timer.elapsed()));
    return 0;
}

int Stop(const QString& pipe, const QString& profile, const QString& pidFile) {
    QFile f(pidFile);
    if (f.open(QIODevice::ReadOnly)) {
        const qint64 pid = f.readAll().trimmed().toLongLong();
        f.close();
        TDOfficeProcess::StopGroup(pid, 10000, pipe);
        QFile::remove(pidFile);
    } else {
        // Nothing was started, or it was stopped already; an office still on the pipe goes all the same.
        TDWriterOffice::TerminateOffice(pipe);
    }
    QDir(profile).removeRecursively();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        if (args.size() == 4 && args[0] == QLatin1String("start"))
            return Start(args[1], args[2], args[3]);
        if (args.size() == 4 && args[0] == QLatin1String("stop"))
            return Stop(args[1], args[2], args[3]);
    } catch (const TDWordError& e) {
        return Fail(e.Message());
    }
    return Fail(QStringLiteral("usage: tarv_office_ctl start|stop PIPE PROFILE_DIR PID_FILE"));
}
