/*
 * Computes a 64-bit checksum by passing 32-byte blocks through four lanes, and keeps any
 * incomplete block in a tail buffer until more bytes arrive or the result is requested. Add is the
 * only place that splits input, and AddNumber, Of and OfFileFrom all go through it. Result folds
 * the lanes, the total length and the tail into the value without changing any state, so more
 * bytes can be added afterwards.
 */
#include "core/contenthash.h"

#include <QByteArray>
#include <QIODevice>

#include <QtEndian>
#include <cstring>

namespace {

constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ULL;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ULL;

// bits must be between 1 and 63, because shifting a 64-bit value by 64 is undefined; every caller
// passes a constant in that range.
quint64 RotateLeft(quint64 v, int bits) {
    return (v << bits) | (v >> (64 - bits));
}

quint64 Read64(const uchar* p) {
    return qFromLittleEndian<quint64>(p);
}

// One step of a lane: four lanes run side by side, so the processor can overlap their multiplications.
quint64 Round(quint64 lane, quint64 word) {
    lane += word * kPrime2;
    lane = RotateLeft(lane, 31);
    return lane * kPrime1;
}

quint64 Mix(quint64 h) {
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

} // namespace

TDContentHash::TDContentHash() {
    fLanes[0] = kPrime1 + kPrime2;
    fLanes[1] = kPrime2;
    fLanes[2] = 0;
    fLanes[3] = 0 - kPrime1;
}

void TDContentHash::AddBlock(const uchar* block) {
    for (int i = 0; i < 4; ++i)
        fLanes[i] = Round(fLanes[i], Read64(block + 8 * i));
}

void TDContentHash::Add(const void* data, qsizetype size) {
    const uchar* p = static_cast<const uchar*>(data);
    fTotal += quint64(size);
    // The bytes first top up a partly filled tail. For example, if the tail holds 20 bytes and 50
    // arrive, 12 of them complete a block, the loop below takes the next 32, and the last 6 become
    // the new tail.
    if (fTailSize > 0) {
        const qsizetype take = qMin<qsizetype>(size, 32 - fTailSize);
        std::memcpy(fTail + fTailSize, p, size_t(take));
        fTailSize += int(take);
        p += take;
        size -= take;
        if (fTailSize < 32)
            return;
        AddBlock(fTail);
        fTailSize = 0;
    }
    while (size >= 32) {
        AddBlock(p);
        p += 32;
        size -= 32;
    }
    if (size > 0) {
        std::memcpy(fTail, p, size_t(size));
        fTailSize = int(size);
    }
}

void TDContentHash::AddNumber(quint64 value) {
    uchar bytes[8];
    qToLittleEndian(value, bytes);
    Add(bytes, 8);
}

// Works only on local values, so it can be called between Adds. The tail is read in 8-byte words
// and then in single bytes; a 13-byte tail gives one word and five bytes.
quint64 TDContentHash::Result() const {
    quint64 h = RotateLeft(fLanes[0], 1) + RotateLeft(fLanes[1], 7) + RotateLeft(fLanes[2], 12) +
                RotateLeft(fLanes[3], 18);
    for (int i = 0; i < 4; ++i)
        h = (h ^ Round(0, fLanes[i])) * kPrime1 + kPrime4;
    h += fTotal;
    int i = 0;
    for (; i + 8 <= fTailSize; i += 8)
        h = RotateLeft(h ^ Round(0, Read64(fTail + i)), 27) * kPrime1 + kPrime4;
    for (; i < fTailSize; ++i)
        h = RotateLeft(h ^ (quint64(fTail[i]) * kPrime4), 11) * kPrime1;
    return Mix(h);
}

quint64 TDContentHash::Of(const void* data, qsizetype size) {
    TDContentHash hash;
    hash.Add(data, size);
    return hash.Result();
}

bool TDContentHash::OfFileFrom(QIODevice& file, qint64 offset, quint64* result) {
    TDContentHash hash;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    // If seeking or reading fails, the function returns before writing to *result, so result keeps
    // whatever it held.
    if (!file.seek(offset))
        return false;
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        hash.Add(buffer.constData(), n);
    }
    *result = hash.Result();
    return true;
}
