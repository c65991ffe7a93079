/*
 * Keeps each word's ё-form and its lower-case е-form at the same index in two lists. Add, SetBase
 * and Clear always change both lists together, so every load keeps them parallel.
 */
#include "core/dictionary.h"

#include "core/strutils.h"
#include "core/textfile.h"

#include <QFileInfo>

bool TDDictionary::LoadFromFile(const QString& AFileName) {
    if (!QFileInfo::exists(AFileName))
        return false;
    for (const QString& line : ReadTextFileLines(AFileName))
        Add(line);
    return true;
}

void TDDictionary::AppendFromFile(const QString& AFileName) {
    if (!QFileInfo::exists(AFileName))
        return;
    for (const QString& line : ReadTextFileLines(AFileName)) {
        // Only the ё-form list is checked. A word found there is added to neither list.
        if (fYoWords.IndexOf(line) >= 0)
            continue;
        Add(line);
    }
}

void TDDictionary::Add(const QString& wordYo) {
    fYoWords.Add(wordYo);
    fEWords.Add(YoToLowerE(wordYo));
}

void TDDictionary::Intern(QSet<QString>& pool) {
    fEWords.Intern(pool);
    fYoWords.Intern(pool);
}

void TDDictionary::SetBase(const std::shared_ptr<const TDDictionaryImage>& image) {
    fEWords.SetBase(image, TDDictionaryImage::List::DictionaryE);
    fYoWords.SetBase(image, TDDictionaryImage::List::DictionaryYo);
}

void TDDictionary::Clear() {
    fEWords.Clear();
    fYoWords.Clear();
}
