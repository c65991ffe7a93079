// Dictionaries and user dictionaries: the input as a dictionary file of the kind its first byte
// chooses (unambiguous words, ambiguous words, morphology bases). Loaded, the lines are written again
// in UTF-8 with a byte-order mark and loaded once more: the same items. A file that is small enough is
// also recognised as a user dictionary: its kind is the kind of its first line as loaded.

#include "core/dictionary.h"
#include "core/dualsdictionary.h"
#include "core/error.h"
#include "core/morphologybases.h"
#include "core/textencoding.h"
#include "core/textfile.h"
#include "core/userdictionary.h"
#include "fuzz/fuzzing.h"

namespace {

QStringList Items(const TDWordList& list) {
    QStringList out;
    for (int i = 0; i < list.Count(); ++i)
        out << list[i];
    return out;
}

// The dictionary of the given kind loaded from fileName, as its lines of items; throws TDError.
QStringList Load(int kind, const QString& fileName) {
    switch (kind) {
    case 0: {
        TDDictionary d;
        d.LoadFromFile(fileName);
        return Items(d.YoWords());
    }
    case 1: {
        TDDualsDictionary d;
        d.LoadFromFile(fileName, false);
        QStringList out = Items(d.UniqueDualYoWords());
        out << d.DefaultReplaceLevel();
        return out;
    }
    default: {
        TDMorphologyBases d;
        d.LoadFromFile(fileName);
        return Items(d.YoWords()) + Items(d.MorphBases());
    }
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
    const int kind = data[0] % 3;
    const QByteArray bytes = InputBytes(data + 1, size - 1);
    const QString file = WriteScratch(QStringLiteral("dictionary.txt"), bytes);
    QStringList lines;
    QStringList items;
    try {
        lines = ReadTextFileLines(file);
        items = Load(kind, file);
    } catch (const TDError&) {
        return 0;
    }
    if (bytes.size() < 60000) {
        const quint8 fileKind = DictionaryKindOfFile(file);
        FUZZ_CHECK(fileKind == DictionaryKindOfFirstLine(lines.value(0)),
                   "the kind of the file is the kind of its first line");
    }

    QByteArray again("\xEF\xBB\xBF");
    for (const QString& line : lines)
        again += line.toUtf8() + "\r\n";
    // Lines that hold a line break character of their own or unpaired surrogates cannot be written
    // as they are; every line read from a file holds neither.
    const QString rewritten = WriteScratch(QStringLiteral("again.txt"), again);
    QStringList lines2;
    QStringList items2;
    try {
        lines2 = ReadTextFileLines(rewritten);
        items2 = Load(kind, rewritten);
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "the dictionary written in UTF-8 loads");
    }
    FUZZ_CHECK(lines2 == lines, "the lines read back from UTF-8");
    FUZZ_CHECK(items2 == items, "the items read back from UTF-8");
    return 0;
}
