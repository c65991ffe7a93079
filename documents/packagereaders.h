#pragma once

#include <QByteArray>
#include <QString>

class TDPackageDocument;
class TDZipPackage;

// The readers of the package formats: each finds the text parts of its format in the package, checks
// them, and hands their paragraphs with each character's place to the document. They throw TDError with
// the reason when a part is missing, encrypted or malformed.

// WordprocessingML (.docx): the body of the main part, then footnotes, endnotes, headers and footers.
// Text runs (w:t) are joined across formatting; w:tab is a tab, w:br and w:cr a space, w:noBreakHyphen
// U+2011, w:sym its character; a w:softHyphen is left out. Field codes, deleted and moved-away text,
// and the fallback copies of drawings are not text; field results and inserted text are.
void ReadDocxText(TDZipPackage& zip, TDPackageDocument& doc);

// ODF text (.odt): the paragraphs and headings of content.xml with their spans, notes, tables and
// frames (text:s as spaces, text:tab, text:line-break as a space), then the headers and footers of the
// master pages in styles.xml; the deletions that change tracking keeps, note citations and comments are
// not text.
void ReadOdtText(TDZipPackage& zip, TDPackageDocument& doc);

// EPUB 2 and 3 (.epub): the XHTML documents of the spine in reading order, the text of their bodies
// (not scripts, styles or attributes), one paragraph per block element; the navigation document and the
// NCX are read as labels that follow the titles they point to.
void ReadEpubText(TDZipPackage& zip, TDPackageDocument& doc);

// The XML of a part that is read for its structure only (relationships, manifests, the package
// document): checked to be well-formed and to declare no document type. Throws TDError naming the part.
void CheckStructurePart(const QByteArray& bytes, const QString& name);
