#include "core/dictionarysources.h"

#include "core/contenthash.h"
#include "core/dictionaryset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TDDictionarySources TDDictionarySources::Read(const QString& folder) {
    TDDictionarySources out;
    const QDir dir(folder);
    const char* const names[] = {kMorphologyFileName, kUnambiguousFileName, kAmbiguousFileName};
    TDContentHash hash;
    QByteArray buffer;
    for (const char* name : names) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        // The loaders skip a missing file; an image made without it is as good as the files.
        if (!QFileInfo::exists(path)) {
            hash.AddNumber(0);
            continue;
        }
        out.AnyPresent = true;
        if (name == kUnambiguousFileName)
            out.UnambiguousPresent = true;
        QFile file(path);
        bool readOk = file.open(QIODevice::ReadOnly);
        hash.AddNumber(1);
        hash.AddNumber(quint64(file.size()));
        if (buffer.isEmpty())
            buffer.resize(64 * 1024);
        while (readOk) {
            const qint64 n = file.read(buffer.data(), buffer.size());
            if (n < 0)
                readOk = false;
            if (n <= 0)
                break;
            hash.Add(buffer.constData(), n);
        }
        // A file that cannot be read matches no image: the loaders then report it.
        if (!readOk) {
            hash.AddNumber(0xFFFFFFFFFFFFFFFFULL);
            out.Readable = false;
        }
    }
    out.Hash = hash.Result();
    return out;
}
