/*
 * Build lays out a header and a body of four-byte-aligned sections, and Open or FromBytes passes
 * such bytes through Parse, which validates them and points the views into the body. Lookup turns
 * a word into key bytes, and Walk follows them through the automaton, branching at «е» when asked,
 * then crosses the separator. Collect gathers the four payload bytes of each reading below that
 * point. Emit turns those bytes into features through the inflection tables, keeping one entry per
 * feature set and Yo.
 */
#include "core/morphimage.h"

#include "core/contenthash.h"
#include "core/imagebytes.h"

#include <cstddef>
#include <cstring>

const quint32 TDMorphImage::kVersion = 2;

namespace {

using TDImageLayout::AppendArray;
using TDImageLayout::Fits;
using TDImageLayout::U32At;

// The file starts with this header; the body follows. Numbers are in the byte order of the machine
// that wrote it; offsets count bytes from the start of the body.
struct MorphHeader {
    char Magic[8];
    quint32 Version;
    quint32 ByteOrder;
    quint32 HeaderSize;
    quint32 Reserved;
    quint64 BodySize;
    quint64 BodyHash;
    quint32 UnitsOffset; // UnitCount 32-bit units of the automaton
    quint32 UnitCount;
    quint32 GuideOffset; // 2 bytes per unit: first child's label, next sibling's label
    quint32 Reserved2;
    quint32 ParadigmIndexOffset; // ParadigmCount 32-bit positions in the paradigm data
    quint32 ParadigmCount;
    quint32 ParadigmDataOffset; // 16-bit units: each table is its size and its numbers
    quint32 ParadigmUnits;
    quint32 TagsOffset; // TagCount 32-bit features
    quint32 TagCount;
    quint64 HeaderHash; // the checksum of the header before this field
};
static_assert(sizeof(MorphHeader) == 88, "the header has no padding");

constexpr char kMagic[8] = {'T', 'A', 'R', 'V', 'M', 'O', 'R', 'F'};
// Stored in the writer's byte order, so a machine of the other order reads 0x04030201 and Parse
// reports WrongVersion instead of misreading every number.
constexpr quint32 kByteOrder = 0x01020304;

// The automaton's unit layout.
constexpr quint32 kHasLeafBit = 1u << 8;
// A unit's offset is its bits from 10 up, shifted left by 8 more when this bit is set: upper bits
// of 3 give 3, or 768 with the bit.
constexpr quint32 kExtensionBit = 1u << 9;
// Kept in a unit's label, so a unit carrying it never matches the plain byte that Follow looks
// for.
constexpr quint32 kIsLeafBit = 1u << 31;
// The byte that separates a form from the numbers of its readings.
constexpr uchar kSeparator = 1;
// Enough for any form: the numbers are four bytes.
constexpr int kPayloadMax = 8;
// A word with more «е» than this is looked up without trying «ё» for the rest.
constexpr int kYoTriesMax = 6;

quint64 HeaderHashOf(const MorphHeader& h) {
    return TDContentHash::Of(&h, offsetof(MorphHeader, HeaderHash));
}

quint16 U16At(const uchar* p) {
    quint16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

quint32 OffsetOf(quint32 unit) {
    return (unit >> 10) << ((unit & kExtensionBit) >> 6);
}

quint32 LabelOf(quint32 unit) {
    return unit & (kIsLeafBit | 0xFF);
}

// The windows-1251 byte of a lower-case letter of a word form; 0 for a character no form holds.
uchar KeyByte(QChar c) {
    const char16_t u = c.unicode();
    // The letters а–я run in order, so each maps to 0xE0 plus its distance from «а»: «е» (U+0435)
    // gives 0xE5, the byte Walk branches on.
    if (u >= 0x0430 && u <= 0x044F)
        return uchar(0xE0 + (u - 0x0430));
    if (u == 0x0451)
        return 0xB8;
    if (u == u'-')
        return '-';
    return 0;
}

} // namespace

TDMorphImage::~TDMorphImage() = default;

quint32 TDMorphImage::Unit(quint32 index) const {
    return index < fUnitCount ? U32At(fUnits + 4 * size_t(index)) : 0;
}

bool TDMorphImage::Follow(quint32& index, uchar label) const {
    // A child sits at its parent's index XOR the parent's offset XOR the label; the move holds
    // only when that unit exists and carries the same label, which tells a real child from another
    // node's unit.
    const quint32 next = index ^ OffsetOf(Unit(index)) ^ label;
    if (next >= fUnitCount || LabelOf(Unit(next)) != label)
        return false;
    index = next;
    return true;
}

void TDMorphImage::Emit(const uchar* payload, bool yo, TDMorphParses& out) const {
    // Each number takes two payload bytes: the first, with its low bit flipped, gives the high
    // part times 64, and the second, halved, gives the low part. Bytes 3 and 10 give 2·64 + 5 =
    // 133.
    const quint32 paradigm = (quint32(payload[0] ^ 1) << 6) + (payload[1] >> 1);
    const quint32 form = (quint32(payload[2] ^ 1) << 6) + (payload[3] >> 1);
    if (paradigm >= fParadigmCount)
        return;
    const quint32 at = U32At(fParadigmIndex + 4 * size_t(paradigm));
    if (at >= fParadigmUnits)
        return;
    const quint32 size = U16At(fParadigmData + 2 * size_t(at));
    if (size > fParadigmUnits - at - 1 || form >= size / 3)
        return;
    // A table is its size followed by that many numbers in three thirds, and the tag is in the
    // middle third: for size 9 and form 2 it is the unit at at + 1 + 3 + 2.
    const quint32 tag = U16At(fParadigmData + 2 * size_t(at + 1 + size / 3 + form));
    if (tag >= fTagCount)
        return;
    const TDMorphFeatures features(U32At(fTags + 4 * size_t(tag)));
    for (const TDMorphParse& p : out) {
        if (p.Features == features && p.Yo == yo)
            return; // one reading of a form is enough, whatever table gave it
    }
    out.append(TDMorphParse{features, yo});
}

void TDMorphImage::Collect(quint32 index, uchar* payload, int depth, bool yo, TDMorphParses& out) const {
    // A leaf reached before four payload bytes are gathered gives no reading.
    if (Unit(index) & kHasLeafBit) {
        if (depth >= 4)
            Emit(payload, yo, out);
    }
    // Stopping at kPayloadMax keeps writes inside payload's eight bytes; the second test keeps
    // guide reads inside the two bytes per unit that Parse checked.
    if (depth >= kPayloadMax || 2 * size_t(index) + 1 >= 2 * size_t(fUnitCount))
        return;
    // Per unit, the guide holds the label of its first child and then the label of that unit's
    // next sibling; a zero label ends the list, so only existing children are followed.
    uchar label = fGuide[2 * size_t(index)];
    while (label != 0) {
        quint32 child = index;
        if (!Follow(child, label))
            return;
        payload[depth] = label;
        Collect(child, payload, depth + 1, yo, out);
        label = fGuide[2 * size_t(child) + 1];
    }
}

void TDMorphImage::Walk(const QByteArray& key, int at, quint32 index, bool yo, bool yoVariants,
                        TDMorphParses& out) const {
    for (; at < key.size(); ++at) {
        const uchar c = uchar(key[at]);
        // At an «е» the walk also tries «ё» from the same unit and finishes the key on that branch
        // with yo set. The «е» branch then continues here, so a word with n «е» can take up to 2^n
        // paths.
        if (yoVariants && c == 0xE5) {
            quint32 other = index;
            if (Follow(other, 0xB8))
                Walk(key, at + 1, other, true, yoVariants, out);
        }
        if (!Follow(index, c))
            return;
    }
    // The separator ends a form, so a key that is only the start of stored forms finds no
    // readings.
    if (!Follow(index, kSeparator))
        return;
    uchar payload[kPayloadMax] = {};
    Collect(index, payload, 0, yo, out);
}

void TDMorphImage::Lookup(QStringView word, TDMorphParses& out, bool yoVariants) const {
    if (fUnitCount == 0 || word.isEmpty() || word.size() > 64)
        return;
    QByteArray key(word.size(), Qt::Uninitialized);
    int yoCount = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // Letters are lowered one by one, so «Ё» reaches 0xB8 through «ё». Any character without a
        // key byte means the image cannot hold the word.
        const uchar b = KeyByte(word[i].toLower());
        if (b == 0)
            return;
        key[i] = char(b);
        if (b == 0xE5)
            ++yoCount;
    }
    // With more than kYoTriesMax «е», variants are turned off altogether, which keeps a lookup to
    // at most 2^6 = 64 paths.
    Walk(key, 0, 0, false, yoVariants && yoCount <= kYoTriesMax, out);
}

TDMorphImage::Status TDMorphImage::Parse(QString* detail) {
    auto corrupt = [&](const char* what) {
        if (detail)
            *detail = QString::fromUtf8(what);
        return Status::Corrupt;
    };
    if (fImage.Size() < qint64(sizeof(MorphHeader)))
        return corrupt("файл короче заголовка");
    MorphHeader h;
    std::memcpy(&h, fImage.Data(), sizeof h);
    if (std::memcmp(h.Magic, kMagic, sizeof kMagic) != 0)
        return corrupt("это не образ морфологии");
    // Format and layout are checked before the header checksum, so an image in another format is
    // reported as another version rather than as damage.
    if (h.Version != kVersion || h.ByteOrder != kByteOrder || h.HeaderSize != sizeof(MorphHeader)) {
        if (detail)
            *detail = QStringLiteral("другая версия формата");
        return Status::WrongVersion;
    }
    if (h.HeaderHash != HeaderHashOf(h))
        return corrupt("заголовок повреждён");
    const quint64 bodySize = quint64(fImage.Size()) - sizeof(MorphHeader);
    if (h.BodySize != bodySize)
        return corrupt(h.BodySize > bodySize ? "файл обрезан" : "размер не совпадает с заголовком");
    if (!fImage.HashFromIs(qint64(sizeof(MorphHeader)), h.BodyHash))
        return corrupt("контрольная сумма не совпадает");
    const uchar* body = fImage.Data() + sizeof(MorphHeader);
    if (!Fits(h.UnitsOffset, h.UnitCount, 4, bodySize) || !Fits(h.GuideOffset, h.UnitCount, 2, bodySize) ||
        !Fits(h.ParadigmIndexOffset, h.ParadigmCount, 4, bodySize) ||
        !Fits(h.ParadigmDataOffset, h.ParadigmUnits, 2, bodySize) ||
        !Fits(h.TagsOffset, h.TagCount, 4, bodySize))
        return corrupt("неверное смещение раздела");
    fUnits = body + h.UnitsOffset;
    fUnitCount = h.UnitCount;
    fGuide = body + h.GuideOffset;
    fParadigmIndex = body + h.ParadigmIndexOffset;
    fParadigmCount = h.ParadigmCount;
    fParadigmData = body + h.ParadigmDataOffset;
    fParadigmUnits = h.ParadigmUnits;
    fTags = body + h.TagsOffset;
    fTagCount = h.TagCount;
    return Status::Ok;
}

std::shared_ptr<const TDMorphImage> TDMorphImage::Open(const QString& path, Status* status, QString* detail) {
    // The constructor is private, so make_shared cannot reach it and the image is built with new.
    std::shared_ptr<TDMorphImage> image(new TDMorphImage);
    bool missing = false;
    if (!image->fImage.Map(path, &missing, detail)) {
        *status = missing ? Status::Missing : Status::Corrupt;
        return nullptr;
    }
    *status = image->Parse(detail);
    return *status == Status::Ok ? image : nullptr;
}

std::shared_ptr<const TDMorphImage> TDMorphImage::FromBytes(const QByteArray& bytes, Status* status,
                                                            QString* detail) {
    std::shared_ptr<TDMorphImage> image(new TDMorphImage);
    image->fImage.Keep(bytes);
    *status = image->Parse(detail);
    return *status == Status::Ok ? image : nullptr;
}

QByteArray TDMorphImage::Build(const std::vector<quint32>& units, const std::vector<uchar>& guide,
                               const std::vector<std::vector<quint16>>& paradigms,
                               const std::vector<quint32>& tagFeatures) {
    std::vector<quint32> index;
    std::vector<quint16> data;
    // Tables are flattened into one array, each preceded by its size, and index records where each
    // one starts: tables of 3 and 6 numbers give index 0 and 4.
    for (const std::vector<quint16>& p : paradigms) {
        index.push_back(quint32(data.size()));
        data.push_back(quint16(p.size()));
        data.insert(data.end(), p.begin(), p.end());
    }
    std::vector<uchar> fullGuide = guide;
    // Missing guide entries become zero, meaning no child and no sibling, and the guide gets the
    // two bytes per unit that Parse checks.
    fullGuide.resize(units.size() * 2, 0);

    MorphHeader h;
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.Magic, kMagic, sizeof kMagic);
    h.Version = kVersion;
    h.ByteOrder = kByteOrder;
    h.HeaderSize = sizeof(MorphHeader);
    QByteArray body;
    h.UnitsOffset = AppendArray(body, units);
    h.UnitCount = quint32(units.size());
    h.GuideOffset = AppendArray(body, fullGuide);
    h.ParadigmIndexOffset = AppendArray(body, index);
    h.ParadigmCount = quint32(index.size());
    h.ParadigmDataOffset = AppendArray(body, data);
    h.ParadigmUnits = quint32(data.size());
    h.TagsOffset = AppendArray(body, tagFeatures);
    h.TagCount = quint32(tagFeatures.size());
    h.BodySize = quint64(body.size());
    h.BodyHash = TDContentHash::Of(body.constData(), body.size());
    h.HeaderHash = HeaderHashOf(h);
    return QByteArray(reinterpret_cast<const char*>(&h), sizeof h) + body;
}
