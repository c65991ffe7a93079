/*
 * Converts between windows-1251 bytes and text through two tables that are built once per process,
 * and reads a text file as lines. The byte-to-character table comes from Qt's decoder, and the
 * reverse table is derived from it, so the two always agree. ReadTextFileLines decodes with
 * DecodeText and splits with ForEachLine, so every loader sees the same lines.
 */
#include "core/textfile.h"

#include "core/error.h"
#include "core/textencoding.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

// windows-1251 -> Unicode for the 256 bytes, derived once from the platform's decoder (which the
// build must have).
const std::array<char16_t, 256>& Windows1251ToUnicode() {
    // If the decoder is missing, the throw leaves the static uninitialised, and the next call
    // tries to build the table again.
    static const std::array<char16_t, 256> table = [] {
        QStringDecoder decoder("windows-1251");
        if (!decoder.isValid())
            throw TDError(QStringLiteral("Кодировка windows-1251 недоступна в этой сборке Qt"));
        std::array<char16_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString one = decoder.decode(QByteArrayView(&byte, 1));
            // A byte that does not decode to exactly one UTF-16 unit maps to U+FFFD.
            t[size_t(b)] = one.size() == 1 ? one[0].unicode() : char16_t(0xFFFD);
        }
        return t;
    }();
    return table;
}

// Unicode -> windows-1251 for every UTF-16 unit from U+0080 on: 0 where windows-1251 has no such
// character (no character from U+0080 on becomes byte 0). The first byte wins where two bytes decode
// to the same character.
const std::array<uchar, 0x10000>& UnicodeToWindows1251() {
    static const std::array<uchar, 0x10000> table = [] {
        std::array<uchar, 0x10000> t{};
        const std::array<char16_t, 256>& decoded = Windows1251ToUnicode();
        for (int b = 0; b < 256; ++b) {
            const char16_t u = decoded[size_t(b)];
            // Only units from U+0080 on are filled, because ASCII is copied directly when
            // encoding; the t[u] == 0 test keeps the lowest byte when two bytes share a character.
            if (u >= 0x80 && u != 0xFFFD && t[u] == 0)
                t[u] = uchar(b);
        }
        return t;
    }();
    return table;
}

} // namespace

QString DecodeWindows1251(const QByteArray& bytes) {
    // Each byte yields exactly one character, so the size is exact before writing.
    QString text(bytes.size(), Qt::Uninitialized);
    DecodeWindows1251To(bytes, text.data());
    return text;
}

QChar* DecodeWindows1251To(QByteArrayView bytes, QChar* out) {
    const std::array<char16_t, 256>& table = Windows1251ToUnicode();
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        *out++ = QChar(table[p[i]]);
    return out;
}

char* EncodeWindows1251To(QStringView text, char* out, qsizetype* firstUnmappable) {
    const std::array<uchar, 0x10000>& table = UnicodeToWindows1251();
    if (firstUnmappable)
        *firstUnmappable = -1;
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        // ASCII passes through; a table value of 0 marks an unmappable unit.
        if (u < 0x80) {
            *out++ = char(u);
            continue;
        }
        const uchar b = table[u];
        if (b != 0) {
            *out++ = char(b);
            continue;
        }
        if (firstUnmappable && *firstUnmappable < 0)
            *firstUnmappable = i;
        *out++ = '?';
        // A surrogate pair such as D83D DE00 (U+1F600) gives a single "?"; firstUnmappable still
        // holds the index of the high surrogate, counted in UTF-16 units.
        if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1]))
            ++i; // one "?" for the whole character
    }
    return out;
}

QByteArray EncodeWindows1251(const QString& text, qsizetype* firstUnmappable) {
    // Each UTF-16 unit yields at most one byte, but a surrogate pair yields only one, so the
    // buffer is truncated to the end that was written.
    QByteArray out(text.size(), Qt::Uninitialized);
    const char* end = EncodeWindows1251To(text, out.data(), firstUnmappable);
    out.truncate(end - out.constData());
    return out;
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    ForEachLine(text, [&](qsizetype start, qsizetype length) { lines.append(text.mid(start, length)); });
    return lines;
}

QStringList ReadTextFileLines(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw TDError(QStringLiteral("Не удаётся прочитать файл %1: %2").arg(fileName, f.errorString()));
    const QByteArray bytes = f.readAll();
    // readAll can stop on an error after a successful open, so truncated bytes are not decoded.
    if (f.error() != QFileDevice::NoError)
        throw TDError(QStringLiteral("Не удаётся прочитать файл %1: %2").arg(fileName, f.errorString()));
    // A TDError from DecodeText (mixed encodings, or UTF-16 without a mark) reaches the caller.
    return SplitLines(DecodeText(bytes, fileName));
}
