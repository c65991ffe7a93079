// Documents of every type: load, analyse with the real dictionaries, agree with the suggestions,
// replace, write in the document's own encoding, load again: the text and the encoding must be
// what was written. Then the replacement list of the analysis: written, read, written again, the
// same bytes. The first byte of the input chooses the type and the search.

#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/textfile.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "documents/document.h"
#include "documents/documentsaving.h"
#include "documents/filereplacer.h"
#include "documents/replacementlist.h"
#include "fuzz/fuzzing.h"
#include "plaintext/plaintextanalyser.h"

namespace {

const TDDictionarySet& Dictionaries() {
    static TDDictionarySet set;
    if (!set.Loaded())
        set.LoadDictionaries(QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries"), {}, [](const QString&) {});
    return set;
}

struct TDTypeChoice {
    TDFileType Type;
    int SaveTypeIndex; // as the save dialog numbers the types
};
const TDTypeChoice kTypes[] = {{ftFB2, 1}, {ftHtml, 2}, {ftXML, 3}, {ftTXT, 4}, {ftRTF, 5}, {ftNone, 6}};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    Dictionaries();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const TDTypeChoice choice = kTypes[(data[0] & 0x0F) % 6];
    const bool withYo = data[0] & 0x10;
    const QByteArray input = InputBytes(data + 1, size - 1);
    TDDocument doc;
    try {
        doc.LoadBytes(input, choice.Type, QStringLiteral("d"));
    } catch (const TDError&) {
        return 0;
    }
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
    FindAllWordsInText(doc.CommonFile().Lines(), words, groups, entries, withYo, 3, false, Dictionaries());
    AgreeWithSuggestions(entries, 1);
    TDFileReplacer replacer;
    replacer.Replace(doc, entries);
    FUZZ_CHECK(replacer.Skipped() == 0, "every occurrence found its letters");

    QByteArray written;
    bool saved = true;
    try {
        written = DocumentBytes(
            doc, NewStyleSavePlan(doc.FileEncoding(), doc.FileEncoding(), choice.SaveTypeIndex));
    } catch (const TDError&) {
        // Plain text with a character windows-1251 lacks is refused, as it should be, and so are bytes
        // that would read back in another encoding.
        saved = false;
    }
    if (saved && choice.Type != ftNone) {
        TDDocument again;
        try {
            again.LoadBytes(written, choice.Type, QStringLiteral("d"));
        } catch (const TDError& e) {
            // The save refuses bytes that would read otherwise, or not at all (the new «ё» can make
            // windows-1251 well-formed UTF-8): what it writes loads, and reads as the document.
            std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
            FUZZ_CHECK(false, "the written document loads");
        }
        FUZZ_CHECK(again.FileEncoding() == doc.FileEncoding(), "the written document keeps its encoding");
        FUZZ_CHECK_SAME_LINES(again.CommonFile().Lines(), doc.CommonFile().Lines(),
                              "the written document reads back");
    }

    const QByteArray list = ReplacementListBytes(words);
    TDWords2Replace readWords;
    TDWords2Replace readGroups;
    TDContextEntries readEntries;
    try {
        ReadReplacementList(list, QStringLiteral("l"), readWords, readGroups, readEntries);
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "the replacement list of an analysis reads back");
    }
    FUZZ_CHECK(readEntries.Count() == entries.Count(), "the list keeps every occurrence");
    // The words are read in lower case; the occurrences come back as they were (in what windows-1251
    // holds), and a list read back writes the same bytes again.
    FUZZ_CHECK(readWords.Count() == words.Count(), "the list keeps every word");
    for (int i = 0; i < words.Count(); ++i) {
        const TDContextEntries& was = words[i]->ContextEntries();
        const TDContextEntries& read = readWords[i]->ContextEntries();
        FUZZ_CHECK(was.Count() == read.Count(), "the word keeps its occurrences");
        for (int k = 0; k < was.Count(); ++k) {
            const TDContextEntry* a = was[k];
            const TDContextEntry* b = read[k];
            auto same = [](const QString& x, const QString& y) {
                return EncodeWindows1251(x) == EncodeWindows1251(y);
            };
            FUZZ_CHECK(same(a->TextYo(), b->TextYo()) && same(a->TextYoPure(), b->TextYoPure()),
                       "the occurrence's text reads back");
            FUZZ_CHECK(a->CheckedState() == b->CheckedState() && a->ReplaceLevel() == b->ReplaceLevel() &&
                           a->IsYoInDoc() == b->IsYoInDoc() && a->Line() == b->Line() &&
                           a->ChID() == b->ChID(),
                       "the occurrence's decision and place read back");
            FUZZ_CHECK(same(a->BeforeShort(), b->BeforeShort()) && same(a->AfterShort(), b->AfterShort()) &&
                           same(a->Before(), b->Before()) && same(a->After(), b->After()),
                       "the occurrence's context reads back");
        }
    }
    const QByteArray second = ReplacementListBytes(readWords);
    TDWords2Replace words3, groups3;
    TDContextEntries entries3;
    ReadReplacementList(second, QStringLiteral("l"), words3, groups3, entries3);
    FUZZ_CHECK_SAME_BYTES(ReplacementListBytes(words3), second, "the list read back writes the same bytes");
    return 0;
}
