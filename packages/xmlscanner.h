#pragma once

#include "packages/xmltag.h"

#include <QChar>
#include <QStringView>

// What a scan of an XML source hands over, in document order.
class TDXmlHandler {
public:
    virtual ~TDXmlHandler() = default;

    // An element starts; an element written as <name/> is followed by its EndElement at once.
    virtual void StartElement(const TDXmlTag& tag) = 0;
    // The element that started last and has not ended, ends.
    virtual void EndElement(const QString& ns, QStringView localName) = 0;
    // A character of text (inside the root element, outside tags and comments): it stands at length
    // characters from pos in the source (a reference "&#1077;" or a line end "\r\n" is longer than one;
    // a line end reads as "\n"); length 0 for the halves of a character outside the basic plane written
    // as a reference, which have no place of their own. inCData: it stands in a CDATA section.
    virtual void Character(QChar c, qsizetype pos, qsizetype length, bool inCData) = 0;
    // A processing instruction <?target data?>.
    virtual void ProcessingInstruction(QStringView target, QStringView data) {
        Q_UNUSED(target);
        Q_UNUSED(data);
    }
};

// Walks an XML source that TDXmlPart::CheckWellFormed has accepted and hands its elements and text to
// handler. Namespaces are resolved; references are decoded (htmlEntities: also the named entities of
// HTML). The source must outlive the scan.
void ScanXml(QStringView source, TDXmlHandler& handler, bool htmlEntities = false);

// The character a reference's name stands for ("amp", "#1077", "#x451", with htmlEntities also "nbsp");
// 0 when it stands for none.
char32_t XmlReference(QStringView name, bool htmlEntities);

// Text with its references decoded (an attribute's value); a reference to no character stays as written.
QString XmlDecoded(QStringView raw, bool htmlEntities);
