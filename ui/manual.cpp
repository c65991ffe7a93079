/*
 * Looks the manual up through TDAppFolders::FindDataFile for the program folder given.
 */
#include "ui/manual.h"

#include "core/appfolders.h"

QString ManualFileName(const QString& exeDir) {
    return TDAppFolders::FindDataFile(exeDir, QStringLiteral("tarv.html"));
}
