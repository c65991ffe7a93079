#include "ui/readabletext.h"

#include <QHash>

const QChar TDReadableText::kBreakMark(0x00B6);  // ¶
const QChar TDReadableText::kAnchorMark(0x25CA); // ◊

namespace {

// The named entities found in books besides XML's own five.
QChar NamedEntity(const QString& name) {
    static const QHash<QString, ushort> names{
        {QStringLiteral("amp"), '&'},      {QStringLiteral("lt"), '<'},
        {QStringLiteral("gt"), '>'},       {QStringLiteral("quot"), '"'},
        {QStringLiteral("apos"), '\''},    {QStringLiteral("nbsp"), 0x00A0},
        {QStringLiteral("shy"), 0x00AD},   {QStringLiteral("laquo"), 0x00AB},
        {QStringLiteral("raquo"), 0x00BB}, {QStringLiteral("mdash"), 0x2014},
        {QStringLiteral("ndash"), 0x2013}, {QStringLiteral("hellip"), 0x2026},
        {QStringLiteral("bdquo"), 0x201E}, {QStringLiteral("ldquo"), 0x201C},
        {QStringLiteral("rdquo"), 0x201D}, {QStringLiteral("lsquo"), 0x2018},
        {QStringLiteral("rsquo"), 0x2019}, {QStringLiteral("sbquo"), 0x201A},
        {QStringLiteral("copy"), 0x00A9},  {QStringLiteral("reg"), 0x00AE},
        {QStringLiteral("deg"), 0x00B0},   {QStringLiteral("sect"), 0x00A7},
        {QStringLiteral("para"), 0x00B6},  {QStringLiteral("middot"), 0x00B7},
        {QStringLiteral("bull"), 0x2022},  {QStringLiteral("times"), 0x00D7},
        {QStringLiteral("minus"), 0x2212}, {QStringLiteral("thinsp"), 0x2009},
        {QStringLiteral("ensp"), 0x2002},  {QStringLiteral("emsp"), 0x2003},
        {QStringLiteral("euro"), 0x20AC},  {QStringLiteral("numero"), 0x2116},
        {QStringLiteral("prime"), 0x2032},
    };
    const auto it = names.constFind(name);
    return it == names.constEnd() ? QChar() : QChar(*it);
}

// The character an entity ("amp", "#1025", "#x401") names; none when it names none this knows.
QString Entity(const QString& name) {
    if (name.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
        const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString();
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    const QChar c = NamedEntity(name);
    return c.isNull() ? QString() : QString(c);
}

// What a tag stands for: a block or line break gives a break, an image an anchor, the rest nothing.
enum class TagKind { Inline, Break, Anchor };

TagKind KindOf(const QString& tag) {
    // The name: after "<" and "/", up to a space, "/" or ">"; without a namespace prefix.
    int i = 1;
    if (i < tag.size() && tag[i] == QLatin1Char('/'))
        ++i;
    int end = i;
    while (end < tag.size() && !tag[end].isSpace() && tag[end] != QLatin1Char('/') &&
           tag[end] != QLatin1Char('>'))
        ++end;
    QString name = tag.mid(i, end - i).toLower();
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0)
        name = name.mid(colon + 1);
    static const QStringList anchors{QStringLiteral("image"), QStringLiteral("img")};
    static const QStringList breaks{
        QStringLiteral("p"),          QStringLiteral("br"),          QStringLiteral("v"),
        QStringLiteral("title"),      QStringLiteral("subtitle"),    QStringLiteral("section"),
        QStringLiteral("stanza"),     QStringLiteral("poem"),        QStringLiteral("epigraph"),
        QStringLiteral("cite"),       QStringLiteral("text-author"), QStringLiteral("empty-line"),
        QStringLiteral("div"),        QStringLiteral("h1"),          QStringLiteral("h2"),
        QStringLiteral("h3"),         QStringLiteral("h4"),          QStringLiteral("h5"),
        QStringLiteral("h6"),         QStringLiteral("li"),          QStringLiteral("tr"),
        QStringLiteral("td"),         QStringLiteral("th"),          QStringLiteral("table"),
        QStringLiteral("body"),       QStringLiteral("annotation"),  QStringLiteral("book-title"),
        QStringLiteral("blockquote"), QStringLiteral("hr"),          QStringLiteral("ul"),
        QStringLiteral("ol"),         QStringLiteral("dd"),          QStringLiteral("dt"),
    };
    if (anchors.contains(name))
        return TagKind::Anchor;
    return breaks.contains(name) ? TagKind::Break : TagKind::Inline;
}

bool IsBreak(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x0B) || c == QChar(0x0C) ||
           c == QChar(0x2028) || c == QChar(0x2029);
}

// An invisible character that a font shows as an empty box: controls, object and anchor places,
// byte-order marks.
bool IsAnchor(QChar c) {
    const ushort u = c.unicode();
    return (u < 0x20 && u != '\t') || u == 0x7F || u == 0xFEFF || u == 0xFFFC || (u >= 0xFFF9 && u <= 0xFFFB);
}

} // namespace

QString TDReadableText::Of(const QString& text, bool markup, bool wordBefore, bool wordAfter) {
    QString out;
    out.reserve(text.size());
    bool pendingBreak = false; // a break between blocks, shown once text follows it
    const auto put = [&](const QString& s) {
        if (pendingBreak && (!out.isEmpty() || wordBefore) && !out.endsWith(kBreakMark))
            out += kBreakMark;
        pendingBreak = false;
        out += s;
    };
    qsizetype i = 0;
    if (markup && !wordBefore) {
        // Cut inside a tag: its rest up to ">" goes, when no "<" comes first.
        const qsizetype close = text.indexOf(QLatin1Char('>'));
        const qsizetype open = text.indexOf(QLatin1Char('<'));
        if (close >= 0 && (open < 0 || close < open))
            i = close + 1;
    }
    while (i < text.size()) {
        const QChar c = text[i];
        if (markup && c == QLatin1Char('<')) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), i);
            if (close < 0) {
                if (!wordAfter)
                    break; // a tag cut at the end
                put(QString(c));
                ++i;
                continue;
            }
            const QString tag = text.mid(i, close - i + 1);
            if (!tag.startsWith(QLatin1String("<!--"))) {
                switch (KindOf(tag)) {
                case TagKind::Break:
                    pendingBreak = true;
                    break;
                case TagKind::Anchor:
                    put(QString(kAnchorMark));
                    break;
                case TagKind::Inline:
                    break;
                }
            }
            i = close + 1;
            continue;
        }
        if (markup && c == QLatin1Char('&')) {
            const qsizetype semi = text.indexOf(QLatin1Char(';'), i);
            if (semi > i + 1 && semi - i <= 10) {
                const QString named = Entity(text.mid(i + 1, semi - i - 1));
                if (!named.isEmpty()) {
                    put(named);
                    i = semi + 1;
                    continue;
                }
            }
        }
        if (markup && (c == QLatin1Char('\r') || c == QLatin1Char('\n'))) {
            // Between tags a line end is no break of the text: one shows where text stands on both sides.
            pendingBreak = true;
        } else if (IsBreak(c)) {
            // A CR LF pair is one break.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (!out.endsWith(kBreakMark))
                out += kBreakMark;
            pendingBreak = false;
        } else if (c == QLatin1Char('\t')) {
            put(QStringLiteral(" "));
        } else if (IsAnchor(c)) {
            put(QString(kAnchorMark));
        } else {
            put(QString(c));
        }
        ++i;
    }
    // A break at the end of the text before the word stands between the two.
    if (pendingBreak && wordAfter && !out.isEmpty() && !out.endsWith(kBreakMark))
        out += kBreakMark;
    return out;
}
