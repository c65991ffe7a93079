#pragma once

#include <QByteArray>
#include <QString>

#include "core/types.h"

#include <map>

// One XML part of a package (a story of an IDML package, an ICML file, the body of a .docx, a chapter
// of an EPUB ...) as loaded, with the changes written into it. The part is decoded once, from UTF-8 or
// UTF-16; positions in it are indices into Source(). A change replaces a stretch of the source by new
// text, so saving writes every other byte exactly as it was.
class TDXmlPart {
public:
    // What a part may declare before its root element.
    enum class Doctype {
        Refused, // no document type declaration at all
        External // a declaration without an internal subset (<!DOCTYPE html>, the XHTML 1.1 public one);
                 // nothing it names is fetched, and named entities are those of HTML
    };

    // A part of the given name (for messages) with its bytes. Throws TDError naming the part when the
    // bytes are not text in UTF-8 or UTF-16 (by its byte-order mark, or its declaration without one).
    TDXmlPart(const QString& name, const QByteArray& bytes);
    TDXmlPart(const TDXmlPart&) = delete;
    TDXmlPart& operator=(const TDXmlPart&) = delete;

    // The part's name: its path inside the package, or the file name.
    const QString& Name() const { return fName; }
    // The bytes as loaded, and their text.
    const QByteArray& Bytes() const { return fBytes; }
    const QString& Source() const { return fSource; }

    // Checks that the part is well-formed XML that refers to nothing outside itself: no document type
    // declaration, or (with Doctype::External) one without declarations of its own; no entity but the
    // five of XML, character references and, with a document type, those of HTML. Throws TDError naming
    // the part, with line and column.
    void CheckWellFormed(Doctype doctype = Doctype::Refused) const;
    // What an XML parser's error message (of QXmlStreamReader) means, in Russian, with the parser's own
    // words after it in parentheses.
    static QString ParserErrorText(const QString& parserMessage);

    // Replaces length characters of the source from pos by text (markup-escaped already).
    void SetPatch(qsizetype pos, qsizetype length, const QString& text);
    // Drops the change at pos, so that the source holds what it held there when loaded.
    void RemovePatch(qsizetype pos);
    // The part holds changes.
    bool Changed() const { return !fPatches.empty(); }

    // The part's bytes with every change: the loaded bytes untouched where nothing changed.
    QByteArray ToBytes() const;

private:
    struct Patch {
        qsizetype Length = 0;
        QString Text;
    };

    QString fName;
    QByteArray fBytes;
    QString fSource;
    TDFileEncoding fEncoding = feUTF8;   // UTF-8 or one of the UTF-16 orders
    std::map<qsizetype, Patch> fPatches; // by position in fSource
};
