/*
 * Resolves where the program's files live: data files are searched for in the executable's folder
 * and then in an installed share folder, and the first match wins. The user's configuration and
 * cache folders are Qt's generic locations with a fixed subfolder appended.
 */
#include "core/appfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kFolderName = QStringLiteral("tarv");

// Gives an empty string when Qt reports no writable location for generic, rather than a bare
// subfolder name that would resolve against the working folder.
QString UserFolder(QStandardPaths::StandardLocation generic) {
    const QString base = QStandardPaths::writableLocation(generic);
    return base.isEmpty() ? QString() : QDir(base).filePath(kFolderName);
}

} // namespace

QStringList TDAppFolders::DataFolders(const QString& exeDir) {
    const QDir dir(exeDir);
    return {dir.absolutePath(), QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("../share/tarv")))};
}

QString TDAppFolders::FindDataFile(const QString& exeDir, const QString& relativeName) {
    for (const QString& folder : DataFolders(exeDir)) {
        const QFileInfo candidate(QDir(folder).filePath(relativeName));
        if (candidate.exists())
            return candidate.absoluteFilePath();
    }
    return QString();
}

QString TDAppFolders::ConfigFolder() {
    return UserFolder(QStandardPaths::GenericConfigLocation);
}

QString TDAppFolders::CacheFolder() {
    return UserFolder(QStandardPaths::GenericCacheLocation);
}
