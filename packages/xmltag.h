#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

// A start tag as TDXmlScanner hands it over: the element's name with its namespace, and its attributes
// read on request. Valid only during the call it is handed to.
class TDXmlTag {
public:
    // An attribute as written: its qualified name and its value with the quotes removed, references not
    // yet decoded.
    struct RawAttribute {
        QStringView Name;
        QStringView Value;
    };
    // Gives the namespace of a prefix in scope ("" for the default namespace), or a null string.
    using Resolver = std::function<QString(QStringView prefix)>;

    TDXmlTag(QStringView qualifiedName, QString ns, qsizetype position, bool selfClosing,
             QList<RawAttribute> attributes, const Resolver& resolve, bool htmlEntities)
        : fQualifiedName(qualifiedName), fNamespace(std::move(ns)), fPosition(position),
          fSelfClosing(selfClosing), fAttributes(std::move(attributes)), fResolve(resolve),
          fHtmlEntities(htmlEntities) {}

    // The name as written ("w:t"), its part after the prefix ("t") and its namespace URI (empty when
    // the element has none).
    QStringView QualifiedName() const { return fQualifiedName; }
    QStringView LocalName() const;
    const QString& Namespace() const { return fNamespace; }
    // Where the tag's "<" stands in the source.
    qsizetype Position() const { return fPosition; }
    // Written as <name/>: an end follows at once.
    bool SelfClosing() const { return fSelfClosing; }

    // The value of the attribute of that namespace (empty for an attribute without prefix) and local
    // name, with references decoded; a null string when the tag has no such attribute.
    QString Attribute(QStringView ns, QStringView localName) const;

private:
    QStringView fQualifiedName;
    QString fNamespace;
    qsizetype fPosition;
    bool fSelfClosing;
    QList<RawAttribute> fAttributes;
    const Resolver& fResolve;
    bool fHtmlEntities;
};
