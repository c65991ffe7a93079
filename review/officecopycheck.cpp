/*
 * Compares a docx or odt document with a copy of it and names what the copy lost. That covers
 * package entries missing from the copy and changes to the text other than «е» against «ё». Both
 * files are read whole. The entry check needs both packages open, and the text check needs the
 * original loaded as a TDPackageDocument. A failure on the copy's side becomes a message in the
 * list, not an exception. An empty list means nothing was found lost, or the files are not of a
 * checked kind.
 */
#include "review/officecopycheck.h"

#include "core/error.h"
#include "documents/packagedocument.h"
#include "packages/zippackage.h"

#include <QFile>
#include <QSet>

#include <memory>

namespace {

// An unreadable file gives empty bytes: for the copy this is reported below, for the original the
// opening fails and is tolerated.
QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a package entry holds, for the message.
QString EntryLabel(const QString& name) {
    // Lower-cased so the tests ignore letter case; the message still shows the name as stored.
    const QString lower = name.toLower();
    if (lower.endsWith(QLatin1String("websettings.xml")))
        return QStringLiteral("настройки веб-представления (%1)").arg(name);
    if (lower.endsWith(QLatin1String("styleswitheffects.xml")))
        return QStringLiteral("стили с эффектами (%1)").arg(name);
    if (lower.contains(QLatin1String("thumbnail")))
        return QStringLiteral("эскиз документа (%1)").arg(name);
    if (lower.contains(QLatin1String("media/")) || lower.startsWith(QLatin1String("pictures/")))
        return QStringLiteral("рисунок (%1)").arg(name);
    return name;
}

bool SameLetterButYo(QChar a, QChar b) {
    // Folds «ё» to «е» and «Ё» to «Е», so two letters differing only in that compare equal.
    auto base = [](QChar c) {
        if (c == QChar(0x0451))
            return QChar(0x0435);
        if (c == QChar(0x0401))
            return QChar(0x0415);
        return c;
    };
    return base(a) == base(b);
}

qsizetype Count(const QStringList& lines, QChar c) {
    qsizetype n = 0;
    for (const QString& l : lines)
        n += l.count(c);
    return n;
}

qsizetype TrailingSpaces(const QStringList& lines) {
    qsizetype n = 0;
    for (const QString& l : lines) {
        // Walks back from the end of each line, counting spaces and no-break spaces until any
        // other character.
        for (qsizetype i = l.size() - 1; i >= 0 && (l[i] == QLatin1Char(' ') || l[i] == QChar(0x00A0)); --i)
            ++n;
    }
    return n;
}

QString Excerpt(const QString& text, qsizetype at) {
    // Up to 40 characters starting 20 before at, e.g. at 5 starts at 0; line breaks show as ¶ so
    // the excerpt stays on one line.
    const qsizetype from = qMax<qsizetype>(0, at - 20);
    return text.mid(from, 40).replace(QLatin1Char('\n'), QChar(0x00B6));
}

// The differences of the text, each named.
QStringList TextLosses(const QStringList& before, const QStringList& after) {
    QStringList out;
    const QString a = before.join(QLatin1Char('\n'));
    const QString b = after.join(QLatin1Char('\n'));
    // Only texts of equal length that match up to е/ё return nothing; any other difference goes on
    // to the named checks.
    bool same = a.size() == b.size();
    for (qsizetype i = 0; same && i < a.size(); ++i)
        same = SameLetterButYo(a[i], b[i]);
    if (same)
        return out;
    if (before.size() != after.size())
        out << QStringLiteral("абзацев было %1, в копии %2").arg(before.size()).arg(after.size());
    const qsizetype nbspBefore = Count(before, QChar(0x00A0));
    const qsizetype nbspAfter = Count(after, QChar(0x00A0));
    // Only losses count: fewer no-break spaces or trailing spaces in the copy are reported, more
    // are not.
    if (nbspAfter < nbspBefore)
        out << QStringLiteral("неразрывные пробелы: было %1, в копии %2").arg(nbspBefore).arg(nbspAfter);
    const qsizetype trailingBefore = TrailingSpaces(before);
    const qsizetype trailingAfter = TrailingSpaces(after);
    if (trailingAfter < trailingBefore)
        out << QStringLiteral("пробелы в конце абзацев: было %1, в копии %2")
                   .arg(trailingBefore)
                   .arg(trailingAfter);
    // With no named loss, the first differing position is found and both texts are shown around
    // it; if one text is a prefix of the other up to е/ё, i is the shorter length.
    if (out.isEmpty()) {
        qsizetype i = 0;
        while (i < a.size() && i < b.size() && SameLetterButYo(a[i], b[i]))
            ++i;
        out << QStringLiteral("текст изменился не только в буквах «е» и «ё»: «%1» стало «%2»")
                   .arg(Excerpt(a, i), Excerpt(b, i));
    }
    return out;
}

} // namespace

QStringList LostInOfficeCopy(const QString& original, const QString& copy) {
    const TDPackageKind kind = PackageKindOfName(original);
    // Only docx and odt are checked, and only against a copy of the same kind; anything else gives
    // an empty list.
    if ((kind != TDPackageKind::Docx && kind != TDPackageKind::Odt) || PackageKindOfName(copy) != kind)
        return {};
    QStringList lost;
    const QByteArray originalBytes = FileBytes(original);
    const QByteArray copyBytes = FileBytes(copy);
    if (copyBytes.isEmpty())
        return {QStringLiteral("копия пуста или не читается")};
    // The parts of the package.
    std::unique_ptr<TDZipPackage> before;
    try {
        before = TDZipPackage::Open(originalBytes, original);
    } catch (const TDError&) {
        // An original the program cannot open as a package: only the copy is looked at then.
    }
    std::unique_ptr<TDZipPackage> after;
    try {
        after = TDZipPackage::Open(copyBytes, copy);
    } catch (const TDError& e) {
        return {QStringLiteral("копия не читается: %1").arg(e.Message())};
    }
    // The entry check runs only when the original opened; folder entries are skipped, so only
    // missing files are named.
    if (before) {
        QStringList missing;
        for (const TDZipPackage::Entry& e : before->Entries()) {
            if (!e.IsFolder && after->Find(e.Name) < 0)
                missing << EntryLabel(e.Name);
        }
        if (!missing.isEmpty())
            lost << QStringLiteral("части документа: %1").arg(missing.join(QStringLiteral(", ")));
    }
    // The text.
    std::unique_ptr<TDPackageDocument> text;
    try {
        text = TDPackageDocument::Load(originalBytes, kind, original);
    } catch (const TDError&) {
        return lost; // the program cannot read the original itself: nothing to set the copy against
    }
    // The copy is loaded as the original's kind, and a failure to read it is reported as a loss.
    try {
        const std::unique_ptr<TDPackageDocument> copied = TDPackageDocument::Load(copyBytes, kind, copy);
        lost << TextLosses(text->Lines(), copied->Lines());
    } catch (const TDError& e) {
        lost << QStringLiteral("копия не читается: %1").arg(e.Message());
    }
    return lost;
}
