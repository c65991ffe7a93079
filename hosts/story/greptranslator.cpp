#include "hosts/story/greptranslator.h"

namespace {

// The host's "~" codes for special characters, as PCRE2 text usable inside and outside a class.
QString TildeCode(QChar c) {
    switch (c.unicode()) {
    case '_':
        return QStringLiteral("\\x{2014}"); // em dash
    case '=':
        return QStringLiteral("\\x{2013}"); // en dash
    case '~':
        return QStringLiteral("\\x{2011}"); // non-breaking hyphen
    case '-':
        return QStringLiteral("\\x{00AD}"); // discretionary hyphen
    case 'S':
        return QStringLiteral("\\x{00A0}"); // non-breaking space
    case 's':
        return QStringLiteral("\\x{202F}"); // fixed-width non-breaking space
    case 'm':
        return QStringLiteral("\\x{2003}"); // em space
    case '>':
        return QStringLiteral("\\x{2002}"); // en space
    case '<':
        return QStringLiteral("\\x{2009}"); // thin space
    case '|':
        return QStringLiteral("\\x{200A}"); // hair space
    case 'k':
        return QStringLiteral("\\x{200B}"); // discretionary line break
    case 'j':
        return QStringLiteral("\\x{200C}"); // zero-width non-joiner
    case 'a':
        return QStringLiteral("\\x{FFFC}"); // anchored object marker
    case 'F':
        return QStringLiteral("\\x{0004}"); // footnote reference marker
    case 'h':
        return QStringLiteral("\\x{0003}"); // end nested style here
    case 'i':
        return QStringLiteral("\\x{0007}"); // indent to here
    case 'y':
        return QStringLiteral("\\x{0008}"); // right indent tab
    case '{':
        return QStringLiteral("\\x{201C}"); // opening double quote
    case '}':
        return QStringLiteral("\\x{201D}"); // closing double quote
    case '[':
        return QStringLiteral("\\x{2018}"); // opening single quote
    case ']':
        return QStringLiteral("\\x{2019}"); // closing single quote
    case '"':
        return QStringLiteral("\"\\x{201C}\\x{201D}\\x{201E}\\x{00AB}\\x{00BB}"); // any double quote
    case '\'':
        return QStringLiteral("'\\x{2018}\\x{2019}\\x{201A}"); // any single quote
    default:
        return QString();
    }
}

} // namespace

QString GrepToPcre(const QString& grep) {
    QString out;
    out.reserve(grep.size() + 16);
    bool inClass = false;
    qsizetype classStart = -1; // where the current class's first member stands in grep
    for (qsizetype i = 0; i < grep.size(); ++i) {
        const QChar c = grep[i];
        if (c == QLatin1Char('\\') && i + 1 < grep.size()) {
            const QChar n = grep[++i];
            if (n == QLatin1Char('Q')) {
                // A quoted stretch runs to \E untouched.
                const qsizetype end = grep.indexOf(QLatin1String("\\E"), i + 1);
                const qsizetype stop = end < 0 ? grep.size() : end + 2;
                out += QLatin1Char('\\');
                out += grep.mid(i, stop - i);
                i = stop - 1;
            } else if (n == QLatin1Char('<') && !inClass) {
                out += QLatin1String("\\b(?=\\w)");
            } else if (n == QLatin1Char('>') && !inClass) {
                out += QLatin1String("\\b(?<=\\w)");
            } else if (n == QLatin1Char('l')) {
                out += QLatin1String("\\p{Ll}");
            } else if (n == QLatin1Char('u')) {
                out += QLatin1String("\\p{Lu}");
            } else if (n == QLatin1Char('n')) {
                out += inClass ? QLatin1String("\\n\\x{2028}") : QLatin1String("(?:\\n|\\x{2028})");
            } else {
                out += c;
                out += n;
            }
            continue;
        }
        if (c == QLatin1Char('~') && i + 1 < grep.size()) {
            const QString code = TildeCode(grep[i + 1]);
            if (!code.isEmpty()) {
                ++i;
                const bool isSet = grep[i] == QLatin1Char('"') || grep[i] == QLatin1Char('\'');
                if (isSet && !inClass)
                    out += QLatin1Char('[') + code + QLatin1Char(']');
                else
                    out += code;
                continue;
            }
        }
        if (inClass) {
            if (c == QLatin1Char('[') && i + 1 < grep.size() && grep[i + 1] == QLatin1Char(':')) {
                // A POSIX class inside the class, such as [:alpha:], passes whole.
                const qsizetype end = grep.indexOf(QLatin1String(":]"), i + 2);
                if (end >= 0) {
                    out += grep.mid(i, end + 2 - i);
                    i = end + 1;
                    continue;
                }
            }
            // "]" right at the start of a class is a member, elsewhere it ends the class.
            if (c == QLatin1Char(']') && i != classStart)
                inClass = false;
            out += c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            inClass = true;
            classStart = i + 1;
            if (classStart < grep.size() && grep[classStart] == QLatin1Char('^'))
                ++classStart;
        }
        out += c;
    }
    return out;
}
