/*
 * Turns an XML source into a stream of handler calls in one forward pass, without checking it. Run
 * dispatches on what follows each "<"; StartTag and End keep a stack of open elements beside a
 * stack of namespace declarations, and Text and the CDATA branch pass characters on with their
 * places in the source. Each element records how many declarations it pushed, so End pops exactly
 * those. XmlReference and XmlDecoded decode references both here and for attribute values in
 * TDXmlTag. A missing terminator simply runs to the end of the source, which is why the source
 * should first pass TDXmlPart::CheckWellFormed.
 */
#include "packages/xmlscanner.h"

#include "packages/xmlentities.h"

#include <QList>

namespace {

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Walks a well-formed source once, from "<" to "<".
class Scanner {
public:
    // fResolve captures this, so every TDXmlTag handed out resolves prefixes against the scope
    // stack as it stands when its Attribute is called; the tag holds only a reference to this
    // member.
    Scanner(QStringView src, TDXmlHandler& handler, bool htmlEntities)
        : fSrc(src), fHandler(handler), fHtmlEntities(htmlEntities),
          fResolve([this](QStringView prefix) { return Resolve(prefix); }) {}

    void Run() {
        qsizetype pos = 0;
        const qsizetype n = fSrc.size();
        while (pos < n) {
            if (fSrc[pos] != u'<') {
                qsizetype end = fSrc.indexOf(u'<', pos);
                if (end < 0)
                    end = n;
                // Text before the root element or after it has ended is dropped; only text inside
                // an element reaches the handler.
                if (!fElements.isEmpty())
                    Text(pos, end);
                pos = end;
            } else if (Starts(pos, u"<?")) {
                pos = ProcessingInstruction(pos);
            } else if (Starts(pos, u"<!--")) {
                pos = After(pos + 4, u"-->");
            } else if (Starts(pos, u"<![CDATA[")) {
                qsizetype end = fSrc.indexOf(u"]]>", pos + 9);
                if (end < 0)
                    end = n;
                // CDATA characters go one by one with length 1 and are not decoded; a "\r\n" in
                // them is reported as two characters, unlike in Text.
                for (qsizetype i = pos + 9; i < end; ++i)
                    fHandler.Character(fSrc[i], i, 1, true);
                pos = end + 3;
            } else if (Starts(pos, u"<!")) {
                // A document type declaration is skipped to its first unquoted ">", which holds
                // only because CheckWellFormed refuses an internal subset.
                pos = TagEnd(pos) + 1;
            } else if (Starts(pos, u"</")) {
                pos = TagEnd(pos) + 1;
                // The end tag's name is not compared: it closes whatever element opened last.
                End();
            } else {
                pos = StartTag(pos);
            }
        }
    }

private:
    struct Element {
        QStringView Local;
        QString Namespace;
        qsizetype Scopes = 0; // namespace declarations it made
    };
    struct Scope {
        QStringView Prefix;
        QString Uri;
    };

    bool Starts(qsizetype pos, QStringView s) const { return fSrc.sliced(pos).startsWith(s); }
    qsizetype After(qsizetype pos, QStringView end) const {
        const qsizetype at = fSrc.indexOf(end, pos);
        return at < 0 ? fSrc.size() : at + end.size();
    }
    // The ">" that closes the tag at pos, outside quoted attribute values.
    qsizetype TagEnd(qsizetype pos) const {
        QChar quote;
        for (qsizetype i = pos + 1; i < fSrc.size(); ++i) {
            const QChar c = fSrc[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                return i;
            }
        }
        // With no closing ">" the last index of the source comes back, so the caller's +1 ends the
        // walk.
        return fSrc.size() - 1;
    }

    QString Resolve(QStringView prefix) const {
        // Searched from the innermost declaration outwards, so a nearer declaration of the same
        // prefix shadows an outer one.
        for (qsizetype i = fScopes.size() - 1; i >= 0; --i) {
            if (fScopes[i].Prefix == prefix)
                return fScopes[i].Uri;
        }
        return prefix.isEmpty() ? QLatin1String("") : QString();
    }

    qsizetype ProcessingInstruction(qsizetype pos) {
        qsizetype end = fSrc.indexOf(u"?>", pos + 2);
        if (end < 0)
            end = fSrc.size();
        const QStringView body = fSrc.sliced(pos + 2, end - pos - 2);
        qsizetype nameEnd = 0;
        while (nameEnd < body.size() && !IsSpace(body[nameEnd]))
            ++nameEnd;
        // Instructions before or after the root, such as the XML declaration, are skipped; the
        // target ends at the first space and the data is trimmed.
        if (!fElements.isEmpty())
            fHandler.ProcessingInstruction(body.first(nameEnd), body.sliced(nameEnd).trimmed());
        return end + 2;
    }

    qsizetype StartTag(qsizetype pos) {
        const qsizetype end = TagEnd(pos);
        qsizetype i = pos + 1;
        while (i < end && !IsSpace(fSrc[i]) && fSrc[i] != u'/')
            ++i;
        const QStringView qualified = fSrc.sliced(pos + 1, i - pos - 1);
        // end - 1 is the character just before ">", so both "<br/>" and "<br />" count as
        // self-closing.
        const bool selfClosing = fSrc[end - 1] == u'/';
        // The attributes, and the namespaces they declare.
        QList<TDXmlTag::RawAttribute> attributes;
        Element element;
        while (i < end) {
            while (i < end && (IsSpace(fSrc[i]) || fSrc[i] == u'/'))
                ++i;
            if (i >= end)
                break;
            const qsizetype nameStart = i;
            while (i < end && fSrc[i] != u'=' && !IsSpace(fSrc[i]))
                ++i;
            const QStringView name = fSrc.sliced(nameStart, i - nameStart);
            while (i < end && fSrc[i] != u'"' && fSrc[i] != u'\'')
                ++i;
            if (i >= end)
                break;
            const QChar quote = fSrc[i];
            qsizetype valueEnd = fSrc.indexOf(quote, i + 1);
            if (valueEnd < 0 || valueEnd > end)
                valueEnd = end;
            const QStringView value = fSrc.sliced(i + 1, valueEnd - i - 1);
            i = valueEnd + 1;
            attributes.append({name, value});
            // Declarations are pushed before the element's own name is resolved, so <w:t
            // xmlns:w="u"> gets namespace u; "xmlns" gives the empty prefix and "xmlns:w" the text
            // after its sixth character.
            if (name == u"xmlns" || name.startsWith(u"xmlns:")) {
                fScopes.append(
                    {name.size() > 5 ? name.sliced(6) : QStringView(u""), XmlDecoded(value, fHtmlEntities)});
                ++element.Scopes;
            }
        }
        const qsizetype colon = qualified.indexOf(u':');
        element.Local = colon < 0 ? qualified : qualified.sliced(colon + 1);
        element.Namespace = Resolve(colon < 0 ? QStringView(u"") : qualified.first(colon));
        if (element.Namespace.isNull())
            element.Namespace = QLatin1String("");
        fElements.append(element);
        fHandler.StartElement(TDXmlTag(qualified, element.Namespace, pos, selfClosing, std::move(attributes),
                                       fResolve, fHtmlEntities));
        if (selfClosing)
            End();
        return end + 1;
    }

    void End() {
        if (fElements.isEmpty())
            return;
        const Element element = fElements.takeLast();
        // Drops exactly the declarations this element pushed, restoring the scopes of its parent.
        fScopes.resize(fScopes.size() - element.Scopes);
        fHandler.EndElement(element.Namespace, element.Local);
    }

    // Text from begin to end: references and line ends as XML reads them.
    void Text(qsizetype begin, qsizetype end) {
        qsizetype i = begin;
        while (i < end) {
            const QChar c = fSrc[i];
            if (c == u'&') {
                const qsizetype semi = fSrc.indexOf(u';', i);
                const char32_t code = semi > i && semi < end
                                          ? XmlReference(fSrc.sliced(i + 1, semi - i - 1), fHtmlEntities)
                                          : 0;
                // An ampersand that starts no known reference, or whose ";" lies beyond this
                // stretch of text, is passed on as a literal "&" and scanning goes on after it.
                if (code == 0) {
                    fHandler.Character(c, i, 1, false);
                    ++i;
                    continue;
                }
                const qsizetype length = semi + 1 - i;
                // A character outside the basic plane becomes two surrogates, both at i with
                // length 0: "&#x1F600;" gives U+D83D and U+DE00, and its nine source characters
                // belong to neither.
                if (code > 0xFFFF) {
                    fHandler.Character(QChar::highSurrogate(code), i, 0, false);
                    fHandler.Character(QChar::lowSurrogate(code), i, 0, false);
                } else {
                    fHandler.Character(QChar(char16_t(code)), i, length, false);
                }
                i += length;
            } else if (c == u'\r') {
                // "\r\n" reads as one "\n" of length 2, a lone "\r" as a "\n" of length 1.
                const qsizetype length = i + 1 < end && fSrc[i + 1] == u'\n' ? 2 : 1;
                fHandler.Character(QChar(u'\n'), i, length, false);
                i += length;
            } else {
                fHandler.Character(c, i, 1, false);
                ++i;
            }
        }
    }

    QStringView fSrc;
    TDXmlHandler& fHandler;
    bool fHtmlEntities;
    TDXmlTag::Resolver fResolve;
    QList<Element> fElements;
    QList<Scope> fScopes;
};

} // namespace

char32_t XmlReference(QStringView name, bool htmlEntities) {
    if (name.startsWith(u"#")) {
        bool ok = false;
        const uint code = name.startsWith(u"#x") || name.startsWith(u"#X") ? name.sliced(2).toUInt(&ok, 16)
                                                                           : name.sliced(1).toUInt(&ok, 10);
        // A reference to a surrogate or beyond Unicode is no character.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return 0;
        return char32_t(code);
    }
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"amp")
        return U'&';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    return htmlEntities ? HtmlEntity(name) : 0;
}

QString XmlDecoded(QStringView raw, bool htmlEntities) {
    // Without "&" the text comes back as it is; line ends and white space are never changed.
    if (!raw.contains(u'&'))
        return raw.toString();
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const qsizetype semi = raw[i] == u'&' ? raw.indexOf(u';', i) : -1;
        // Each "&" is paired with the next ";"; a reference that decodes to nothing leaves the "&"
        // in place and the loop moves on by one character.
        const char32_t code = semi > i ? XmlReference(raw.sliced(i + 1, semi - i - 1), htmlEntities) : 0;
        if (code == 0) {
            out.append(raw[i]);
            continue;
        }
        const char32_t ucs[1] = {code};
        // fromUcs4 writes a surrogate pair for a code above U+FFFF; i = semi plus the loop's ++i
        // resume after the ";".
        out.append(QString::fromUcs4(ucs, 1));
        i = semi;
    }
    return out;
}

void ScanXml(QStringView source, TDXmlHandler& handler, bool htmlEntities) {
    Scanner(source, handler, htmlEntities).Run();
}
