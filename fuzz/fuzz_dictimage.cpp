// Dictionary images. The first byte chooses what the rest is:
//   0  the bytes of an image, sealed (checksums made right) so that the reader's checks of sizes and
//      offsets are reached; whatever it accepts is read in full;
//   1  a dictionary text, read as each of the three word files, made into an image and read back: the
//      image answers every lookup as the text;
//   2  a count n, n patches of three bytes (position, value), then a dictionary text: its image with
//      the bytes patched and sealed again, read in full.
// A read outside the image is caught by the sanitizers.

#include "core/dictionary.h"
#include "core/dictionaryimage.h"
#include "core/dualsdictionary.h"
#include "core/error.h"
#include "core/morphologybases.h"
#include "fuzz/fuzzing.h"

namespace {

// Reads every item and looks up every item and a few keys in every list and array.
void ReadAll(const TDDictionaryImage& image) {
    const QString keys[] = {QString(), QStringLiteral("все"), QStringLiteral("ёлка"), QStringLiteral("a")};
    for (int l = 0; l < TDDictionaryImage::kListCount; ++l) {
        const auto list = TDDictionaryImage::List(l);
        for (int i = -1; i <= image.Count(list); ++i) {
            const QStringView item = image.Item(list, i);
            const int found = image.IndexOfLower(list, item);
            FUZZ_CHECK(found >= -1 && found < image.Count(list), "a lookup gives an index of the list");
        }
        for (const QString& k : keys)
            (void)image.IndexOfLower(list, k);
    }
    for (int v = 0; v < TDDictionaryImage::kIntsCount; ++v) {
        for (int i = -1; i <= image.Count(TDDictionaryImage::Ints(v)); ++i)
            (void)image.Value(TDDictionaryImage::Ints(v), i);
    }
}

struct TextDictionaries {
    TDDictionary Dictionary;
    TDDualsDictionary Duals;
    TDMorphologyBases Morphology;
};

// The text read as each of the three files; false when it cannot be read.
bool LoadText(const QByteArray& text, TextDictionaries& out) {
    const QString file = WriteScratch(QStringLiteral("dictionary.txt"), text);
    try {
        out.Dictionary.LoadFromFile(file);
        out.Duals.LoadFromFile(file, false);
        out.Morphology.LoadFromFile(file);
    } catch (const TDError&) {
        return false;
    }
    return true;
}

void CheckSameList(const TDWordList& text, const TDDictionaryImage& image, TDDictionaryImage::List list) {
    FUZZ_CHECK(text.Count() == image.Count(list), "the image has as many items as the text");
    for (int i = 0; i < text.Count(); ++i) {
        const QString item = text[i];
        FUZZ_CHECK(image.Item(list, i) == item, "the image has the text's items");
        FUZZ_CHECK(image.IndexOfLower(list, item.toLower()) == text.IndexOf(item),
                   "the image finds what the text finds");
        const QString absent = item + QChar(0x044A);
        FUZZ_CHECK(image.IndexOfLower(list, absent.toLower()) == text.IndexOf(absent),
                   "the image misses what the text misses");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int mode = data[0] % 3;
    QByteArray rest = InputBytes(data + 1, size - 1);
    TDDictionaryImage::Status status;

    if (mode == 0) {
        TDDictionaryImage::Seal(rest);
        const auto image =
            TDDictionaryImage::FromBytes(rest, TDDictionaryImage::SourcesHashOf(rest), &status);
        if (image)
            ReadAll(*image);
        return 0;
    }

    QList<QPair<int, char>> patches;
    if (mode == 2) {
        const int n = rest.isEmpty() ? 0 : quint8(rest[0]) % 9;
        if (rest.size() < 1 + 3 * n)
            return 0;
        for (int i = 0; i < n; ++i) {
            const uchar* p = reinterpret_cast<const uchar*>(rest.constData()) + 1 + 3 * i;
            patches.append({p[0] | (p[1] << 8), char(p[2])});
        }
        rest = rest.mid(1 + 3 * n);
    }
    TextDictionaries text;
    if (!LoadText(rest, text))
        return 0;
    QByteArray bytes = TDDictionaryImage::Build(text.Dictionary, text.Duals, text.Morphology, 7, true);
    if (mode == 2) {
        for (const auto& [at, value] : patches)
            bytes[at % bytes.size()] = value;
        TDDictionaryImage::Seal(bytes);
        const auto image = TDDictionaryImage::FromBytes(bytes, 7, &status);
        if (image)
            ReadAll(*image);
        return 0;
    }

    const auto image = TDDictionaryImage::FromBytes(bytes, 7, &status);
    FUZZ_CHECK(image != nullptr, "a fresh image is accepted");
    using L = TDDictionaryImage::List;
    CheckSameList(text.Dictionary.EWords(), *image, L::DictionaryE);
    CheckSameList(text.Dictionary.YoWords(), *image, L::DictionaryYo);
    CheckSameList(text.Duals.UniqueDualEWords(), *image, L::DualE);
    CheckSameList(text.Duals.UniqueDualYoWords(), *image, L::DualYo);
    CheckSameList(text.Morphology.YoWords(), *image, L::MorphYo);
    CheckSameList(text.Morphology.MorphBases(), *image, L::MorphBase);
    for (int i = 0; i < text.Duals.UniqueDualEWords().Count(); ++i)
        FUZZ_CHECK(image->Value(TDDictionaryImage::Ints::DualLevel, i) == text.Duals.DefaultLevelAt(i),
                   "the image has the text's levels");
    return 0;
}
