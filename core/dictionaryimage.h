#pragma once

#include "core/imagebytes.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <memory>

class TDDictionary;
class TDDualsDictionary;
class TDMorphologyBases;

// A prebuilt, read-only copy of the standard word dictionaries in one file, used in place of reading
// the text files at every start. The file is memory-mapped: its strings are UTF-16 and each list has a
// hash table of its lower-case forms, so a lookup neither parses nor allocates. The text files stay
// the source; the image records a checksum of them and is trusted only while they are unchanged, and
// only when its header, sizes and body checksum are sound. Offsets read from it are checked before use.
class TDDictionaryImage {
public:
    // The string lists the image holds.
    enum class List {
        DictionaryE,   // TDDictionary::EWords
        DictionaryYo,  // TDDictionary::YoWords
        DualE,         // TDDualsDictionary::UniqueDualEWords
        DualYo,        // TDDualsDictionary::UniqueDualYoWords
        DualLevelText, // TDDualsDictionary::DefaultReplaceLevel
        DetailYo,      // TDDualsDictionary::Details, the ё-form of each line
        MorphYo,       // TDMorphologyBases::YoWords
        MorphBase,     // TDMorphologyBases::MorphBases
    };
    static constexpr int kListCount = 8;
    // The integer arrays the image holds.
    enum class Ints {
        DualLevel,   // TDDualsDictionary::DefaultLevelAt
        DetailLevel, // TDDualsDictionary::Details, ReplaceLevel
        DetailKind,  // TDDualsDictionary::Details, WordKind
    };
    static constexpr int kIntsCount = 3;

    // Why an image was not used.
    enum class Status {
        Ok,           // sound and up to date
        Missing,      // there is no image file
        Stale,        // sound, but made from other text files
        WrongVersion, // made by another version of the program (or another byte order)
        Corrupt,      // damaged: short, checksum mismatch, bad sizes or offsets
    };

    // The format version this program reads and writes.
    static const quint32 kVersion;

    // Opens the image file at path and checks it against the checksum of its sources. Returns nullptr
    // with the reason in status (and a few words on the damage in detail) when it cannot be used.
    static std::shared_ptr<const TDDictionaryImage> Open(const QString& path, quint64 sourcesHash,
                                                         Status* status, QString* detail = nullptr);
    // The same for an image in memory; the image keeps a copy of the bytes.
    static std::shared_ptr<const TDDictionaryImage> FromBytes(const QByteArray& bytes, quint64 sourcesHash,
                                                              Status* status, QString* detail = nullptr);

    // The bytes of an image of the three dictionaries (their whole contents, user words included).
    static QByteArray Build(const TDDictionary& dictionary, const TDDualsDictionary& duals,
                            const TDMorphologyBases& morphology, quint64 sourcesHash,
                            bool unambiguousPresent);
    // Writes bytes to path through a temporary file renamed into place, making the folder when
    // needed. Returns false with the reason in error when it cannot.
    static bool WriteFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Recomputes the checksums of an image's bytes after they were changed on purpose (tests, fuzzing).
    static void Seal(QByteArray& bytes);
    // The checksum of sources the image's header records, 0 when there is no header.
    static quint64 SourcesHashOf(const QByteArray& bytes);

    ~TDDictionaryImage();
    TDDictionaryImage(const TDDictionaryImage&) = delete;
    TDDictionaryImage& operator=(const TDDictionaryImage&) = delete;

    // The unambiguous dictionary was present when the image was made.
    bool UnambiguousPresent() const { return fUnambiguousPresent; }
    // Number of items of a list.
    int Count(List list) const { return int(fLists[int(list)].Count); }
    // Item i of a list (0 <= i < Count); empty when the image points outside itself.
    QStringView Item(List list, int i) const;
    // Index of the first item of a list whose lower-case form is lowerKey, or -1.
    int IndexOfLower(List list, QStringView lowerKey) const;
    // Number of values of an integer array.
    int Count(Ints ints) const { return int(fInts[int(ints)].Count); }
    // Value i of an integer array (0 <= i < Count).
    qint32 Value(Ints ints, int i) const;

private:
    struct ListView {
        quint32 Count = 0;
        const uchar* Items = nullptr; // Count string references
        const uchar* Keys = nullptr;  // Count references to the lower-case forms
        const uchar* Slots = nullptr; // Capacity pairs (index + 1, key hash)
        quint32 Capacity = 0;         // 0 for a list without a table
    };
    struct IntsView {
        quint32 Count = 0;
        const uchar* Values = nullptr;
    };

    TDDictionaryImage() = default;
    // Checks the header, the body checksum and the sections; on success the views point into the image.
    Status Parse(quint64 sourcesHash, QString* detail);
    QStringView StringAt(quint32 ref) const;

    TDImageBytes fImage;
    const char16_t* fPool = nullptr;
    quint32 fPoolUnits = 0;
    ListView fLists[kListCount];
    IntsView fInts[kIntsCount];
    bool fUnambiguousPresent = false;
};

// The hash of a lower-case key by which image tables are built and searched.
quint32 DictionaryKeyHash(QStringView key);
