/*
 * Turns Word find texts into PCRE2 pattern strings and makes plain text safe to search for.
 * WordWildcardsToPcre walks the text once, sending "\" escapes, "^" codes, brackets and "{...}"
 * counts to the readers in the anonymous namespace, which advance a shared index and append the
 * translated pieces. WordTextToPcre reuses the "^" reader in plain mode and adds word-boundary
 * guards. Every reader reports an invalid text by throwing through Bad, so a partly built pattern
 * is never returned.
 */
#include "hosts/word/wordwildcards.h"

#include "core/letters.h"
#include "hosts/word/worderror.h"

#include <QStringDecoder>
#include <QStringList>

const char16_t* const kWordBadPatternMessage =
    u"Поле «Найти» содержит недопустимое выражение для поиска по шаблону.";

namespace {

// What counts as a letter of a word for "<", ">" and whole-word search.
const QString kWordChar = QStringLiteral("[\\p{L}\\p{M}\\p{N}]");

// Appends the offending find text in guillemets to Word's message, so the thrown TDWordError names
// the pattern that failed.
[[noreturn]] void Bad(const QString& findText) {
    throw TDWordError(QString::fromUtf16(kWordBadPatternMessage) + QStringLiteral(" («%1»)").arg(findText));
}

// One code point written so that PCRE takes it literally, inside or outside brackets.
QString Literal(char32_t cp) {
    // ASCII letters and digits stay as they are; every other code point becomes a hex escape, so
    // "." becomes "\x{2e}" and is not PCRE's wildcard, both inside and outside brackets.
    if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9'))
        return QString(QChar(char16_t(cp)));
    return QStringLiteral("\\x{%1}").arg(uint(cp), 0, 16);
}

bool IsDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads the code point at i (a surrogate pair counts as one) and moves i past it.
char32_t ReadCodePoint(const QString& s, qsizetype& i) {
    const QChar c = s[i++];
    // A lone high surrogate at the end, or one without a low surrogate after it, comes back as
    // that single unit.
    if (c.isHighSurrogate() && i < s.size() && s[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, s[i++]);
    return c.unicode();
}

// What a "^" code stands for: a single character (cp), or, for the plain-text codes, a class.
struct Caret {
    char32_t cp = 0;
    QString cls; // set for "^?", "^#", "^$"
};

// Reads the "^" code that starts at i (i on the "^") and moves i past it.
Caret ReadCaret(const QString& s, qsizetype& i, bool plain, const QString& findText) {
    ++i;
    if (i >= s.size())
        Bad(findText);
    const QChar c = s[i];
    Caret r;
    if (IsDigit(c)) {
        // "^nnn" reads up to three digits, "^0nnn" up to four.
        const int maxDigits = c == QLatin1Char('0') ? 4 : 3;
        qsizetype j = i;
        while (j < s.size() && j - i < maxDigits && IsDigit(s[j]))
            ++j;
        // Values outside 1..255 are rejected, so "^0" or "^000" throw.
        const int value = s.mid(i, j - i).toInt();
        const bool ansi = c == QLatin1Char('0');
        i = j;
        if (value <= 0 || value > 255)
            Bad(findText);
        if (ansi && value > 127) {
            // Only "^0" codes above 127 go through the code page, one byte decoded; anything that
            // does not decode to exactly one UTF-16 unit is rejected.
            QStringDecoder decoder("windows-1251");
            const char byte = char(value);
            const QString decoded = decoder.decode(QByteArrayView(&byte, 1));
            if (decoded.size() != 1)
                Bad(findText);
            r.cp = decoded[0].unicode();
        } else {
            r.cp = char32_t(value);
        }
        return r;
    }
    ++i;
    switch (c.unicode()) {
    case '^':
        r.cp = '^';
        return r;
    case 'p':
        r.cp = 13;
        return r;
    case 'l':
        r.cp = 11;
        return r;
    case 't':
        r.cp = 9;
        return r;
    case 's':
        r.cp = 0xA0;
        return r;
    case 'u': {
        // The "^u" number is read as decimal, up to six digits, and must be a Unicode scalar
        // value: zero, surrogates and values above 0x10FFFF throw.
        qsizetype j = i;
        while (j < s.size() && j - i < 6 && IsDigit(s[j]))
            ++j;
        bool ok = false;
        const uint value = s.mid(i, j - i).toUInt(&ok);
        i = j;
        if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            Bad(findText);
        r.cp = char32_t(value);
        return r;
    }
    default:
        break;
    }
    // "^?", "^#" and "^$" are classes, and only plain texts accept them; with wildcards, or inside
    // brackets, they fall through to Bad.
    if (plain) {
        if (c == QLatin1Char('?')) {
            r.cls = QStringLiteral(".");
            return r;
        }
        if (c == QLatin1Char('#')) {
            r.cls = QStringLiteral("\\p{Nd}");
            return r;
        }
        if (c == QLatin1Char('$')) {
            r.cls = QStringLiteral("\\p{L}");
            return r;
        }
    }
    Bad(findText);
}

// One member of a bracket: a character, an escaped character or a "^" code.
char32_t ReadClassChar(const QString& s, qsizetype& i, const QString& findText) {
    if (i >= s.size())
        Bad(findText);
    if (s[i] == QLatin1Char('\\')) {
        ++i;
        if (i >= s.size())
            Bad(findText);
        return ReadCodePoint(s, i);
    }
    if (s[i] == QLatin1Char('^')) {
        // A "^" inside brackets is an escape code, not negation: negation is "[!". Plain-mode
        // classes are refused here, since only a single code point fits in a range.
        const Caret c = ReadCaret(s, i, false, findText);
        return c.cp;
    }
    return ReadCodePoint(s, i);
}

// Reads "[...]" starting at i (on the "[") and returns it as a PCRE class.
QString ReadClass(const QString& s, qsizetype& i, const QString& findText) {
    ++i;
    QString out = QStringLiteral("[");
    // "[!...]" becomes a negated PCRE class, so "[!0-9]" turns into "[^0-9]".
    if (i < s.size() && s[i] == QLatin1Char('!')) {
        out += QLatin1Char('^');
        ++i;
    }
    int members = 0;
    for (;;) {
        if (i >= s.size())
            Bad(findText);
        if (s[i] == QLatin1Char(']')) {
            ++i;
            break;
        }
        const char32_t first = ReadClassChar(s, i, findText);
        // A "-" directly before "]" is taken as an ordinary member, so "[a-]" holds "a" and "-"; a
        // range whose end is below its start, such as "[z-a]", throws.
        if (i + 1 < s.size() && s[i] == QLatin1Char('-') && s[i + 1] != QLatin1Char(']')) {
            ++i;
            const char32_t last = ReadClassChar(s, i, findText);
            if (last < first)
                Bad(findText);
            out += Literal(first) + QLatin1Char('-') + Literal(last);
        } else {
            out += Literal(first);
        }
        ++members;
    }
    // "[]" and "[!]" have no members and are rejected instead of producing an empty PCRE class.
    if (members == 0)
        Bad(findText);
    return out + QLatin1Char(']');
}

// Reads "{n}", "{n,}" or "{n,m}" (or with ";") starting at i (on the "{").
QString ReadCount(const QString& s, qsizetype& i, const QString& findText) {
    const qsizetype close = s.indexOf(QLatin1Char('}'), i);
    if (close < 0)
        Bad(findText);
    QString body = s.mid(i + 1, close - i - 1);
    // Word's ";" separator is accepted, so "{2;4}" becomes "{2,4}".
    body.replace(QLatin1Char(';'), QLatin1Char(','));
    i = close + 1;
    const QStringList parts = body.split(QLatin1Char(','));
    if (parts.size() > 2)
        Bad(findText);
    bool ok = false;
    const int from = parts[0].toInt(&ok);
    // The lower bound is required: "{,3}" throws because parts[0] is empty.
    if (!ok || from < 0 || parts[0].isEmpty())
        Bad(findText);
    if (parts.size() == 1)
        return QStringLiteral("{%1}").arg(from);
    if (parts[1].isEmpty())
        return QStringLiteral("{%1,}").arg(from);
    const int to = parts[1].toInt(&ok);
    // The upper bound may not be below the lower one and may not be 0, so "{0,0}" and "{3,2}"
    // throw while "{0}" is kept.
    if (!ok || to < from || to == 0)
        Bad(findText);
    return QStringLiteral("{%1,%2}").arg(from).arg(to);
}

} // namespace

QString WordWildcardsToPcre(const QString& findText) {
    const QString& s = findText;
    if (s.isEmpty())
        Bad(findText);
    QString out;
    // Governs "@" and "{...}": they are valid only after a character, class or closed group.
    // "(ab)@" gives "(ab)+", but "*@", "<@" or a leading "@" throw.
    bool canRepeat = false; // something that "@" or "{}" may follow stands last
    int openGroups = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        switch (c.unicode()) {
        case '\\':
            ++i;
            if (i >= s.size())
                Bad(findText);
            out += Literal(ReadCodePoint(s, i));
            canRepeat = true;
            break;
        case '^': {
            const Caret caret = ReadCaret(s, i, false, findText);
            out += Literal(caret.cp);
            canRepeat = true;
            break;
        }
        case '?':
            out += QLatin1Char('.');
            canRepeat = true;
            ++i;
            break;
        case '*':
            // The lazy form makes "*" take the shortest run, so "a*b" stops at the first "b" after
            // the "a".
            out += QStringLiteral(".*?");
            canRepeat = false;
            ++i;
            break;
        case '@':
            if (!canRepeat)
                Bad(findText);
            out += QLatin1Char('+');
            canRepeat = false;
            ++i;
            break;
        case '{':
            if (!canRepeat)
                Bad(findText);
            out += ReadCount(s, i, findText);
            canRepeat = false;
            break;
        case '[':
            out += ReadClass(s, i, findText);
            canRepeat = true;
            break;
        case '(':
            out += QLatin1Char('(');
            ++openGroups;
            canRepeat = false;
            ++i;
            break;
        case ')':
            if (openGroups == 0)
                Bad(findText);
            --openGroups;
            out += QLatin1Char(')');
            canRepeat = true;
            ++i;
            break;
        case '<':
            // A word start is a position not preceded by a word character and followed by one; ">"
            // below is the mirror image.
            out += QStringLiteral("(?<!%1)(?=%1)").arg(kWordChar);
            canRepeat = false;
            ++i;
            break;
        case '>':
            out += QStringLiteral("(?<=%1)(?!%1)").arg(kWordChar);
            canRepeat = false;
            ++i;
            break;
        // An unmatched "]" or "}" throws here; a "]" that closes a class and the "}" of a count
        // are used up by ReadClass and ReadCount.
        case ']':
        case '}':
            Bad(findText);
        default:
            out += Literal(ReadCodePoint(s, i));
            canRepeat = true;
            break;
        }
    }
    // Unclosed groups are rejected once the whole text is read.
    if (openGroups != 0)
        Bad(findText);
    return out;
}

QString WordTextToPcre(const QString& findText, bool wholeWord) {
    const QString& s = findText;
    if (s.isEmpty())
        Bad(findText);
    QString out;
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] == QLatin1Char('^')) {
            const Caret caret = ReadCaret(s, i, true, findText);
            out += caret.cls.isEmpty() ? Literal(caret.cp) : caret.cls;
        } else {
            out += Literal(ReadCodePoint(s, i));
        }
    }
    if (wholeWord) {
        // Guards go only on ends that are word characters, so for "a-" only a lookbehind is added
        // and the match may end right before more letters.
        if (IsWordChar(s.front()))
            out.prepend(QStringLiteral("(?<!%1)").arg(kWordChar));
        if (IsWordChar(s.back()))
            out += QStringLiteral("(?!%1)").arg(kWordChar);
    }
    return out;
}

QString WordLiteralFindText(const QString& text) {
    QString out = text;
    // Carets are doubled first; done after the line-break replacements it would turn each inserted
    // "^p" into "^^p".
    out.replace(QLatin1Char('^'), QStringLiteral("^^"));
    // CR LF is replaced before lone CR and LF, so one Windows line break becomes a single "^p" and
    // not two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("^p"));
    out.replace(QLatin1Char('\r'), QStringLiteral("^p"));
    out.replace(QLatin1Char('\n'), QStringLiteral("^p"));
    out.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("^p"));
    return out;
}
