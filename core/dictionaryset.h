#pragma once

#include "core/contextregs.h"
#include "core/dictionary.h"
#include "core/dualsdictionary.h"
#include "core/morphimage.h"
#include "core/morphologybases.h"
#include "core/userdictionary.h"

#include <QString>
#include <functional>
#include <memory>

// The file names of the standard dictionaries.
extern const char* const kUnambiguousFileName; // "словарь_однозначные.txt"
extern const char* const kAmbiguousFileName;   // "словарь_неоднозначные.txt"
extern const char* const kMorphologyFileName;  // "словарь_морфология.txt"
extern const char* const kRulesFileName;       // "словарь_уточнения.txt"
// The file name of the dictionary image beside them (and, with the folder's checksum, in the cache).
extern const char* const kImageFileName; // "словари.img"
// The file name of the morphological image beside them, and of its licence.
extern const char* const kMorphImageFileName;   // "морфология.img"
extern const char* const kMorphLicenceFileName; // "LICENSE.opencorpora.txt"

// The four dictionaries the classification reads: unambiguous words, ambiguous words, morphology
// bases and context rules. They are filled once by LoadDictionaries and then only read; from then on
// they may be searched from several threads at once.
class TDDictionarySet {
public:
    TDDictionary Dictionary;
    TDDualsDictionary Duals;
    TDMorphologyBases Morphology;
    TDContextRegs ContextRegs;
    // The morphological dictionary that the agreement decisions read; null when the folder has no
    // sound image (the words are then decided without it).
    std::shared_ptr<const TDMorphImage> Morph;

    // Loads the standard files from folder, then the user dictionaries in list order (unticked ones
    // are skipped when skipUnused is set). The missing unambiguous dictionary is reported through
    // onMissing with the text to show. A bad rule file ends the sequence with a TDError, and the set
    // stays unloaded. Does nothing once the set is loaded.
    // The three word files are taken from their image when a sound, up-to-date one is found in the
    // folder or the cache folder; else they are read as text and the image is made anew, in the folder
    // when it can be written, else in the cache folder. An image that was there but could not be used
    // is reported through the image message hook.
    void LoadDictionaries(const QString& folder, const TDUserDictionaries& userDictionaries,
                          const std::function<void(const QString& message)>& onMissing,
                          bool skipUnused = true);
    // The load sequence has completed.
    bool Loaded() const { return fLoaded; }
    // Empties every dictionary and clears the loaded mark.
    void Clear();

    // Receives the text that tells why a dictionary image was not used (stale or damaged).
    void SetOnImageMessage(std::function<void(const QString& message)> onImageMessage) {
        fOnImageMessage = std::move(onImageMessage);
    }
    // Receives the text that tells why there is no morphological image (missing or damaged): the
    // words are then decided without grammatical agreement.
    void SetOnMorphMessage(std::function<void(const QString& message)> onMorphMessage) {
        fOnMorphMessage = std::move(onMorphMessage);
    }
    // The folder for images of dictionary folders that cannot be written; by default the user's
    // cache folder of the program. An empty folder keeps the default.
    void SetImageCacheFolder(const QString& folder) { fImageCacheFolder = folder; }
    // The image file the word dictionaries were taken from, empty when they were read as text.
    const QString& ImageFile() const { return fImageFile; }
    // The image file in the cache folder for the dictionaries of folder.
    QString CachedImagePath(const QString& folder) const;

private:
    // Maps the morphological image of folder, or says once why there is none.
    void LoadMorphImage(const QString& folder);
    // Takes the three word files from an image or reads them as text.
    void LoadWordDictionaries(const QString& folder, const std::function<void(const QString&)>& onMissing);

    bool fLoaded = false;
    std::function<void(const QString&)> fOnImageMessage;
    std::function<void(const QString&)> fOnMorphMessage;
    QString fImageCacheFolder;
    QString fImageFile;
};

// The process-wide dictionaries.
TDDictionarySet& GlobalDictionaries();

// The folder of the standard dictionaries for programs in exeDir: exeDir itself when the unambiguous
// dictionary is there, else its subfolder "Словари", else an installed copy's share folder when it
// has one; the subfolder when none has the file.
QString DictionaryFolder(const QString& exeDir);
