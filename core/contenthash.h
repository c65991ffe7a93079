#pragma once

#include <QtGlobal>

class QIODevice;

// A fast 64-bit checksum of a byte stream, fed in pieces of any size. The same bytes give the same
// value on every machine and with any split into pieces (words are read little-endian, no CPU-specific
// instructions). It guards files against change and damage; it is not cryptographic.
class TDContentHash {
public:
    TDContentHash();
    // Adds size bytes.
    void Add(const void* data, qsizetype size);
    // Adds a number as eight little-endian bytes.
    void AddNumber(quint64 value);
    // The checksum of everything added so far.
    quint64 Result() const;

    // The checksum of one piece of memory.
    static quint64 Of(const void* data, qsizetype size);
    // The checksum of what an open file holds from offset to its end, read in pieces (not mapped, so
    // that a mapping of the same file keeps untouched pages out of memory). False when reading fails.
    static bool OfFileFrom(QIODevice& file, qint64 offset, quint64* result);

private:
    void AddBlock(const uchar* block);

    quint64 fLanes[4];
    uchar fTail[32];
    int fTailSize = 0;
    quint64 fTotal = 0;
};
