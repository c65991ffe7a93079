#include "ui/manual.h"

#include <QDir>
#include <QFileInfo>

QString ManualFileName(const QString& exeDir) {
    const QDir dir(exeDir);
    for (const QString& candidate : {dir.filePath(QStringLiteral("tarv.html")),
                                     dir.filePath(QStringLiteral("../share/tarv/tarv.html"))}) {
        if (QFileInfo(candidate).isFile())
            return QFileInfo(candidate).absoluteFilePath();
    }
    return QString();
}
