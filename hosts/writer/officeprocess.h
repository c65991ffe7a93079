#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// An office process the program started: soffice without a window, listening on a pipe of its own, with
// a profile folder of its own, in a process group of its own so that it can be stopped whole. Stopping
// asks the office to terminate, then sends TERM and at last KILL to the group; the profile folder the
// process made goes with it. A guard process, started before the office, stops the group and removes
// that folder should this program end without stopping it (killed, crashed).
class TDOfficeProcess {
public:
    // Starts soffice (from the office's program folder) accepting UNO connections on pipeName. An empty
    // profileDir makes a fresh temporary one, removed when the process stops. headless = false lets the
    // office show windows (where a display exists). Throws TDWordError when soffice cannot be started.
    static std::unique_ptr<TDOfficeProcess> Start(const QString& pipeName, const QString& profileDir = {},
                                                  bool headless = true);
    // Starts soffice only to hand "accept on pipeName" to the user's running office (over the office's own
    // single-instance pipe); it normally ends at once. Throws TDWordError when it cannot be started.
    static std::unique_ptr<TDOfficeProcess> StartLauncher(const QString& pipeName);
    ~TDOfficeProcess();
    TDOfficeProcess(const TDOfficeProcess&) = delete;
    TDOfficeProcess& operator=(const TDOfficeProcess&) = delete;

    // The process (and process group) id, the pipe and the profile folder.
    qint64 ProcessId() const { return fPid; }
    const QString& PipeName() const { return fPipeName; }
    const QString& ProfileDir() const { return fProfileDir; }
    // The process has not exited yet.
    bool Running();
    // Waits up to ms for the process to exit; true when it has.
    bool WaitForExit(int ms);
    // Stops the office: terminate over UNO (when askOffice), up to graceMs for it to exit, then TERM and
    // KILL of the process group. Does nothing once stopped.
    void Stop(int graceMs = 10000, bool askOffice = true);
    // Leaves the process running when this object goes (it is stopped elsewhere, e.g. by StopGroup).
    // The guard is dismissed then.
    void Detach();

    // Stops a process group started elsewhere (by a helper that kept its id): TERM, up to graceMs, KILL.
    // A pipeName asks the office to terminate over UNO first.
    static void StopGroup(qint64 pid, int graceMs, const QString& pipeName = {});

    // The office's program folder and its soffice, and whether soffice is there at all.
    static QString ProgramDir();
    static QString SofficePath();
    static bool Installed();
    // A started office may show windows: a display is there and the office has a windowing plug-in.
    static bool CanShowWindows();
    // Ids of the office processes (soffice.bin) of this user that run with the default profile (no
    // -env:UserInstallation of their own): the user's own office, which can be asked to accept a pipe.
    static QList<qint64> UserOffices();
    // The arguments that make an office accept UNO connections on pipeName.
    static QString AcceptArgument(const QString& pipeName);
    // A pipe name no other office of this machine uses (the user, the process and a counter).
    static QString UniquePipeName(const QString& prefix);

private:
    TDOfficeProcess() = default;
    // Starts the guard, then the office (args) with the signals that end a program held back until the
    // guard knows the office's group; returns 0 or the error number of the start.
    int SpawnGuarded(const QList<QByteArray>& args, const QString& profileToRemove);
    void DismissGuard();

    qint64 fPid = 0;
    bool fExited = false;
    bool fStopped = false;
    bool fDetached = false;
    QString fPipeName;
    QString fProfileDir;
    bool fOwnsProfile = false;
    qint64 fGuardPid = 0; // the guard process; 0 without one
    int fGuardFd = -1;    // the pipe it waits on
};
