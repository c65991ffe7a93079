// The reader of WordprocessingML packages (.docx).

#include "core/error.h"
#include "documents/packagedocument.h"
#include "documents/packagereaders.h"
#include "packages/xmlpart.h"
#include "packages/xmlscanner.h"
#include "packages/zippackage.h"

#include <QXmlStreamReader>

namespace {

// Text elements are recognised under either the transitional or the strict WordprocessingML
// namespace; StartElement accepts a tag from both as a word element.
const QString kWordMain = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
const QString kWordStrict = QStringLiteral("http://purl.oclc.org/ooxml/wordprocessingml/main");
// The markup-compatibility namespace is used only to recognise Fallback, whose whole subtree is
// skipped while the content of its Choice sibling is still read.
const QString kCompatibility = QStringLiteral("http://schemas.openxmlformats.org/markup-compatibility/2006");

struct Relationship {
    // Type keeps only the piece after the last slash of the relationship's type URI, so
    // ReadDocxText can compare it with short names.
    QString Type; // the last part of the type ("officeDocument", "footnotes" ...)
    QString Target;
};

// The folder of a part's name, with its slash; empty at the root.
QString FolderOf(const QString& name) {
    // For "word/document.xml" the slash is at 4 and the result is "word/"; for "document.xml" the
    // result is empty.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash + 1);
}

// A relationship's target as a part name: relative to the folder of the part that names it, or from the
// root when it starts with "/".
QString PartName(const QString& folder, const QString& target) {
    // Pieces are normalised: ".." drops the last kept piece (or nothing at the root), while empty
    // pieces and "." are dropped. Example: folder "word/" and target "../media/a.png" give
    // "word/../media/a.png", then ["media", "a.png"], then "media/a.png"; target "/word/x.xml"
    // gives "word/x.xml".
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : folder + target;
    QStringList out;
    for (const QString& piece : path.split(QLatin1Char('/'))) {
        if (piece == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (!piece.isEmpty() && piece != QLatin1String("."))
            out.append(piece);
    }
    return out.join(QLatin1Char('/'));
}

// An absent relationships part yields an empty list, but a malformed one throws through
// CheckStructurePart. Relationships with TargetMode External are skipped, since they name nothing
// inside the package.
QList<Relationship> Relationships(TDZipPackage& zip, const QString& name) {
    QList<Relationship> out;
    if (zip.Find(name) < 0)
        return out;
    const QByteArray bytes = zip.Read(name);
    CheckStructurePart(bytes, name);
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        out.append({a.value(QLatin1String("Type")).toString().section(QLatin1Char('/'), -1),
                    a.value(QLatin1String("Target")).toString()});
    }
    return out;
}

// The text a reader sees in one part.
class DocxHandler : public TDXmlHandler {
public:
    DocxHandler(TDPackageDocument& doc, int part) : fDoc(doc), fPart(part) {}

    // A Frame is pushed for every start, even inside skipped content, so EndElement's takeLast
    // always pairs with it. inRun is computed before the push, so it describes the parent element.
    void StartElement(const TDXmlTag& tag) override {
        const bool word = tag.Namespace() == kWordMain || tag.Namespace() == kWordStrict;
        const QStringView name = tag.LocalName();
        const bool inRun = !fStack.isEmpty() && fStack.last().Word && fStack.last().Name == u"r";
        fStack.append({word, name});
        if (fSkip > 0) {
            ++fSkip;
            return;
        }
        if (tag.Namespace() == kCompatibility && name == u"Fallback") {
            // The copy of a drawing for programs that do not know its choice.
            fSkip = 1;
            return;
        }
        if (!word)
            return;
        // Deleted or moved-away text, field instructions and property blocks are skipped with
        // their whole subtree, as are note separators.
        if (name == u"del" || name == u"moveFrom" || name == u"instrText" || name == u"delText" ||
            name == u"delInstrText" || name == u"pPr" || name == u"rPr" || name == u"sectPr" ||
            IsSeparatorNote(tag)) {
            fSkip = 1;
            return;
        }
        if (name == u"p") {
            fDoc.BeginParagraph(fPart);
            return;
        }
        // Tab, break, no-break hyphen and symbol elements count only as direct children of a w:r
        // while a paragraph is open. Each is appended at the tag's position with zero length; a
        // break becomes a space, so the words on either side stay apart.
        if (!inRun || !fDoc.InParagraph())
            return;
        if (name == u"tab" || name == u"ptab")
            fDoc.Append(QLatin1Char('\t'), tag.Position(), 0, false);
        else if (name == u"br" || name == u"cr")
            fDoc.Append(QLatin1Char(' '), tag.Position(), 0, false);
        else if (name == u"noBreakHyphen")
            fDoc.Append(QChar(0x2011), tag.Position(), 0, false);
        else if (name == u"sym")
            fDoc.Append(Symbol(tag), tag.Position(), 0, false);
    }

    // The frame is popped before the skip check to keep the stack balanced. A skipped element
    // started with fSkip at 1, so its own end brings fSkip back to 0.
    void EndElement(const QString&, QStringView) override {
        const Frame frame = fStack.takeLast();
        if (fSkip > 0) {
            --fSkip;
            return;
        }
        if (frame.Word && frame.Name == u"p")
            fDoc.EndParagraph();
    }

    // Only characters whose innermost element is a w:t inside an open paragraph reach the
    // document; whitespace between elements is dropped.
    void Character(QChar c, qsizetype pos, qsizetype length, bool inCData) override {
        if (fSkip > 0 || fStack.isEmpty() || !fStack.last().Word || fStack.last().Name != u"t" ||
            !fDoc.InParagraph())
            return;
        fDoc.Append(c, pos, length, inCData);
    }

private:
    struct Frame {
        bool Word = false;
        QStringView Name;
    };

    // The separators of the notes part hold no text.
    static bool IsSeparatorNote(const TDXmlTag& tag) {
        // Notes with a w:type other than "normal" are skipped; a note with no type counts as
        // normal.
        if (tag.LocalName() != u"footnote" && tag.LocalName() != u"endnote")
            return false;
        const QString type = tag.Attribute(tag.Namespace(), u"type");
        return !type.isEmpty() && type != QLatin1String("normal");
    }

    // The character of a symbol; a letter written as a symbol has no place in text to write another
    // letter into, so it stands as an object and never becomes part of a word.
    static QChar Symbol(const TDXmlTag& tag) {
        bool ok = false;
        // w:char is read as hex. Example: "F0B7" gives 0xF0B7, which is not a letter or surrogate,
        // so it is returned as is; "41" gives 0x41, the letter 'A', so U+FFFC is returned.
        // Unparsable codes also give U+FFFC.
        const uint code = tag.Attribute(tag.Namespace(), u"char").toUInt(&ok, 16);
        if (!ok || code < 0x20 || code > 0xFFFF || QChar::isSurrogate(code) || QChar::isLetter(code))
            return QChar(0xFFFC);
        return QChar(char16_t(code));
    }

    TDPackageDocument& fDoc;
    int fPart;
    QList<Frame> fStack;
    int fSkip = 0; // depth inside an element whose content is no text
};

// The part is checked before AddPart, so a malformed part throws before the document holds it. The
// loop after scanning closes any paragraph still open.
void ReadPart(TDZipPackage& zip, TDPackageDocument& doc, const QString& name) {
    auto part = std::make_shared<TDXmlPart>(name, zip.Read(name));
    part->CheckWellFormed();
    const int index = doc.AddPart(part);
    DocxHandler handler(doc, index);
    ScanXml(part->Source(), handler);
    while (doc.InParagraph())
        doc.EndParagraph();
}

} // namespace

// Parses a structure part only so a malformed one throws; the parsed part is then discarded.
void CheckStructurePart(const QByteArray& bytes, const QString& name) {
    TDXmlPart(name, bytes).CheckWellFormed();
}

// The main part comes from the package relationship of type officeDocument, falling back to
// "word/document.xml". Its own relationships live in "_rels/" under its folder:
// "word/document.xml" gives "word/_rels/document.xml.rels".
void ReadDocxText(TDZipPackage& zip, TDPackageDocument& doc) {
    QString main;
    for (const Relationship& r : Relationships(zip, QStringLiteral("_rels/.rels"))) {
        if (r.Type == QLatin1String("officeDocument")) {
            main = PartName(QString(), r.Target);
            break;
        }
    }
    if (main.isEmpty())
        main = QStringLiteral("word/document.xml");
    if (zip.Find(main) < 0)
        throw TDError(QStringLiteral("В нём нет части «%1»: это не документ Word (.docx).").arg(main));
    const QString folder = FolderOf(main);
    const QString rels =
        folder + QStringLiteral("_rels/") + main.mid(folder.size()) + QStringLiteral(".rels");
    QStringList notes;
    QStringList headers;
    QStringList footers;
    for (const Relationship& r : Relationships(zip, rels)) {
        const QString name = PartName(folder, r.Target);
        // Footnotes and endnotes share one list. Each name is kept once, and other relationship
        // types are ignored.
        QStringList* list = r.Type == QLatin1String("footnotes") || r.Type == QLatin1String("endnotes")
                                ? &notes
                            : r.Type == QLatin1String("header") ? &headers
                            : r.Type == QLatin1String("footer") ? &footers
                                                                : nullptr;
        if (list && !list->contains(name))
            list->append(name);
    }
    // Parts are added in this order: main, notes, headers, footers, each list in relationship
    // order, which fixes the part indices. A listed part missing from the package throws, while
    // the relationships part itself may be absent.
    ReadPart(zip, doc, main);
    for (const QStringList* list : {&notes, &headers, &footers}) {
        for (const QString& name : *list) {
            if (zip.Find(name) < 0)
                throw TDError(QStringLiteral("В нём нет части «%1», указанной в «%2».").arg(name, rels));
            ReadPart(zip, doc, name);
        }
    }
}
