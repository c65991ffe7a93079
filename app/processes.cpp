/*
 * Reads the names of running processes from Linux's /proc, tests a name prefix against such a
 * list, and finds the login name. The list RunningProcessNames returns is what IsProcessRunning
 * searches, so /proc is walked once for any number of hosts; one process can appear twice in it,
 * by its executable's file name and by its short command name.
 */
#include "app/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

QStringList RunningProcessNames() {
    QStringList names;
    const QDir proc(QStringLiteral("/proc"));
    for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        pid.toInt(&numeric);
        // Only numeric entries of /proc are process folders; the rest are skipped.
        if (!numeric)
            continue;
        // The executable's name: from the link to it where readable, else the short command name.
        const QString exe = QFileInfo(proc.filePath(pid + QStringLiteral("/exe"))).symLinkTarget();
        if (!exe.isEmpty())
            names << QFileInfo(exe).fileName();
        QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromLocal8Bit(comm.readAll()).trimmed();
    }
    return names;
}

bool IsProcessRunning(const QString& prefix, const QStringList& processNames) {
    for (const QString& name : processNames) {
        // A case-insensitive prefix test, so "WINWORD" also matches a name such as "winword.exe".
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString CurrentUserName() {
    // The password entry of the real user id; the USER variable when there is none.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}
