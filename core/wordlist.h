#pragma once

#include "core/dictionaryimage.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

// An ordered list of strings with a hashed lookup that ignores letter case (Cyrillic included).
// Duplicates are kept; a lookup finds the first of equal items. The list may rest on a list of a
// dictionary image: the image's items come first, added items follow them. Lookups only read: once
// filled, the list can be searched from several threads at once.
class TDWordList {
public:
    // Appends a string; returns its index.
    int Add(const QString& s);
    // Index of the first item equal to s ignoring letter case, or -1.
    int IndexOf(const QString& s) const;
    // Index of the first item equal to an already lower-cased key, or -1 (saves the case mapping).
    int IndexOfLower(const QString& lowerKey) const;
    // Item i (0 <= i < Count), a copy that outlives the list.
    QString operator[](int i) const { return Item(i); }
    QString Item(int i) const;
    int Count() const { return fBaseCount + int(fItems.size()); }
    // Empties the list, image part included.
    void Clear();
    // Empties the list and makes it rest on list of image.
    void SetBase(std::shared_ptr<const TDDictionaryImage> image, TDDictionaryImage::List list);
    // Makes equal added strings share one copy through pool (memory only; nothing visible changes).
    void Intern(QSet<QString>& pool);

private:
    std::shared_ptr<const TDDictionaryImage> fImage;
    TDDictionaryImage::List fBaseList = TDDictionaryImage::List::DictionaryE;
    int fBaseCount = 0;
    QStringList fItems;         // the added items, indexes from fBaseCount on
    QHash<QString, int> fIndex; // lower-case form -> first index among the added items
};

// The pooled copy of s (s itself, added to the pool, when it is new).
QString InternString(QSet<QString>& pool, const QString& s);
