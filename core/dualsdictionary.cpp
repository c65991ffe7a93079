/*
 * Holds the ambiguous words as an optional read-only image followed by lines added from text
 * files, and splits and parses those lines. Every accessor concatenates the image's items with the
 * added ones, so an index below the image's count reads the image and any higher index reads the
 * added lists. SetBase, Clear and LoadFromFile without Append all empty the added lists, which
 * keeps the two parts aligned.
 */
#include "core/dualsdictionary.h"

#include "core/strutils.h"
#include "core/textfile.h"

#include <QFileInfo>

QStringList SplitTabColumns(const QString& line, int maxColumns) {
    qsizetype b = 0;
    qsizetype e = line.size();
    // Tabs at both ends are trimmed before splitting, so "\tёж\t1\t\t" splits as "ёж\t1" into "ёж"
    // and "1"; a line of only tabs gives an empty list.
    while (b < e && line[b] == QLatin1Char('\t'))
        ++b;
    while (e > b && line[e - 1] == QLatin1Char('\t'))
        --e;
    QStringList columns;
    if (b == e)
        return columns;
    bool inQuotes = false;
    qsizetype start = b;
    for (qsizetype i = b; i < e; ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if (c == QLatin1Char('\t') && !inQuotes) {
            columns.append(line.mid(start, i - start));
            start = i + 1;
            // Stops as soon as maxColumns columns are taken: "a\tb\tc\td" with 3 gives a, b, c and
            // drops d.
            if (columns.size() == maxColumns)
                return columns;
        }
    }
    columns.append(line.mid(start, e - start));
    // Needed only when maxColumns is below 1, where the early return above never fires.
    while (columns.size() > maxColumns)
        columns.removeLast();
    return columns;
}

int ParseLevel(const QString& text, bool* ok) {
    bool good = false;
    // The text is trimmed first, so " 2 " reads as 2, while "2a" gives 0 with ok false.
    const int v = text.trimmed().toInt(&good);
    if (ok)
        *ok = good;
    return good ? v : 0;
}

QStringList TDDualsDictionary::DefaultReplaceLevel() const {
    QStringList out;
    const int base = fImage ? fImage->Count(TDDictionaryImage::List::DualLevelText) : 0;
    out.reserve(base + fDefaultReplaceLevel.size());
    for (int i = 0; i < base; ++i)
        out.append(fImage->Item(TDDictionaryImage::List::DualLevelText, i).toString());
    out += fDefaultReplaceLevel;
    return out;
}

int TDDualsDictionary::DefaultLevelAt(int i) const {
    const int base = fImage ? fImage->Count(TDDictionaryImage::Ints::DualLevel) : 0;
    // Example: with 100 levels in the image, i = 103 reads fDefaultLevels[3].
    return i < base ? fImage->Value(TDDictionaryImage::Ints::DualLevel, i) : fDefaultLevels[i - base];
}

QList<TDDualDetails> TDDualsDictionary::Details() const {
    QList<TDDualDetails> out;
    const int base = fImage ? fImage->Count(TDDictionaryImage::List::DetailYo) : 0;
    out.reserve(base + fDetails.size());
    for (int i = 0; i < base; ++i) {
        TDDualDetails d;
        d.WordYo = fImage->Item(TDDictionaryImage::List::DetailYo, i).toString();
        // The image stores only the ё-form of a detail line; the е-form is rebuilt the way AddLine
        // builds it.
        d.WordE = YoToLowerE(d.WordYo);
        d.ReplaceLevel = fImage->Value(TDDictionaryImage::Ints::DetailLevel, i);
        d.WordKind = TDWordKind(fImage->Value(TDDictionaryImage::Ints::DetailKind, i));
        out.append(d);
    }
    out += fDetails;
    return out;
}

void TDDualsDictionary::LoadFromFile(const QString& AFileName, bool Append) {
    if (!Append)
        Clear();
    if (!QFileInfo::exists(AFileName))
        return;
    for (const QString& line : ReadTextFileLines(AFileName))
        AddLine(line);
}

void TDDualsDictionary::AddLine(const QString& line) {
    const QStringList cols = SplitTabColumns(line);
    if (cols.isEmpty())
        return; // an empty line
    TDDualDetails details;
    details.WordYo = cols[0];
    details.WordE = YoToLowerE(cols[0]);
    const QString levelText = cols.size() > 1 ? cols[1] : QStringLiteral("0");
    // Only the first line of an е-form enters the unique lists and sets its default level; a
    // repeated form still adds a detail line below.
    if (fUniqueDualEWords.IndexOf(details.WordE) < 0) {
        fUniqueDualEWords.Add(details.WordE);
        fUniqueDualYoWords.Add(details.WordYo);
        fDefaultReplaceLevel.append(levelText);
        fDefaultLevels.append(ParseLevel(levelText));
    }
    if (cols.size() > 2) {
        // Any third column other than "1" or "2" leaves the kind that TDDualDetails starts with.
        if (cols[2] == QLatin1String("1"))
            details.WordKind = wkAllowableYo;
        else if (cols[2] == QLatin1String("2"))
            details.WordKind = wkAllowableE;
    }
    details.ReplaceLevel = cols.size() > 1 ? ParseLevel(cols[1]) : 0;
    fDetails.append(details);
}

void TDDualsDictionary::Intern(QSet<QString>& pool) {
    fUniqueDualEWords.Intern(pool);
    fUniqueDualYoWords.Intern(pool);
    for (QString& s : fDefaultReplaceLevel)
        s = InternString(pool, s);
    for (TDDualDetails& d : fDetails) {
        d.WordYo = InternString(pool, d.WordYo);
        d.WordE = InternString(pool, d.WordE);
    }
}

void TDDualsDictionary::SetBase(const std::shared_ptr<const TDDictionaryImage>& image) {
    // Clear comes first so that the added lists start empty and their indexes line up right after
    // the image's items.
    Clear();
    fImage = image;
    fUniqueDualEWords.SetBase(image, TDDictionaryImage::List::DualE);
    fUniqueDualYoWords.SetBase(image, TDDictionaryImage::List::DualYo);
}

void TDDualsDictionary::Clear() {
    fImage.reset();
    fDefaultLevels.clear();
    fUniqueDualEWords.Clear();
    fUniqueDualYoWords.Clear();
    fDefaultReplaceLevel.clear();
    fDetails.clear();
}
