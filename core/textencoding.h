#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "core/types.h"

// How the bytes of a text file are decided between UTF-8, UTF-16 and windows-1251. Dictionaries,
// rule files, replacement lists and documents are all decided here.
//
// A byte-order mark of UTF-8 decides. A UTF-16 mark decides only when the rest reads as plausible
// UTF-16 text: "яю" and "юя" in windows-1251 are the same bytes as the two marks. Without a mark, bytes
// that are well-formed UTF-8 are not yet UTF-8: a capital letter followed by «ё», «Ё», a quote or a
// dash in windows-1251 forms a valid UTF-8 sequence ("Её" is C5 B8, "Ÿ"). Both readings of each line
// are rated as Russian text (RateText), and UTF-8 is taken when it reads better.

// The byte-order mark that bytes begin with.
enum TDByteOrderMark { bomNone, bomUtf8, bomUtf16LE, bomUtf16BE };
TDByteOrderMark ByteOrderMarkOf(QByteArrayView bytes);

// Rates how much a reading of some text looks like Russian text, one code point after the other: a
// lower-case letter continuing a word counts for it, and so do dashes, quotes and the like read from
// long UTF-8 sequences; a capital inside a lower-case word, Cyrillic beside Latin letters, an opening
// quote or a sign glued to a letter, and characters that Russian text hardly has (Latin Extended,
// Serbian letters, Cyrillic Extended, Arabic, C1 controls, private use) count against it.
class TDTextRater {
public:
    // Adds the next character; wide: it was read from a UTF-8 sequence of three or four bytes, which
    // windows-1251 text rarely forms, so that punctuation such as "—" or "…" counts for the reading.
    void Add(char32_t c, bool wide = false) { AddClass(ClassOf(c), wide); }
    // The rating so far; higher is more like Russian text.
    qint64 Score() const { return fScore; }

    // What the rating needs to know of a character, as a set of these bits; adding a character's
    // class rates as adding the character.
    enum Class : quint8 {
        kRussianLower = 1,
        kRussianUpper = 2,
        kLatin = 4,
        kUnlikely = 8,
        kNotAfterLetter = 16,
        kLikelyWide = 32,
        kClosingQuote = 64, // "»" and "”": a letter does not follow them directly
        kRussian = kRussianLower | kRussianUpper
    };
    static quint8 ClassOf(char32_t c);
    // Here in the header, so that the scan of a whole text rates without a call per character.
    void AddClass(quint8 cls, bool wide = false) {
        if (cls & kRussian) {
            if (cls & kRussianLower) {
                // A lower-case letter continues a word, but not after two capitals ("РЁРё").
                if ((fPrev & kRussian) && !(fPrev2 & kRussianUpper))
                    fScore += 1;
                else if ((fPrev & kRussianUpper) && (fPrev2 & kRussianUpper))
                    fScore -= 2;
            } else if (fPrev & kRussianLower) {
                fScore -= 2;
            }
            // Cyrillic glued to Latin, or a letter right after a closing quote.
            if (fPrev & (kLatin | kClosingQuote))
                fScore -= 2;
        } else if (cls & kLatin) {
            if (fPrev & kRussian)
                fScore -= 2;
        } else if ((cls & kUnlikely) || ((fPrev & kRussian) && (cls & kNotAfterLetter))) {
            fScore -= 2;
        } else if (wide && (cls & kLikelyWide)) {
            fScore += 1;
        }
        fPrev2 = fPrev;
        fPrev = cls;
    }

private:
    qint64 fScore = 0;
    quint8 fPrev = 0;
    quint8 fPrev2 = 0;
};

// True when the UTF-8 reading of some bytes, rated utf8Score, reads better than their windows-1251
// reading, rated win1251Score. A tie is windows-1251.
bool Utf8ReadsBetter(qint64 utf8Score, qint64 win1251Score);

// Looks at the raw bytes of a text file line by line (lines end at CR, LF or CR LF, counted from 0).
// A line is well-formed UTF-8 when it holds a byte of 0x80 or above and all its bytes form well-formed
// UTF-8 sequences; a line of pure ASCII is neither. A well-formed line is plausible UTF-8 when its
// UTF-8 reading reads better than its windows-1251 reading.
struct TDUtf8Scan {
    qsizetype Lines = 0;               // lines looked at
    qsizetype PassingLines = 0;        // lines that are well-formed UTF-8
    qsizetype FailingLines = 0;        // lines with bytes that are no well-formed UTF-8
    qsizetype FirstPassingLine = -1;   // the first well-formed line, or -1
    qsizetype FirstPlausibleLine = -1; // the first plausible UTF-8 line, or -1
    qsizetype FirstClearUtf8Line = -1; // the first well-formed line that reads clearly better as
                                       // UTF-8, by 3 or more; -1 when none does
    qsizetype FirstFailingLine = -1;
    qsizetype FirstNulLine = -1; // the first line that holds a NUL byte, or -1
    qint64 Utf8Score = 0;        // the rating of the well-formed lines read as UTF-8
    qint64 Win1251Score = 0;     // the rating of the same lines read as windows-1251
};

// Scans at most maxLines lines of bytes (all of them when maxLines is negative). stopAtPlausible ends
// the scan at the first plausible UTF-8 line.
TDUtf8Scan ScanUtf8Lines(QByteArrayView bytes, qsizetype maxLines = -1, bool stopAtPlausible = false);
// Scans all lines and, in the same pass, reads the bytes as UTF-8 into out, which has room for
// bytes.size() characters: every byte is read, line breaks, NUL and a leading byte-order mark
// included. The reading is whole only when no line failed: *written then gets its length in
// characters, else -1 (and what out holds is of no use).
TDUtf8Scan ScanAndReadUtf8Lines(QByteArrayView bytes, QChar* out, qsizetype* written);

// What a scan decides for text without a byte-order mark.
enum class TDTextDecision {
    Ascii,       // no byte of 0x80 or above
    Utf8,        // well-formed UTF-8 that reads as UTF-8
    Windows1251, // single-byte text
    Mixed        // a well-formed line reads clearly as UTF-8 and another line is not UTF-8 at all
};
TDTextDecision DecideText(const TDUtf8Scan& scan);

// True when bytes (after a UTF-16 byte-order mark) read as UTF-16 text: an even, non-zero number of
// bytes, paired surrogates, and nearly all characters of the kinds a Russian text has.
bool LooksLikeUtf16(QByteArrayView bytes, bool littleEndian);
// True when bytes without a byte-order mark look like UTF-16: many NUL bytes, nearly all at odd (or
// nearly all at even) offsets.
bool LooksLikeUtf16WithoutMark(QByteArrayView bytes);

// True when bytes are well-formed UTF-8 throughout.
bool IsWellFormedUtf8(QByteArrayView bytes);

// The byte-order mark of bytes that counts: a UTF-8 mark when the rest is well-formed UTF-8 ("п»ї" in
// windows-1251 is the same bytes), a UTF-16 mark when the rest looks like UTF-16 (LooksLikeUtf16),
// otherwise bomNone.
TDByteOrderMark EffectiveByteOrderMark(QByteArrayView bytes);

// Decodes a text file's bytes: the byte-order mark that counts (EffectiveByteOrderMark) decides and is
// dropped; otherwise UTF-8 when DecideText says so, else windows-1251. Throws TDError naming shownName
// when the text is neither (mixed encodings) or looks like UTF-16 without a mark. The encoding used
// goes to encoding when given.
QString DecodeText(QByteArrayView bytes, const QString& shownName, TDFileEncoding* encoding = nullptr);

// Decodes a file of a format that is windows-1251 by definition (replacement lists): the byte-order
// mark that counts decides, otherwise windows-1251.
QString DecodeMarkedOrWindows1251(QByteArrayView bytes);
