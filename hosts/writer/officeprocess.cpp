#include "hosts/writer/officeprocess.h"

#include "hosts/word/worderror.h"
#include "hosts/writer/writeroffice.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

#ifdef TARV_OFFICE_PROGRAM_DIR
const char* const kProgramDir = TARV_OFFICE_PROGRAM_DIR;
#else
const char* const kProgramDir = "/usr/lib/libreoffice/program";
#endif

// Whether the office may show windows here: a display, and a windowing plug-in besides the headless one.
bool CanShowWindowsHere() {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const QStringList plugins =
        QDir(TDOfficeProcess::ProgramDir()).entryList({QStringLiteral("libvclplug_*lo.so")}, QDir::Files);
    for (const QString& p : plugins) {
        if (p != QLatin1String("libvclplug_svplo.so"))
            return true;
    }
    return false;
}

// Starts a program in a session and process group of its own, without a terminal and with its output
// dropped; returns 0 or the error number.
int Spawn(QList<QByteArray> args, qint64& pidOut) {
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Its own session and process group (stopped whole), no terminal, no output of its own.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc == 0)
        pidOut = pid;
    return rc;
}

// Reads a record of the guard's pipe whole; false at its end (or on an error) before that.
bool ReadRecord(int fd, qint64& value) {
    char buffer[sizeof(qint64)];
    size_t got = 0;
    while (got < sizeof buffer) {
        const ssize_t n = read(fd, buffer + got, sizeof buffer - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    memcpy(&value, buffer, sizeof value);
    return true;
}

// Starts a guard, before the office it guards: a small process of its own session that waits on a pipe
// whose only writer is this process. The first record written there is the office's process group, the
// second dismisses the guard (the office is stopped elsewhere or kept); a group of 0 dismisses it at once.
// When this process ends in any way (exit, a signal, a crash) the pipe closes: the guard then stops the
// office's process group (TERM, then KILL) if it was told of one, and removes the profile folder it was
// given. Started first, it is there whenever an office is. Returns 0 or the error number.
int StartGuard(const QString& profileToRemove, qint64& guardPid, int& writeFd) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    // Everything the guard needs is made before the fork: after it, only async-signal-safe calls.
    QByteArray profile = QFile::encodeName(profileToRemove);
    char rm[] = "/bin/rm";
    char rf[] = "-rf";
    char* rmArgs[] = {rm, rf, profile.data(), nullptr};
    const bool removeProfile = !profileToRemove.isEmpty();
    const pid_t pid = fork();
    if (pid < 0) {
        const int error = errno;
        close(fds[0]);
        close(fds[1]);
        return error;
    }
    if (pid == 0) {
        // The guard: out of the terminal's reach (an interrupt key stops the program, not its guard),
        // and deaf to TERM, which «killall tarv» or «pkill tarv» sends to it as well as to the program.
        setsid();
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, nullptr);
        sigaction(SIGTERM, &ignore, nullptr);
        sigaction(SIGHUP, &ignore, nullptr);
        sigaction(SIGPIPE, &ignore, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (fds[0] > 3)
            close_range(3, unsigned(fds[0]) - 1, 0);
        close_range(unsigned(fds[0]) + 1, ~0U, 0);
        qint64 group = 0;
        const bool told = ReadRecord(fds[0], group);
        if (told && group <= 0)
            _exit(0);
        qint64 dismissed = 0;
        if (told && ReadRecord(fds[0], dismissed))
            _exit(0);
        if (told) {
            kill(-pid_t(group), SIGTERM);
            for (int i = 0; i < 100 && kill(-pid_t(group), 0) == 0; ++i) {
                const timespec step{0, 50 * 1000 * 1000};
                nanosleep(&step, nullptr);
            }
            kill(-pid_t(group), SIGKILL);
        }
        if (removeProfile) {
            for (int i = 0; told && i < 100 && kill(-pid_t(group), 0) == 0; ++i) {
                const timespec step{0, 50 * 1000 * 1000};
                nanosleep(&step, nullptr);
            }
            execv(rm, rmArgs);
        }
        _exit(0);
    }
    close(fds[0]);
    guardPid = pid;
    writeFd = fds[1];
    return 0;
}

// Writes one record into the guard's pipe.
void WriteRecord(int fd, qint64 value) {
    ssize_t n = 0;
    do {
        n = write(fd, &value, sizeof value); // one write of fewer than PIPE_BUF bytes: whole or not at all
    } while (n < 0 && errno == EINTR);
}

// Holds back the signals that end a program (INT, TERM, HUP, QUIT) on this thread while an office is
// started and its guard told of it: one arriving in between is taken after, when the guard knows what
// to stop.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGHUP);
        sigaddset(&held, SIGQUIT);
        pthread_sigmask(SIG_BLOCK, &held, &fSaved);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &fSaved, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t fSaved;
};

} // namespace

bool TDOfficeProcess::CanShowWindows() {
    return CanShowWindowsHere();
}

QString TDOfficeProcess::ProgramDir() {
    return QString::fromLocal8Bit(kProgramDir);
}

QString TDOfficeProcess::SofficePath() {
    return QDir(ProgramDir()).filePath(QStringLiteral("soffice"));
}

bool TDOfficeProcess::Installed() {
    const QFileInfo soffice(SofficePath());
    return soffice.isFile() && soffice.isExecutable() &&
           QFileInfo(QDir(ProgramDir()).filePath(QStringLiteral("soffice.bin"))).isFile();
}

QString TDOfficeProcess::AcceptArgument(const QString& pipeName) {
    return QStringLiteral("--accept=pipe,name=%1;urp;StarOffice.ComponentContext").arg(pipeName);
}

QString TDOfficeProcess::UniquePipeName(const QString& prefix) {
    static std::atomic<int> counter{0};
    return QStringLiteral("%1_%2_%3_%4").arg(prefix).arg(getuid()).arg(qint64(getpid())).arg(++counter);
}

QList<qint64> TDOfficeProcess::UserOffices() {
    QList<qint64> out;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const qint64 pid = name.toLongLong(&numeric);
        if (!numeric)
            continue;
        struct stat st {};
        if (::stat(QFile::encodeName(proc.filePath(name)).constData(), &st) != 0 || st.st_uid != getuid())
            continue;
        QFile comm(proc.filePath(name + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != "soffice.bin")
            continue;
        QFile cmdline(proc.filePath(name + QStringLiteral("/cmdline")));
        if (!cmdline.open(QIODevice::ReadOnly))
            continue;
        const QByteArray args = cmdline.readAll();
        if (args.contains("-env:UserInstallation"))
            continue; // an office with a profile of its own: another program's

        out << pid;
    }
    return out;
}

std::unique_ptr<TDOfficeProcess> TDOfficeProcess::Start(const QString& pipeName, const QString& profileDir,
                                                        bool headless) {
    if (!Installed())
        throw TDWordError(QStringLiteral("LibreOffice не установлен: нет %1").arg(SofficePath()));
    std::unique_ptr<TDOfficeProcess> p(new TDOfficeProcess);
    p->fPipeName = pipeName;
    if (profileDir.isEmpty()) {
        QTemporaryDir dir(QDir(QDir::tempPath()).filePath(QStringLiteral("tarv-office-XXXXXX")));
        if (!dir.isValid())
            throw TDWordError(
                QStringLiteral("Не удаётся создать папку профиля LibreOffice: %1").arg(dir.errorString()));
        dir.setAutoRemove(false);
        p->fProfileDir = dir.path();
        p->fOwnsProfile = true;
    } else {
        p->fProfileDir = QFileInfo(profileDir).absoluteFilePath();
        QDir().mkpath(p->fProfileDir);
    }

    QList<QByteArray> args;
    args << QFile::encodeName(SofficePath());
    if (headless)
        args << "--headless";
    args << "--invisible"
         << "--norestore"
         << "--nologo"
         << "--nodefault"
         << "--nolockcheck"
         << "-env:UserInstallation=" + QUrl::fromLocalFile(p->fProfileDir).toEncoded()
         << AcceptArgument(pipeName).toUtf8();
    const int rc = p->SpawnGuarded(args, p->fOwnsProfile ? p->fProfileDir : QString());
    if (rc != 0) {
        if (p->fOwnsProfile)
            QDir(p->fProfileDir).removeRecursively();
        throw TDWordError(QStringLiteral("Не удаётся запустить LibreOffice (%1): %2")
                              .arg(SofficePath(), QString::fromLocal8Bit(strerror(rc))));
    }
    return p;
}

std::unique_ptr<TDOfficeProcess> TDOfficeProcess::StartLauncher(const QString& pipeName) {
    std::unique_ptr<TDOfficeProcess> p(new TDOfficeProcess);
    p->fPipeName = pipeName;
    QList<QByteArray> args;
    args << QFile::encodeName(SofficePath()) << "--nodefault"
         << "--norestore"
         << "--nologo" << AcceptArgument(pipeName).toUtf8();
    const int rc = p->SpawnGuarded(args, QString());
    if (rc != 0)
        throw TDWordError(QStringLiteral("Не удаётся запустить LibreOffice (%1): %2")
                              .arg(SofficePath(), QString::fromLocal8Bit(strerror(rc))));
    return p;
}

int TDOfficeProcess::SpawnGuarded(const QList<QByteArray>& args, const QString& profileToRemove) {
    // The guard comes first, so that no moment passes with an office and nothing to stop it.
    if (StartGuard(profileToRemove, fGuardPid, fGuardFd) != 0) {
        // Without a guard the office is still stopped when this object goes, only not after a crash.
        fGuardPid = 0;
        fGuardFd = -1;
    }
    const SignalsHeld held;
    const int rc = Spawn(args, fPid);
    if (rc != 0) {
        DismissGuard();
        return rc;
    }
    if (fGuardFd >= 0)
        WriteRecord(fGuardFd, fPid);
    return 0;
}

void TDOfficeProcess::DismissGuard() {
    if (fGuardFd >= 0) {
        // Before the office's group the guard takes a group of 0 as dismissal, after it any record.
        WriteRecord(fGuardFd, 0);
        close(fGuardFd);
        fGuardFd = -1;
    }
    if (fGuardPid > 0) {
        int status = 0;
        while (waitpid(pid_t(fGuardPid), &status, 0) < 0 && errno == EINTR) {
        }
        fGuardPid = 0;
    }
}

void TDOfficeProcess::Detach() {
    fDetached = true;
    DismissGuard();
}

TDOfficeProcess::~TDOfficeProcess() {
    if (!fDetached)
        Stop();
}

bool TDOfficeProcess::Running() {
    if (fExited || fPid <= 0)
        return false;
    int status = 0;
    const pid_t r = waitpid(pid_t(fPid), &status, WNOHANG);
    if (r == pid_t(fPid) || (r < 0 && errno == ECHILD))
        fExited = true;
    return !fExited;
}

bool TDOfficeProcess::WaitForExit(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (Running()) {
        if (timer.elapsed() >= ms)
            return false;
        QThread::msleep(50);
    }
    return true;
}

void TDOfficeProcess::Stop(int graceMs, bool askOffice) {
    if (fPid > 0 && !fStopped) {
        fStopped = true;
        if (Running() && askOffice && TDWriterOffice::TerminateOffice(fPipeName))
            WaitForExit(graceMs);
        // The launcher may be gone while the office itself still runs: the group goes in any case.
        auto groupGone = [this](int ms) {
            QElapsedTimer timer;
            timer.start();
            for (;;) {
                Running(); // reaps the launcher once it exits
                if (kill(-pid_t(fPid), 0) != 0)
                    return true;
                if (timer.elapsed() >= ms)
                    return false;
                QThread::msleep(50);
            }
        };
        if (!groupGone(0)) {
            kill(-pid_t(fPid), SIGTERM);
            if (!groupGone(5000)) {
                kill(-pid_t(fPid), SIGKILL);
                groupGone(5000);
            }
        }
        WaitForExit(1000);
    }
    DismissGuard();
    if (fOwnsProfile && !fProfileDir.isEmpty()) {
        QDir(fProfileDir).removeRecursively();
        fOwnsProfile = false;
    }
}

void TDOfficeProcess::StopGroup(qint64 pid, int graceMs, const QString& pipeName) {
    if (pid <= 0)
        return;
    auto alive = [pid] {
        return kill(-pid_t(pid), 0) == 0;
    };
    auto wait = [&](int ms) {
        QElapsedTimer timer;
        timer.start();
        while (alive() && timer.elapsed() < ms)
            QThread::msleep(50);
        return !alive();
    };
    if (!pipeName.isEmpty() && TDWriterOffice::TerminateOffice(pipeName) && wait(graceMs))
        return;
    kill(-pid_t(pid), SIGTERM);
    if (!wait(5000))
        kill(-pid_t(pid), SIGKILL);
}
