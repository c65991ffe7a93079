#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cstring>
#include <memory>
#include <vector>

class QFile;

// The bytes of a read-only image file (the dictionaries', the morphology's): the file mapped into
// memory, or a copy of bytes held in memory. Pages of a mapped file enter the process's memory only
// when they are read.
class TDImageBytes {
public:
    TDImageBytes();
    ~TDImageBytes();
    TDImageBytes(const TDImageBytes&) = delete;
    TDImageBytes& operator=(const TDImageBytes&) = delete;

    // Opens the file at path and maps it (an empty file is opened but not mapped). Returns false with
    // missing set when there is no such file, or with the reason in error when it cannot be opened
    // or mapped.
    bool Map(const QString& path, bool* missing, QString* error);
    // Holds a copy of bytes instead of a file.
    void Keep(const QByteArray& bytes);

    // The first byte, or nullptr when there is none.
    const uchar* Data() const { return fData; }
    // The number of bytes.
    qint64 Size() const { return fSize; }
    // Whether the checksum of the bytes from offset to the end is hash. A mapped file is read through
    // the file, not the mapping, so that the pages no lookup needs stay out of memory.
    bool HashFromIs(qint64 offset, quint64 hash) const;

private:
    std::unique_ptr<QFile> fFile; // the mapped file, or
    QByteArray fBytes;            // the bytes in memory
    const uchar* fData = nullptr;
    qint64 fSize = 0;
};

// Reading and building the body of an image.
namespace TDImageLayout {

// A 32-bit number at p (any alignment).
inline quint32 U32At(const uchar* p) {
    quint32 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// Whether count items of itemSize bytes from offset lie inside a body of bodySize bytes.
inline bool Fits(quint64 offset, quint64 count, quint64 itemSize, quint64 bodySize) {
    return offset <= bodySize && count <= (bodySize - offset) / itemSize;
}
// Appends values to body at the next multiple of 4 bytes and returns their offset.
template <typename T> quint32 AppendArray(QByteArray& body, const std::vector<T>& values) {
    while (body.size() % 4 != 0)
        body.append('\0');
    const quint32 offset = quint32(body.size());
    body.append(reinterpret_cast<const char*>(values.data()), qsizetype(values.size() * sizeof(T)));
    return offset;
}

} // namespace TDImageLayout
