#pragma once

#include "core/imagebytes.h"
#include "core/morphfeatures.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>
#include <memory>
#include <vector>

// One reading of a word form that the morphological image knows.
struct TDMorphParse {
    TDMorphFeatures Features;
    bool Yo = false; // the dictionary spells the form with «ё» where the word looked up has «е»
};

using TDMorphParses = QVarLengthArray<TDMorphParse, 16>;

// The morphological dictionary in one read-only, memory-mapped file: an automaton over the word forms
// (windows-1251 bytes, each followed by the numbers of its readings), the inflection tables that turn
// those numbers into a tag, and the features of every tag. A lookup follows the automaton through the
// form's letters and touches only the pages it passes. The header and the body carry checksums;
// every index read from the body is checked before use.
class TDMorphImage {
public:
    // Why an image was not used.
    enum class Status {
        Ok,
        Missing,      // no file
        WrongVersion, // another format version or byte order
        Corrupt,      // damaged
    };
    static const quint32 kVersion;

    // Maps the image file at path. Returns nullptr with the reason in status (and a few words in detail).
    static std::shared_ptr<const TDMorphImage> Open(const QString& path, Status* status,
                                                    QString* detail = nullptr);
    // The same for an image in memory; the image keeps a copy of the bytes.
    static std::shared_ptr<const TDMorphImage> FromBytes(const QByteArray& bytes, Status* status,
                                                         QString* detail = nullptr);

    // The bytes of an image: the automaton's units and guide (a double-array automaton whose keys are
    // a form, the byte 1, and two numbers of two bytes each: inflection table and form in it), the
    // inflection tables (each a third suffixes, a third tags, a third prefixes) and each tag's features.
    static QByteArray Build(const std::vector<quint32>& units, const std::vector<uchar>& guide,
                            const std::vector<std::vector<quint16>>& paradigms,
                            const std::vector<quint32>& tagFeatures);

    ~TDMorphImage();
    TDMorphImage(const TDMorphImage&) = delete;
    TDMorphImage& operator=(const TDMorphImage&) = delete;

    // Appends the readings of a word form (any letter case). With yoVariants, every «е» of the word may
    // also stand for «ё», and readings found that way are marked Yo. A word the image cannot spell
    // (Latin letters, digits) has no readings.
    void Lookup(QStringView word, TDMorphParses& out, bool yoVariants = false) const;
    // The number of tags the image describes.
    int TagCount() const { return int(fTagCount); }

private:
    TDMorphImage() = default;
    // Checks the header, the body checksum and the sections; on success the views point into the image.
    Status Parse(QString* detail);
    quint32 Unit(quint32 index) const;
    bool Follow(quint32& index, uchar label) const;
    void Walk(const QByteArray& key, int at, quint32 index, bool yo, bool yoVariants,
              TDMorphParses& out) const;
    void Collect(quint32 index, uchar* payload, int depth, bool yo, TDMorphParses& out) const;
    void Emit(const uchar* payload, bool yo, TDMorphParses& out) const;

    TDImageBytes fImage;
    const uchar* fUnits = nullptr;
    quint32 fUnitCount = 0;
    const uchar* fGuide = nullptr;
    const uchar* fParadigmIndex = nullptr;
    quint32 fParadigmCount = 0;
    const uchar* fParadigmData = nullptr;
    quint32 fParadigmUnits = 0;
    const uchar* fTags = nullptr;
    quint32 fTagCount = 0;
};
