/*
 * Helpers for context display and for ё/е handling. They shorten a context at a space, strip line
 * breaks, fold or restore ё, and lower-case text; a string that needs no change comes back as it
 * is.
 */
#include "core/strutils.h"

namespace {
constexpr QChar kYoLower(0x0451);
constexpr QChar kYoUpper(0x0401);
constexpr QChar kELower(0x0435);
constexpr QChar kEUpper(0x0415);
} // namespace

TDTextSlice ShortenBefore(const TDTextSlice& text, qsizetype maxLen) {
    const qsizetype len = text.Size();
    if (len <= maxLen)
        return text;
    // The last space at a 1-based position not greater than len - maxLen.
    const QStringView v = text.View();
    // Scanning back from index len - maxLen - 1 keeps at least maxLen characters. With len 25 and
    // maxLen 20, the scan starts at index 4; a space at index 2 keeps the last 22 characters. With
    // no space, the whole text is kept.
    for (qsizetype i = len - maxLen - 1; i >= 0; --i) {
        if (v[i] == QLatin1Char(' '))
            return TDTextSlice(text.Source(), text.Pos() + i + 1, len - i - 1);
    }
    return text;
}

QString ShortenBefore(const QString& text, qsizetype maxLen) {
    return ShortenBefore(TDTextSlice(text), maxLen).ToString();
}

TDTextSlice ShortenAfter(const TDTextSlice& text, qsizetype maxLen) {
    const qsizetype len = text.Size();
    if (len <= maxLen)
        return text;
    // The first space at a 1-based position of at least maxLen.
    const QStringView v = text.View();
    // With len 25 and maxLen 20, a space at index 21 keeps the first 21 characters, without the
    // space; with no space, the whole text is kept.
    for (qsizetype i = maxLen - 1; i < len; ++i) {
        if (v[i] == QLatin1Char(' '))
            return TDTextSlice(text.Source(), text.Pos(), i);
    }
    return text;
}

QString ShortenAfter(const QString& text, qsizetype maxLen) {
    return ShortenAfter(TDTextSlice(text), maxLen).ToString();
}

TDTextSlice CleanShort(const TDTextSlice& text) {
    const QStringView v = text.View();
    bool plain = true;
    for (QChar c : v) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) {
            plain = false;
            break;
        }
    }
    // Text with no CR, LF or tab comes back as the same slice, uncopied.
    if (plain)
        return text;
    QString out;
    out.reserve(v.size());
    for (QChar c : v) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        out.append(c == QLatin1Char('\t') ? QChar(QLatin1Char(' ')) : c);
    }
    return TDTextSlice(out);
}

QString YoToLowerE(const QString& word) {
    QString out = word;
    out.replace(kYoLower, kELower);
    // "Ё" also becomes a lower-case "е", while other capitals keep their case: "ЁЖ" gives "еЖ".
    out.replace(kYoUpper, kELower);
    return out;
}

QString YoToE(const QString& word) {
    QString out = word;
    out.replace(kYoLower, kELower);
    out.replace(kYoUpper, kEUpper);
    return out;
}

QString ApplyYoPattern(const QString& word, const QString& pattern) {
    QString out = word;
    // Only the positions both strings share are looked at; a pattern "ё" over anything but "е"/"Е"
    // changes nothing.
    const qsizetype n = qMin(word.size(), pattern.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (pattern[i] != kYoLower && pattern[i] != kYoUpper)
            continue;
        if (out[i] == kELower)
            out[i] = kYoLower;
        else if (out[i] == kEUpper)
            out[i] = kYoUpper;
    }
    return out;
}

bool HasYo(QStringView text) {
    for (QChar c : text) {
        if (c == kYoLower || c == kYoUpper)
            return true;
    }
    return false;
}

QString LowerCase(const QString& text) {
    // ASCII and U+0400…U+045F lower as plain offsets (the Unicode mappings of these letters); any
    // other character goes to Qt.
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    bool changes = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        // Any character outside ASCII and U+0400…U+045F hands the whole text to toLower.
        if (c < 0x80)
            changes = changes || (c >= 'A' && c <= 'Z');
        else if (c >= 0x0400 && c <= 0x042F)
            changes = true;
        else if (c < 0x0430 || c > 0x045F)
            return text.toLower();
    }
    if (!changes)
        return text;
    QString out(n, Qt::Uninitialized);
    QChar* o = out.data();
    // "А" 0x0410 + 0x20 gives "а" 0x0430; U+0400…U+040F lie 0x50 below their lower forms, so "Ё"
    // 0x0401 gives "ё" 0x0451.
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 'A' && c <= 'Z')
            o[i] = QChar(char16_t(c + 0x20));
        else if (c >= 0x0410 && c <= 0x042F)
            o[i] = QChar(char16_t(c + 0x20));
        else if (c >= 0x0400 && c <= 0x040F)
            o[i] = QChar(char16_t(c + 0x50));
        else
            o[i] = p[i];
    }
    return out;
}
