#pragma once

#include <QString>
#include <QStringList>

// Where the program's own files are. In a build tree the data lies beside the programs (bin/); an
// installed copy keeps it in ../share/tarv seen from its bin/. What a user keeps (settings, user
// dictionaries) lives in the user's configuration folder and what can be made again (a rebuilt
// dictionary image) in the user's cache folder, both named "tarv" whichever program asks.
class TDAppFolders {
public:
    // The folders that may hold the data files of programs in exeDir, in the order they are looked in:
    // exeDir itself, then an installed copy's share folder exeDir/../share/tarv.
    static QStringList DataFolders(const QString& exeDir);
    // The full name of relativeName in the first of DataFolders that holds it; empty when none does.
    static QString FindDataFile(const QString& exeDir, const QString& relativeName);
    // The user's configuration folder of the program (~/.config/tarv, or under $XDG_CONFIG_HOME).
    static QString ConfigFolder();
    // The user's cache folder of the program (~/.cache/tarv, or under $XDG_CACHE_HOME).
    static QString CacheFolder();
};
