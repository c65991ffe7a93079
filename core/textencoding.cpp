#include "core/textencoding.h"

#include "core/error.h"
#include "core/letters.h"
#include "core/textfile.h"

#include <QStringDecoder>

#include <array>
#include <cstring>
#include <memory>
#include <thread>

TDByteOrderMark ByteOrderMarkOf(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return bomUtf8;
    if (bytes.startsWith("\xFF\xFE"))
        return bomUtf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return bomUtf16BE;
    return bomNone;
}

namespace {

bool IsRussianLower(char32_t c) {
    return (c >= 0x0430 && c <= 0x044F) || c == 0x0451;
}

bool IsLatinLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Characters that a Russian text hardly holds, and that the wrong reading of either encoding gives.
bool IsUnlikely(char32_t c) {
    if (c < 0x80)
        return c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f';
    if (c <= 0x9F || c == 0xA8 || c == 0xB4 || c == 0xB8) // C1 controls, spacing diacritics
        return true;
    if (c >= 0x0100 && c <= 0x02FF) // Latin Extended, IPA, modifier letters
        return true;
    if ((c >= 0x0402 && c <= 0x040F && c != 0x0404 && c != 0x0406 && c != 0x0407 && c != 0x040E) ||
        (c >= 0x0452 && c <= 0x045F && c != 0x0454 && c != 0x0456 && c != 0x0457 && c != 0x045E))
        return true; // Serbian and Macedonian letters; the Ukrainian and Belarusian ones may be
    if (c >= 0x0370 && c <= 0x03FF) // Greek but its basic letters
        return !((c >= 0x0391 && c <= 0x03A9) || (c >= 0x03B1 && c <= 0x03C9));
    if (c >= 0x0460 && c <= 0x07FF) // Cyrillic Extended, Armenian, Hebrew, Arabic, Syriac, Thaana, NKo
        return true;
    if (c >= 0xD800 && c <= 0xF8FF) // surrogates, private use
        return true;
    return c == 0xFFFD;
}

// Symbols that do not follow a letter directly: opening quotes, bullets, signs.
bool IsNotAfterLetter(char32_t c) {
    switch (c) {
    case 0x00AB: // «
    case 0x2018: // ‘
    case 0x201C: // “
    case 0x201E: // „
    case 0x2022: // •
    case 0x2122: // ™
    case 0x2039: // ‹
    case 0x203A: // ›
    case 0x00A4: // ¤
    case 0x00A6: // ¦
    case 0x00A7: // §
    case 0x00A9: // ©
    case 0x00AC: // ¬
    case 0x00AE: // ®
    case 0x00B0: // °
    case 0x00B1: // ±
    case 0x00B5: // µ
    case 0x00B6: // ¶
    case 0x00B7: // ·
    case 0x2116: // №
    case 0x2020: // †
    case 0x2021: // ‡
    case 0x20AC: // €
    case 0x2030: // ‰
        return true;
    default:
        return false;
    }
}

// Characters of three UTF-8 bytes and more that a text has with some likelihood: dashes, quotes, the
// ellipsis, "№", currency signs, pictographs.
bool IsLikelyWide(char32_t c) {
    return (c >= 0x2010 && c <= 0x206F) || c == 0x2116 || c == 0x20AC || c == 0x20BD || c >= 0x1F000;
}

// The classes of characters the rating tells apart (TDTextRater::ClassOf).
using enum TDTextRater::Class;

quint8 ComputeClass(char32_t c) {
    quint8 cls = 0;
    if (IsRussianLetter(c))
        cls |= IsRussianLower(c) ? kRussianLower : kRussianUpper;
    if (IsLatinLetter(c))
        cls |= kLatin;
    if (IsUnlikely(c))
        cls |= kUnlikely;
    if (IsNotAfterLetter(c))
        cls |= kNotAfterLetter;
    if (IsLikelyWide(c))
        cls |= kLikelyWide;
    if (c == 0x00BB || c == 0x201D)
        cls |= kClosingQuote;
    return cls;
}

// The classes of the characters below U+2200 (Latin, Cyrillic, general punctuation), worked out once.
constexpr char32_t kClassTableSize = 0x2200;
const std::array<quint8, kClassTableSize>& ClassTable() {
    static const std::array<quint8, kClassTableSize> table = [] {
        std::array<quint8, kClassTableSize> t{};
        for (char32_t c = 0; c < kClassTableSize; ++c)
            t[c] = ComputeClass(c);
        return t;
    }();
    return table;
}

// The classes of the 256 bytes read as windows-1251.
const std::array<quint8, 256>& Windows1251Classes() {
    static const std::array<quint8, 256> table = [] {
        std::array<quint8, 256> t{};
        QByteArray all(256, 0);
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        const QString text = DecodeWindows1251(all);
        for (int b = 0; b < 256; ++b) {
            char32_t c = char32_t(b);
            if (b >= 0x80)
                c = b < text.size() ? char32_t(text[b].unicode()) : char32_t(0xFFFD);
            t[size_t(b)] = TDTextRater::ClassOf(c);
        }
        return t;
    }();
    return table;
}

bool IsContinuation(uchar b) {
    return b >= 0x80 && b <= 0xBF;
}

// Length of the well-formed UTF-8 sequence at p (n bytes left), or 0. The lead byte and the
// second byte follow the Unicode table, so overlong forms and surrogates (ED A0..BF) are refused:
// they would not survive decoding.
int SequenceLength(const uchar* p, qsizetype n) {
    const uchar b = p[0];
    if (b < 0x80)
        return 1;
    int len;
    uchar lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0)
            lo = 0xA0;
        else if (b == 0xED)
            hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0)
            lo = 0x90;
        else if (b == 0xF4)
            hi = 0x8F;
    } else {
        return 0;
    }
    if (n < len || p[1] < lo || p[1] > hi)
        return 0;
    for (int i = 2; i < len; ++i) {
        if (!IsContinuation(p[i]))
            return 0;
    }
    return len;
}

char32_t DecodeSequence(const uchar* p, int len) {
    switch (len) {
    case 1:
        return p[0];
    case 2:
        return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3:
        return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
        return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | char32_t(p[2] & 0x3F) << 6 |
               (p[3] & 0x3F);
    }
}

} // namespace

quint8 TDTextRater::ClassOf(char32_t c) {
    return c < kClassTableSize ? ClassTable()[c] : ComputeClass(c);
}

bool Utf8ReadsBetter(qint64 utf8Score, qint64 win1251Score) {
    // The same bytes can be both ("и" in UTF-8 is "Рё" in windows-1251): a tie is windows-1251, the
    // encoding of text without a mark.
    return utf8Score > win1251Score;
}

namespace {

// True when the 8 bytes at p are all printable ASCII or DEL (0x20 .. 0x7F): no line break, no NUL,
// nothing of a multi-byte sequence. A byte below 0x20 borrows in the subtraction and sets its top bit
// (later bytes may be garbled by the borrow, but one set bit is all the test needs).
inline bool PrintableAscii8(const uchar* p) {
    quint64 word;
    std::memcpy(&word, p, sizeof word);
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kTops = 0x8080808080808080ULL;
    return (((word - kOnes * 0x20) | word) & kTops) == 0;
}

// TDTextRater as tables, for the scan of whole texts: what a character adds depends only on its class,
// on three bits of the class before it (a Russian lower-case letter, a Russian capital, a Latin letter
// or a closing quote) and on whether the one before that was a Russian capital. These four bits are the
// state; the tables are filled by TDTextRater itself, so the two rate alike.
class TDTableRater {
public:
    void AddClass(quint8 cls) {
        fScore += fTables->Delta[fState][cls];
        fState = fTables->Next[fState][cls];
    }
    void AddClass(quint8 cls, bool wide) {
        fScore += (wide ? fTables->WideDelta : fTables->Delta)[fState][cls];
        fState = fTables->Next[fState][cls];
    }
    qint64 Score() const { return fScore; }

private:
    static constexpr int kStates = 16;
    static constexpr int kClasses = 128; // every class is below kClosingQuote * 2
    struct Tables {
        qint8 Delta[kStates][kClasses];
        qint8 WideDelta[kStates][kClasses];
        quint8 Next[kStates][kClasses];
    };
    // The three bits of a class that the next character's rating looks at.
    static int BitsOf(quint8 cls) {
        return ((cls & TDTextRater::kRussianLower) ? 1 : 0) | ((cls & TDTextRater::kRussianUpper) ? 2 : 0) |
               ((cls & (TDTextRater::kLatin | TDTextRater::kClosingQuote)) ? 4 : 0);
    }
    static const Tables& TablesOf() {
        static const Tables tables = [] {
            Tables t{};
            for (int state = 0; state < kStates; ++state) {
                // A class before the last that has the state's bits, and the last one.
                const quint8 before = (state & 8) ? TDTextRater::kRussianUpper : 0;
                const quint8 last = quint8(((state & 1) ? TDTextRater::kRussianLower : 0) |
                                           ((state & 2) ? TDTextRater::kRussianUpper : 0) |
                                           ((state & 4) ? TDTextRater::kLatin : 0));
                for (int cls = 0; cls < kClasses; ++cls) {
                    for (const bool wide : {false, true}) {
                        TDTextRater r;
                        r.AddClass(before);
                        r.AddClass(last);
                        const qint64 base = r.Score();
                        r.AddClass(quint8(cls), wide);
                        (wide ? t.WideDelta : t.Delta)[state][cls] = qint8(r.Score() - base);
                    }
                    t.Next[state][cls] = quint8(BitsOf(quint8(cls)) | ((state & 2) ? 8 : 0));
                }
            }
            return t;
        }();
        return tables;
    }

    const Tables* fTables = &TablesOf();
    qint64 fScore = 0;
    quint8 fState = 0;
};

// Rates 8 printable ASCII bytes (PrintableAscii8) as one would one by one: only the first can change
// the score (a Latin letter after a Russian one); the others, after a character that is no Russian
// letter, change nothing but the two previous classes, which the last two bytes set.
inline void AddAscii8(TDTableRater& rater, const uchar* p, const std::array<quint8, 256>& classes) {
    rater.AddClass(classes[p[0]]);
    rater.AddClass(classes[p[6]]);
    rater.AddClass(classes[p[7]]);
}

// Where a scan writes the UTF-8 reading of the bytes, as long as every line is well-formed.
struct TDScanOutput {
    char16_t* Out = nullptr; // null: nothing is written
    qsizetype Written = 0;   // characters written; -1 once a line was not well-formed
};

// Writes the 8 bytes at p, all ASCII, as 8 characters.
inline void WidenAscii8(const uchar* p, char16_t* out) {
    for (int k = 0; k < 8; ++k)
        out[k] = p[k];
}

// Scans the lines in one pass: each line's bytes are checked and, as long as they are well-formed,
// rated both ways at once; a sequence is decoded once, and written to output while every line so far
// is well-formed. Up to the first byte of 0x80 or above both readings are the same, so they are rated
// once (the UTF-8 rater), and runs of printable ASCII are taken 8 bytes at a time.
TDUtf8Scan ScanLines(QByteArrayView bytes, qsizetype maxLines, bool stopAtPlausible,
                     TDScanOutput* output = nullptr) {
    TDUtf8Scan scan;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    // The next character to write; null when nothing is (any more).
    char16_t* out = output ? output->Out : nullptr;
    const std::array<quint8, 256>& cp1251 = Windows1251Classes();
    const std::array<quint8, kClassTableSize>& classes = ClassTable();
    qsizetype i = 0;
    while (i < n && (maxLines < 0 || scan.Lines < maxLines)) {
        const qsizetype line = scan.Lines++;
        bool high = false;
        bool bad = false;
        // Their ratings are those of RateLine while the line is well-formed (of a line that is not, the
        // ratings do not count).
        TDTableRater u, w;
        while (i < n) {
            if (n - i >= 8 && PrintableAscii8(p + i)) {
                if (!bad) {
                    AddAscii8(u, p + i, cp1251);
                    if (high)
                        AddAscii8(w, p + i, cp1251);
                    if (out) {
                        WidenAscii8(p + i, out);
                        out += 8;
                    }
                }
                i += 8;
                continue;
            }
            const uchar b = p[i];
            if (b < 0x80) {
                if (b == '\r' || b == '\n')
                    break;
                if (b == 0 && scan.FirstNulLine < 0)
                    scan.FirstNulLine = line;
                if (!bad) {
                    const quint8 cls = cp1251[b];
                    u.AddClass(cls);
                    if (high)
                        w.AddClass(cls);
                    if (out)
                        *out++ = b;
                }
                ++i;
                continue;
            }
            if (!high) {
                high = true;
                w = u; // the same bytes so far, read the same way
            }
            if (bad) {
                ++i;
                continue;
            }
            // Two-byte sequences (Cyrillic) first.
            if (b >= 0xC2 && b <= 0xDF && n - i >= 2 && IsContinuation(p[i + 1])) {
                const uchar b1 = p[i + 1];
                const char16_t c = char16_t((b & 0x1F) << 6 | (b1 & 0x3F));
                u.AddClass(classes[c]);
                w.AddClass(cp1251[b]);
                w.AddClass(cp1251[b1]);
                if (out)
                    *out++ = c;
                i += 2;
                continue;
            }
            const int len = SequenceLength(p + i, n - i);
            if (len == 0) {
                bad = true;
                out = nullptr; // the reading is of no use from here on
                ++i;
                continue;
            }
            const char32_t c = DecodeSequence(p + i, len);
            u.AddClass(c < kClassTableSize ? classes[c] : ComputeClass(c), len >= 3);
            for (int k = 0; k < len; ++k)
                w.AddClass(cp1251[p[i + k]]);
            if (out) {
                if (QChar::requiresSurrogates(c)) {
                    *out++ = QChar::highSurrogate(c);
                    *out++ = QChar::lowSurrogate(c);
                } else {
                    *out++ = char16_t(c);
                }
            }
            i += len;
        }
        if (i < n && p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') {
            if (out)
                *out++ = u'\r';
            ++i;
        }
        if (i < n) {
            if (out)
                *out++ = p[i];
            ++i;
        }
        if (!high)
            continue;
        const qint64 uScore = u.Score();
        const qint64 wScore = w.Score();
        // Only a well-formed line counts as UTF-8: bytes that are no UTF-8 may still rate better as
        // UTF-8 (a line of scanned text full of odd letters), yet they are single-byte text.
        if (bad) {
            if (scan.FailingLines++ == 0)
                scan.FirstFailingLine = line;
            continue;
        }
        if (uScore - wScore >= 3 && scan.FirstClearUtf8Line < 0)
            scan.FirstClearUtf8Line = line;
        if (scan.PassingLines++ == 0)
            scan.FirstPassingLine = line;
        scan.Utf8Score += uScore;
        scan.Win1251Score += wScore;
        if (Utf8ReadsBetter(uScore, wScore) && scan.FirstPlausibleLine < 0) {
            scan.FirstPlausibleLine = line;
            if (stopAtPlausible)
                break;
        }
    }
    if (output)
        output->Written = out ? out - output->Out : -1;
    return scan;
}

// Below this size a text is scanned on one thread.
constexpr qsizetype kParallelScanBytes = qsizetype(4) << 20;

// The scan of two pieces of one text, the second starting a line, as one scan of the whole.
TDUtf8Scan Joined(const TDUtf8Scan& a, const TDUtf8Scan& b) {
    auto first = [&](qsizetype x, qsizetype y) {
        return x >= 0 ? x : (y >= 0 ? y + a.Lines : -1);
    };
    TDUtf8Scan scan;
    scan.Lines = a.Lines + b.Lines;
    scan.PassingLines = a.PassingLines + b.PassingLines;
    scan.FailingLines = a.FailingLines + b.FailingLines;
    scan.FirstPassingLine = first(a.FirstPassingLine, b.FirstPassingLine);
    scan.FirstPlausibleLine = first(a.FirstPlausibleLine, b.FirstPlausibleLine);
    scan.FirstClearUtf8Line = first(a.FirstClearUtf8Line, b.FirstClearUtf8Line);
    scan.FirstFailingLine = first(a.FirstFailingLine, b.FirstFailingLine);
    scan.FirstNulLine = first(a.FirstNulLine, b.FirstNulLine);
    scan.Utf8Score = a.Utf8Score + b.Utf8Score;
    scan.Win1251Score = a.Win1251Score + b.Win1251Score;
    return scan;
}

} // namespace

namespace {

// The whole scan, with the reading written to output when given.
TDUtf8Scan ScanAll(QByteArrayView bytes, qsizetype maxLines, bool stopAtPlausible, TDScanOutput* output) {
    // A whole big text is scanned in two halves at once, split after a line feed (so that a CR LF
    // stays in one piece); every line is rated alone, so the halves give what one scan gives. The
    // second half writes its reading into a buffer of its own, copied behind the first half's reading:
    // where the first one ends is known only at its end.
    if (maxLines < 0 && !stopAtPlausible && bytes.size() >= kParallelScanBytes &&
        std::thread::hardware_concurrency() > 1) {
        const qsizetype lf = bytes.indexOf('\n', bytes.size() / 2);
        if (lf >= 0 && lf + 1 < bytes.size()) {
            TDScanOutput secondOutput;
            std::unique_ptr<char16_t[]> secondBuffer;
            if (output) {
                secondBuffer.reset(new char16_t[size_t(bytes.size() - lf - 1)]);
                secondOutput.Out = secondBuffer.get();
            }
            TDUtf8Scan second;
            std::thread helper([&] {
                second = ScanLines(bytes.sliced(lf + 1), -1, false, output ? &secondOutput : nullptr);
            });
            TDUtf8Scan first;
            try {
                first = ScanLines(bytes.first(lf + 1), -1, false, output);
            } catch (...) {
                helper.join();
                throw;
            }
            helper.join();
            if (output && output->Written >= 0) {
                if (secondOutput.Written < 0) {
                    output->Written = -1;
                } else {
                    std::memcpy(output->Out + output->Written, secondOutput.Out,
                                size_t(secondOutput.Written) * sizeof(char16_t));
                    output->Written += secondOutput.Written;
                }
            }
            return Joined(first, second);
        }
    }
    return ScanLines(bytes, maxLines, stopAtPlausible, output);
}

} // namespace

TDUtf8Scan ScanUtf8Lines(QByteArrayView bytes, qsizetype maxLines, bool stopAtPlausible) {
    return ScanAll(bytes, maxLines, stopAtPlausible, nullptr);
}

TDUtf8Scan ScanAndReadUtf8Lines(QByteArrayView bytes, QChar* out, qsizetype* written) {
    TDScanOutput output;
    output.Out = reinterpret_cast<char16_t*>(out);
    const TDUtf8Scan scan = ScanAll(bytes, -1, false, &output);
    *written = output.Written;
    return scan;
}

TDTextDecision DecideText(const TDUtf8Scan& scan) {
    if (scan.PassingLines == 0 && scan.FailingLines == 0)
        return TDTextDecision::Ascii;
    if (scan.FailingLines == 0)
        return Utf8ReadsBetter(scan.Utf8Score, scan.Win1251Score) ? TDTextDecision::Utf8
                                                                  : TDTextDecision::Windows1251;
    // A short line of windows-1251 may read a little better as UTF-8 ("в›ё"); only a clear UTF-8 line
    // beside lines that are no UTF-8 makes the text mixed.
    return scan.FirstClearUtf8Line >= 0 ? TDTextDecision::Mixed : TDTextDecision::Windows1251;
}

namespace {

bool IsLikelyUtf16Char(char32_t c) {
    if (c < 0x80)
        return c >= 0x20 || c == '\t' || c == '\r' || c == '\n' || c == '\f';
    return (c >= 0xA0 && c <= 0x04FF) || (c >= 0x2000 && c <= 0x2BFF) || c == 0xFEFF || c >= 0x1F000;
}

} // namespace

bool LooksLikeUtf16(QByteArrayView bytes, bool littleEndian) {
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype units = bytes.size() / 2;
    qsizetype likely = 0;
    qsizetype chars = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u =
            littleEndian ? char16_t(p[2 * i] | p[2 * i + 1] << 8) : char16_t(p[2 * i] << 8 | p[2 * i + 1]);
        char32_t c = u;
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 >= units)
                return false;
            const char16_t v = littleEndian ? char16_t(p[2 * i + 2] | p[2 * i + 3] << 8)
                                            : char16_t(p[2 * i + 2] << 8 | p[2 * i + 3]);
            if (!QChar::isLowSurrogate(v))
                return false;
            c = QChar::surrogateToUcs4(u, v);
            ++i;
        } else if (QChar::isLowSurrogate(u)) {
            return false;
        }
        ++chars;
        if (IsLikelyUtf16Char(c))
            ++likely;
    }
    return likely * 10 >= chars * 9;
}

bool LooksLikeUtf16WithoutMark(QByteArrayView bytes) {
    const qsizetype pairs = bytes.size() / 2;
    if (pairs == 0)
        return false;
    qsizetype evenNul = 0, oddNul = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenNul += bytes[2 * i] == 0;
        oddNul += bytes[2 * i + 1] == 0;
    }
    // Latin and Cyrillic text in UTF-16 has a NUL or a 04 in one byte of nearly every pair; a
    // quarter of the pairs (and at least four) with NUL on one side and almost none on the other is
    // plenty.
    const auto oneSided = [pairs](qsizetype many, qsizetype few) {
        return many >= 4 && many * 4 >= pairs && few * 20 <= many;
    };
    return oneSided(oddNul, evenNul) || oneSided(evenNul, oddNul);
}

bool IsWellFormedUtf8(QByteArrayView bytes) {
    const uchar* p = reinterpret_cast<const uchar*>(bytes.data());
    for (qsizetype i = 0; i < bytes.size();) {
        const int len = SequenceLength(p + i, bytes.size() - i);
        if (len == 0)
            return false;
        i += len;
    }
    return true;
}

TDByteOrderMark EffectiveByteOrderMark(QByteArrayView bytes) {
    const TDByteOrderMark bom = ByteOrderMarkOf(bytes);
    // "п»ї" in windows-1251 is the UTF-8 mark: it counts only before well-formed UTF-8.
    if (bom == bomUtf8 && !IsWellFormedUtf8(bytes.sliced(3)))
        return bomNone;
    if (bom == bomUtf16LE || bom == bomUtf16BE) {
        if (!LooksLikeUtf16(bytes.sliced(2), bom == bomUtf16LE))
            return bomNone;
    }
    return bom;
}

QString DecodeText(QByteArrayView bytes, const QString& shownName, TDFileEncoding* encoding) {
    TDFileEncoding used = feWin1251;
    QString text;
    switch (EffectiveByteOrderMark(bytes)) {
    case bomUtf8:
        used = feUTF8;
        text = QString::fromUtf8(bytes.sliced(3));
        break;
    case bomUtf16LE:
    case bomUtf16BE: {
        const bool le = ByteOrderMarkOf(bytes) == bomUtf16LE;
        used = le ? feUTF16LE : feUTF16BE;
        QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = decoder.decode(bytes.sliced(2));
        break;
    }
    case bomNone: {
        const TDUtf8Scan scan = ScanUtf8Lines(bytes);
        if (scan.FirstNulLine >= 0 && LooksLikeUtf16WithoutMark(bytes))
            throw TDError(QStringLiteral("Файл «%1» похож на текст в UTF-16 без метки порядка байтов (BOM): "
                                         "сохраните его в UTF-8 или windows-1251.")
                              .arg(shownName));
        switch (DecideText(scan)) {
        case TDTextDecision::Mixed:
            throw TDError(
                QStringLiteral("В файле «%1» смешаны кодировки: строка %2 записана в UTF-8, а строка %3 — "
                               "нет. Файл не прочитан, чтобы не испортить текст.")
                    .arg(shownName)
                    .arg(scan.FirstClearUtf8Line + 1)
                    .arg(scan.FirstFailingLine + 1));
        case TDTextDecision::Utf8:
            used = feUTF8;
            text = QString::fromUtf8(bytes);
            break;
        case TDTextDecision::Ascii:
        case TDTextDecision::Windows1251:
            text = DecodeWindows1251(bytes.toByteArray());
            break;
        }
        break;
    }
    }
    if (encoding)
        *encoding = used;
    return text;
}

QString DecodeMarkedOrWindows1251(QByteArrayView bytes) {
    switch (EffectiveByteOrderMark(bytes)) {
    case bomUtf8:
        return QString::fromUtf8(bytes.sliced(3));
    case bomUtf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.sliced(2));
    case bomUtf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.sliced(2));
    case bomNone:
        break;
    }
    return DecodeWindows1251(bytes.toByteArray());
}
