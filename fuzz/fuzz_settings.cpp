// Settings: the input as the settings file. What reads is written over it and read again: the same
// settings, also after a second write.

#include "core/error.h"
#include "fuzz/fuzzing.h"
#include "settings/settingsfile.h"

namespace {

bool Same(const TDSettings& a, const TDSettings& b) {
    if (a.UserDictionaries.size() != b.UserDictionaries.size())
        return false;
    for (qsizetype i = 0; i < a.UserDictionaries.size(); ++i) {
        const TDUserDictionary& x = a.UserDictionaries[i];
        const TDUserDictionary& y = b.UserDictionaries[i];
        if (x.FullName != y.FullName || x.DictionaryKind != y.DictionaryKind || x.Use != y.Use ||
            x.FileIsMissing != y.FileIsMissing)
            return false;
    }
    return a.DoSearchAfterOpen == b.DoSearchAfterOpen && a.SearchWordsWithYo == b.SearchWordsWithYo &&
           a.SearchWordsWithRHyphen == b.SearchWordsWithRHyphen && a.MainFormLeft == b.MainFormLeft &&
           a.MainFormTop == b.MainFormTop && a.MainFormWidth == b.MainFormWidth &&
           a.MainFormHeight == b.MainFormHeight && a.LastOpenedWTRFolder == b.LastOpenedWTRFolder &&
           a.OpenedFiles == b.OpenedFiles && a.OpenedWordDocuments == b.OpenedWordDocuments &&
           a.OpenedWTRFiles == b.OpenedWTRFiles;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    QuietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TDSettingsFile file(WriteScratch(QStringLiteral("tarv.ini"), InputBytes(data, size)));
    TDSettings settings;
    try {
        settings = file.Read(true);
    } catch (const TDError&) {
        return 0;
    }
    TDSettings again;
    try {
        file.Write(settings, true);
        again = file.Read(true);
    } catch (const TDError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        FUZZ_CHECK(false, "written settings read back");
    }
    FUZZ_CHECK(Same(settings, again), "the settings read back as written");
    // Written again, still the same settings. (The bytes of other sections need not settle: the INI
    // parser reads a broken section header across lines, and writes it back its own way.)
    file.Write(again, true);
    FUZZ_CHECK(Same(file.Read(true), settings), "the settings survive a second write");
    return 0;
}
