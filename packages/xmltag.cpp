/*
 * Reads a start tag's name and attributes from the raw views the scanner collected, decoding and
 * resolving only when asked.
 */
#include "packages/xmltag.h"

#include "packages/xmlscanner.h"

QStringView TDXmlTag::LocalName() const {
    const qsizetype colon = fQualifiedName.indexOf(u':');
    return colon < 0 ? fQualifiedName : fQualifiedName.sliced(colon + 1);
}

QString TDXmlTag::Attribute(QStringView ns, QStringView localName) const {
    // The first attribute that matches both namespace and local name wins.
    for (const RawAttribute& a : fAttributes) {
        const qsizetype colon = a.Name.indexOf(u':');
        const QStringView local = colon < 0 ? a.Name : a.Name.sliced(colon + 1);
        if (local != localName)
            continue;
        // An unprefixed attribute is in no namespace, whatever the default namespace is, so it
        // matches only an empty ns.
        if (colon < 0) {
            if (!ns.isEmpty())
                continue;
        } else {
            const QStringView prefix = a.Name.first(colon);
            // Namespace declarations are never returned as attributes; the xml prefix is bound to
            // its fixed URI without any declaration.
            if (prefix == u"xmlns")
                continue;
            const QString uri =
                prefix == u"xml" ? QStringLiteral("http://www.w3.org/XML/1998/namespace") : fResolve(prefix);
            if (uri != ns)
                continue;
        }
        QString value = XmlDecoded(a.Value, fHtmlEntities);
        if (value.isNull())
            value = QLatin1String(""); // present but empty
        return value;
    }
    return QString();
}
