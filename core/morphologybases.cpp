/*
 * Holds two parallel word lists, word forms and their morphology bases, where index i of one pairs
 * with index i of the other. Every load, add, intern, rebase and clear acts on both lists, which
 * keeps that pairing and lets BaseOf read one list by the other's index.
 */
#include "core/morphologybases.h"

#include "core/textfile.h"

#include <QFileInfo>

void TDMorphologyBases::LoadFromFile(const QString& AFileName) {
    if (!QFileInfo::exists(AFileName))
        return;
    for (const QString& line : ReadTextFileLines(AFileName))
        AddLine(line);
}

void TDMorphologyBases::AddLine(const QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return;
    fYoWords.Add(line.left(tab));
    // The base is what follows the first tab, cut to at most 255 characters; any further tabs stay
    // in it.
    fMorphBases.Add(line.mid(tab + 1, 255));
}

QString TDMorphologyBases::BaseOf(const QString& wordYo) const {
    const int i = fYoWords.IndexOf(wordYo);
    return i < 0 ? QString() : fMorphBases[i];
}

void TDMorphologyBases::Intern(QSet<QString>& pool) {
    fYoWords.Intern(pool);
    fMorphBases.Intern(pool);
}

void TDMorphologyBases::SetBase(const std::shared_ptr<const TDDictionaryImage>& image) {
    fYoWords.SetBase(image, TDDictionaryImage::List::MorphYo);
    fMorphBases.SetBase(image, TDDictionaryImage::List::MorphBase);
}

void TDMorphologyBases::Clear() {
    fYoWords.Clear();
    fMorphBases.Clear();
}
