/*
 * Builds, checks and reads a one-file image of the dictionaries. Build interns every string once
 * in a UTF-16 pool, stores the string lists as references and adds integer arrays. It gives the
 * lists that are looked up by lower-case key an open-addressing hash table, and puts a hashed
 * header in front. Open maps a file and FromBytes takes bytes; both let Parse check the header,
 * the hashes and every section bound. After that, Item, IndexOfLower and Value read through stored
 * views into the bytes without copying strings out.
 */
#include "core/dictionaryimage.h"

#include "core/contenthash.h"
#include "core/dictionary.h"
#include "core/dualsdictionary.h"
#include "core/imagebytes.h"
#include "core/morphologybases.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

const quint32 TDDictionaryImage::kVersion = 1;

namespace {

using TDImageLayout::AppendArray;
using TDImageLayout::Fits;
using TDImageLayout::U32At;

// The file starts with this header; the body follows it. Numbers are in the byte order of the machine
// that wrote the file (ByteOrder tells it); offsets count bytes from the start of the body, string
// references count UTF-16 units from the start of the string pool.
struct ImageHeader {
    char Magic[8];
    quint32 Version;
    // Holds kByteOrder. Bytes written on a machine with the other byte order read differently
    // here, and Parse reports them as a wrong version.
    quint32 ByteOrder;
    quint32 HeaderSize;
    quint32 Flags;
    // Must equal the hash Parse is given. A mismatch makes the image Stale, not Corrupt.
    quint64 SourcesHash;
    quint64 BodySize;
    quint64 BodyHash;
    quint32 PoolOffset; // the strings: each is its length and its units (see StringAt)
    quint32 PoolUnits;
    struct {
        quint32 Count;
        quint32 Items;    // Count references
        quint32 Keys;     // Count references to the lower-case forms (Items when they are the same)
        quint32 Slots;    // Capacity pairs (index + 1 or 0 for an empty slot, hash of the key)
        quint32 Capacity; // 0 for a list without a table
    } Lists[TDDictionaryImage::kListCount];
    struct {
        quint32 Count;
        quint32 Offset; // Count 32-bit integers
    } Ints[TDDictionaryImage::kIntsCount];
    quint64 HeaderHash; // the checksum of every byte of the header before this field
};
static_assert(sizeof(ImageHeader) == 248, "the header has no padding");

constexpr char kMagic[8] = {'T', 'A', 'R', 'V', 'D', 'I', 'C', 'T'};
constexpr quint32 kByteOrder = 0x01020304;
constexpr quint32 kFlagUnambiguousPresent = 1;

quint64 HeaderHashOf(const ImageHeader& h) {
    // Covers only the bytes before HeaderHash, so Build and Seal can store the result in that
    // field last.
    return TDContentHash::Of(&h, offsetof(ImageHeader, HeaderHash));
}

// The list a word list is looked up in has a table; the others are read by index only.
bool HasTable(TDDictionaryImage::List list) {
    // These two lists are only read by index next to their partner lists. Build gives them no
    // table, and Parse rejects one.
    return list != TDDictionaryImage::List::DualLevelText && list != TDDictionaryImage::List::DetailYo;
}

// Collects strings once each into the pool of an image being built.
class PoolBuilder {
public:
    // Returns the unit offset of the string's length prefix. An equal string added earlier returns
    // its first offset, so each distinct string is stored once.
    quint32 Ref(const QString& s) {
        auto it = fRefs.constFind(s);
        if (it != fRefs.cend())
            return *it;
        const quint32 ref = quint32(fUnits.size());
        const quint32 size = quint32(s.size());
        // A length of 0x12345 is written as 0x8001 followed by 0x2345, which StringAt joins back.
        if (size < 0x8000) {
            fUnits.push_back(char16_t(size));
        } else {
            fUnits.push_back(char16_t(0x8000 | (size >> 16)));
            fUnits.push_back(char16_t(size & 0xFFFF));
        }
        fUnits.insert(fUnits.end(), s.utf16(), s.utf16() + s.size());
        fRefs.insert(s, ref);
        return ref;
    }
    const std::vector<char16_t>& Units() const { return fUnits; }

private:
    QHash<QString, quint32> fRefs;
    std::vector<char16_t> fUnits;
};

struct BuiltList {
    std::vector<quint32> Items;
    std::vector<quint32> Keys;
    std::vector<quint32> Slots; // pairs
    quint32 Capacity = 0;
};

BuiltList BuildList(PoolBuilder& pool, const QStringList& items, bool table) {
    BuiltList out;
    out.Items.reserve(size_t(items.size()));
    for (const QString& s : items)
        out.Items.push_back(pool.Ref(s));
    if (!table || items.isEmpty())
        return out;
    QStringList keys;
    keys.reserve(items.size());
    out.Keys.reserve(size_t(items.size()));
    for (const QString& s : items) {
        // When every item is already lower case, the pool returns the same refs, so Keys equals
        // Items and Build writes them only once.
        keys.append(s.toLower());
        out.Keys.push_back(pool.Ref(keys.last()));
    }
    // Two thirds full at most, so that a search ends after a few slots.
    const quint32 capacity = quint32(items.size() + items.size() / 2 + 1);
    out.Capacity = capacity;
    out.Slots.assign(size_t(capacity) * 2, 0);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const quint32 hash = DictionaryKeyHash(keys[i]);
        quint32 pos = hash % capacity;
        for (;;) {
            const quint32 slot = out.Slots[2 * pos];
            if (slot == 0) {
                // Stored as index + 1 so that 0 can mark an empty slot. The stored hash lets
                // probes skip most string comparisons.
                out.Slots[2 * pos] = quint32(i + 1);
                out.Slots[2 * pos + 1] = hash;
                break;
            }
            // A later equal key gets no slot, so IndexOfLower returns the lowest index among equal
            // keys.
            if (out.Slots[2 * pos + 1] == hash && keys[slot - 1] == keys[i])
                break; // the first of equal items wins
            pos = pos + 1 == capacity ? 0 : pos + 1;
        }
    }
    return out;
}

// Appends the bytes of a vector to the body, 4-aligned; returns their offset.
QStringList ItemsOf(const TDWordList& list) {
    // Copies in index order, so the image list keeps the indexes of its source list.
    QStringList out;
    out.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        out.append(list[i]);
    return out;
}

} // namespace

quint32 DictionaryKeyHash(QStringView key) {
    // 64-bit FNV-1a over the UTF-16 units, folded to 32 bits by xoring its halves. Build and
    // IndexOfLower must agree on it, because hashes and slot positions are stored in the file.
    quint64 h = 0xCBF29CE484222325ULL;
    for (QChar c : key) {
        h ^= c.unicode();
        h *= 0x100000001B3ULL;
    }
    return quint32(h ^ (h >> 32));
}

TDDictionaryImage::~TDDictionaryImage() = default;

// A string is its length in one unit, or in two with the high bit of the first set when it is 0x8000 or
// more (high part first), followed by its units.
QStringView TDDictionaryImage::StringAt(quint32 ref) const {
    // A reference or length that would run past the pool gives an empty view.
    if (ref >= fPoolUnits)
        return {};
    quint32 size = fPool[ref];
    quint32 start = ref + 1;
    if (size & 0x8000) {
        if (start >= fPoolUnits)
            return {};
        size = ((size & 0x7FFF) << 16) | fPool[start];
        ++start;
    }
    // start is at most fPoolUnits here, so this subtraction cannot wrap, where start + size could.
    if (size > fPoolUnits - start)
        return {};
    return QStringView(fPool + start, qsizetype(size));
}

QStringView TDDictionaryImage::Item(List list, int i) const {
    const ListView& l = fLists[int(list)];
    // Indexes out of range, negative ones included, give an empty view.
    if (i < 0 || quint32(i) >= l.Count)
        return {};
    return StringAt(U32At(l.Items + 4 * size_t(i)));
}

int TDDictionaryImage::IndexOfLower(List list, QStringView lowerKey) const {
    const ListView& l = fLists[int(list)];
    if (l.Capacity == 0)
        return -1;
    const quint32 hash = DictionaryKeyHash(lowerKey);
    quint32 pos = hash % l.Capacity;
    // Probing stops after Capacity slots, so a damaged table with no empty slot still ends.
    for (quint32 probe = 0; probe < l.Capacity; ++probe) {
        const uchar* slot = l.Slots + 8 * size_t(pos);
        const quint32 index = U32At(slot);
        if (index == 0)
            return -1;
        // The index <= Count test keeps a damaged slot from reading past Keys.
        if (U32At(slot + 4) == hash && index <= l.Count &&
            StringAt(U32At(l.Keys + 4 * size_t(index - 1))) == lowerKey)
            return int(index - 1);
        pos = pos + 1 == l.Capacity ? 0 : pos + 1;
    }
    return -1;
}

qint32 TDDictionaryImage::Value(Ints ints, int i) const {
    const IntsView& v = fInts[int(ints)];
    // A missing value reads as 0.
    if (i < 0 || quint32(i) >= v.Count)
        return 0;
    return qint32(U32At(v.Values + 4 * size_t(i)));
}

TDDictionaryImage::Status TDDictionaryImage::Parse(quint64 sourcesHash, QString* detail) {
    auto corrupt = [&](const char* what) {
        if (detail)
            *detail = QString::fromUtf8(what);
        return Status::Corrupt;
    };
    if (fImage.Size() < qint64(sizeof(ImageHeader)))
        return corrupt("файл короче заголовка");
    ImageHeader h;
    // Copying reads the header whatever the alignment of the data.
    std::memcpy(&h, fImage.Data(), sizeof h);
    if (std::memcmp(h.Magic, kMagic, sizeof kMagic) != 0)
        return corrupt("это не образ словарей");
    // These give WrongVersion rather than Corrupt, so a caller can tell an old format from damage.
    if (h.Version != kVersion || h.ByteOrder != kByteOrder || h.HeaderSize != sizeof(ImageHeader)) {
        if (detail)
            *detail = QStringLiteral("другая версия формата");
        return Status::WrongVersion;
    }
    if (h.HeaderHash != HeaderHashOf(h))
        return corrupt("заголовок повреждён");
    const quint64 bodySize = quint64(fImage.Size()) - sizeof(ImageHeader);
    if (h.BodySize != bodySize)
        return corrupt(h.BodySize > bodySize ? "файл обрезан" : "размер не совпадает с заголовком");
    if (h.SourcesHash != sourcesHash)
        return Status::Stale;
    // A stale image is told by its header alone, before its body is read for the checksum.
    if (!fImage.HashFromIs(qint64(sizeof(ImageHeader)), h.BodyHash))
        return corrupt("контрольная сумма не совпадает");
    const uchar* body = fImage.Data() + sizeof(ImageHeader);

    // Every section must lie inside the body.
    if (h.PoolOffset % 2 != 0 || !Fits(h.PoolOffset, h.PoolUnits, 2, bodySize) ||
        quintptr(body + h.PoolOffset) % alignof(char16_t) != 0)
        return corrupt("неверное смещение строк");
    fPool = reinterpret_cast<const char16_t*>(body + h.PoolOffset);
    fPoolUnits = h.PoolUnits;
    for (int i = 0; i < kListCount; ++i) {
        const auto& s = h.Lists[i];
        ListView& l = fLists[i];
        // Counts must fit an int because Item and Value take int indexes.
        if (s.Count > quint32(std::numeric_limits<int>::max()) || !Fits(s.Items, s.Count, 4, bodySize))
            return corrupt("неверное смещение списка");
        l.Count = s.Count;
        l.Items = body + s.Items;
        if (s.Capacity == 0)
            continue;
        // A table is refused for a list that should have none, for more than 2^30 slots, or when
        // its keys or slots lie outside the body.
        if (!HasTable(List(i)) || s.Capacity > (1u << 30) || !Fits(s.Keys, s.Count, 4, bodySize) ||
            !Fits(s.Slots, s.Capacity, 8, bodySize))
            return corrupt("неверная хеш-таблица списка");
        l.Keys = body + s.Keys;
        l.Slots = body + s.Slots;
        l.Capacity = s.Capacity;
    }
    for (int i = 0; i < kIntsCount; ++i) {
        const auto& s = h.Ints[i];
        if (s.Count > quint32(std::numeric_limits<int>::max()) || !Fits(s.Offset, s.Count, 4, bodySize))
            return corrupt("неверное смещение чисел");
        fInts[i].Count = s.Count;
        fInts[i].Values = body + s.Offset;
    }
    // Parallel lists are read by the same index.
    auto count = [&](List list) {
        return fLists[int(list)].Count;
    };
    auto values = [&](Ints ints) {
        return fInts[int(ints)].Count;
    };
    // A length mismatch would leave some index valid in one list but past the end of its partner.
    if (count(List::DictionaryE) != count(List::DictionaryYo) || count(List::DualE) != count(List::DualYo) ||
        count(List::DualE) != count(List::DualLevelText) || count(List::DualE) != values(Ints::DualLevel) ||
        count(List::DetailYo) != values(Ints::DetailLevel) ||
        count(List::DetailYo) != values(Ints::DetailKind) || count(List::MorphYo) != count(List::MorphBase))
        return corrupt("длины списков не согласованы");
    fUnambiguousPresent = (h.Flags & kFlagUnambiguousPresent) != 0;
    return Status::Ok;
}

std::shared_ptr<const TDDictionaryImage> TDDictionaryImage::Open(const QString& path, quint64 sourcesHash,
                                                                 Status* status, QString* detail) {
    std::shared_ptr<TDDictionaryImage> image(new TDDictionaryImage);
    bool missing = false;
    if (!image->fImage.Map(path, &missing, detail)) {
        *status = missing ? Status::Missing : Status::Corrupt;
        return nullptr;
    }
    *status = image->Parse(sourcesHash, detail);
    // The image is returned only with Ok. Any other status gives null.
    return *status == Status::Ok ? image : nullptr;
}

std::shared_ptr<const TDDictionaryImage>
TDDictionaryImage::FromBytes(const QByteArray& bytes, quint64 sourcesHash, Status* status, QString* detail) {
    std::shared_ptr<TDDictionaryImage> image(new TDDictionaryImage);
    image->fImage.Keep(bytes);
    *status = image->Parse(sourcesHash, detail);
    return *status == Status::Ok ? image : nullptr;
}

QByteArray TDDictionaryImage::Build(const TDDictionary& dictionary, const TDDualsDictionary& duals,
                                    const TDMorphologyBases& morphology, quint64 sourcesHash,
                                    bool unambiguousPresent) {
    const QList<TDDualDetails> details = duals.Details();
    QStringList detailYo;
    std::vector<quint32> detailLevels;
    std::vector<quint32> detailKinds;
    for (const TDDualDetails& d : details) {
        detailYo.append(d.WordYo);
        detailLevels.push_back(quint32(d.ReplaceLevel));
        detailKinds.push_back(quint32(d.WordKind));
    }
    std::vector<quint32> dualLevels;
    // There is one default level per unique dual е-word, at the same index as in the dual lists.
    for (int i = 0; i < duals.UniqueDualEWords().Count(); ++i)
        dualLevels.push_back(quint32(duals.DefaultLevelAt(i)));

    // Must follow List's order, since list i is built with HasTable(List(i)) and stored in
    // Lists[i].
    const QStringList lists[kListCount] = {
        ItemsOf(dictionary.EWords()),      ItemsOf(dictionary.YoWords()),
        ItemsOf(duals.UniqueDualEWords()), ItemsOf(duals.UniqueDualYoWords()),
        duals.DefaultReplaceLevel(),       detailYo,
        ItemsOf(morphology.YoWords()),     ItemsOf(morphology.MorphBases()),
    };
    // One pool serves all lists, so a string used in several lists is stored once.
    PoolBuilder pool;
    std::vector<BuiltList> built;
    for (int i = 0; i < kListCount; ++i)
        built.push_back(BuildList(pool, lists[i], HasTable(List(i))));

    ImageHeader h;
    // Zeroed so every byte the header hash covers is defined before the fields are set.
    std::memset(&h, 0, sizeof h);
    std::memcpy(h.Magic, kMagic, sizeof kMagic);
    h.Version = kVersion;
    h.ByteOrder = kByteOrder;
    h.HeaderSize = sizeof(ImageHeader);
    h.Flags = unambiguousPresent ? kFlagUnambiguousPresent : 0;
    h.SourcesHash = sourcesHash;

    QByteArray body;
    h.PoolOffset = AppendArray(body, pool.Units());
    h.PoolUnits = quint32(pool.Units().size());
    for (int i = 0; i < kListCount; ++i) {
        h.Lists[i].Count = quint32(built[i].Items.size());
        h.Lists[i].Items = AppendArray(body, built[i].Items);
        // Most lists are lower case already: their keys are their items.
        h.Lists[i].Keys =
            built[i].Keys == built[i].Items ? h.Lists[i].Items : AppendArray(body, built[i].Keys);
        h.Lists[i].Slots = AppendArray(body, built[i].Slots);
        h.Lists[i].Capacity = built[i].Capacity;
    }
    const std::vector<quint32>* ints[kIntsCount] = {&dualLevels, &detailLevels, &detailKinds};
    for (int i = 0; i < kIntsCount; ++i) {
        h.Ints[i].Count = quint32(ints[i]->size());
        h.Ints[i].Offset = AppendArray(body, *ints[i]);
    }
    h.BodySize = quint64(body.size());
    // The body hash is set before the header hash, which covers it.
    h.BodyHash = TDContentHash::Of(body.constData(), body.size());
    h.HeaderHash = HeaderHashOf(h);
    // The header is written as it lies in memory, in this machine's byte order, which ByteOrder
    // records.
    return QByteArray(reinterpret_cast<const char*>(&h), sizeof h) + body;
}

bool TDDictionaryImage::WriteFile(const QString& path, const QByteArray& bytes, QString* error) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("не удаётся создать папку %1").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier file as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Recomputes both hashes after the bytes were changed in place, body first, because the header
// hash covers BodyHash. A buffer shorter than the header is left untouched.
void TDDictionaryImage::Seal(QByteArray& bytes) {
    if (bytes.size() < qsizetype(sizeof(ImageHeader)))
        return;
    ImageHeader h;
    std::memcpy(&h, bytes.constData(), sizeof h);
    const char* body = bytes.constData() + sizeof h;
    h.BodyHash = TDContentHash::Of(body, bytes.size() - qsizetype(sizeof h));
    h.HeaderHash = HeaderHashOf(h);
    std::memcpy(bytes.data(), &h, sizeof h);
}

quint64 TDDictionaryImage::SourcesHashOf(const QByteArray& bytes) {
    // Reads the field without checking magic, version or hashes. A buffer shorter than the header
    // gives 0.
    if (bytes.size() < qsizetype(sizeof(ImageHeader)))
        return 0;
    ImageHeader h;
    std::memcpy(&h, bytes.constData(), sizeof h);
    return h.SourcesHash;
}
