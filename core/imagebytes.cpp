/*
 * Holds an image's bytes either as a read-only mapping of a file (Map) or as a held copy (Keep),
 * and exposes them through Data and Size. HashFromIs checksums a tail of those bytes, reading
 * through the file when one is open.
 */
#include "core/imagebytes.h"

#include "core/contenthash.h"

#include <QFile>
#include <QFileInfo>

TDImageBytes::TDImageBytes() = default;
TDImageBytes::~TDImageBytes() = default;

bool TDImageBytes::Map(const QString& path, bool* missing, QString* error) {
    *missing = !QFileInfo(path).isFile();
    if (*missing)
        return false;
    fFile = std::make_unique<QFile>(path);
    if (!fFile->open(QIODevice::ReadOnly)) {
        if (error)
            *error = fFile->errorString();
        return false;
    }
    fSize = fFile->size();
    // An empty file returns success without mapping, so Size is 0.
    if (fSize == 0)
        return true;
    fData = fFile->map(0, fSize);
    if (!fData) {
        if (error)
            *error = fFile->errorString();
        return false;
    }
    return true;
}

void TDImageBytes::Keep(const QByteArray& bytes) {
    // Dropping the file makes HashFromIs hash the held bytes.
    fFile.reset();
    fBytes = bytes;
    fData = reinterpret_cast<const uchar*>(fBytes.constData());
    fSize = fBytes.size();
}

bool TDImageBytes::HashFromIs(qint64 offset, quint64 hash) const {
    // An offset equal to Size hashes no bytes; a larger one fails.
    if (offset > fSize)
        return false;
    if (fFile) {
        quint64 actual = 0;
        return TDContentHash::OfFileFrom(*fFile, offset, &actual) && actual == hash;
    }
    return TDContentHash::Of(fData + offset, qsizetype(fSize - offset)) == hash;
}
