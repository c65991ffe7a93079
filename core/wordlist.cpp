#include "core/wordlist.h"

#include "core/strutils.h"

int TDWordList::Add(const QString& s) {
    const int i = Count();
    fItems.append(s);
    // The index is kept up to date here, so that lookups never write.
    const QString key = s.toLower();
    if (!fIndex.contains(key)) // the first of equal items wins
        fIndex.insert(key, i);
    return i;
}

int TDWordList::IndexOfLower(const QString& lowerKey) const {
    if (fImage) {
        const int i = fImage->IndexOfLower(fBaseList, lowerKey);
        if (i >= 0)
            return i;
    }
    return fIndex.value(lowerKey, -1);
}

int TDWordList::IndexOf(const QString& s) const {
    return IndexOfLower(LowerCase(s));
}

QString TDWordList::Item(int i) const {
    if (i < fBaseCount)
        return fImage->Item(fBaseList, i).toString();
    return fItems[i - fBaseCount];
}

void TDWordList::Clear() {
    fImage.reset();
    fBaseCount = 0;
    fItems.clear();
    fIndex.clear();
}

void TDWordList::SetBase(std::shared_ptr<const TDDictionaryImage> image, TDDictionaryImage::List list) {
    Clear();
    fImage = std::move(image);
    fBaseList = list;
    fBaseCount = fImage ? fImage->Count(list) : 0;
}

void TDWordList::Intern(QSet<QString>& pool) {
    for (QString& s : fItems)
        s = InternString(pool, s);
    // The keys held copies of the old strings; the lower-case form of an item that has no capitals is
    // the item itself, so rebuilding shares them as well.
    fIndex.clear();
    for (qsizetype i = 0; i < fItems.size(); ++i) {
        const QString key = fItems[i].toLower();
        if (!fIndex.contains(key))
            fIndex.insert(key, fBaseCount + int(i));
    }
}

QString InternString(QSet<QString>& pool, const QString& s) {
    auto it = pool.constFind(s);
    if (it != pool.cend())
        return *it;
    pool.insert(s);
    return s;
}
