// The reader of EPUB books (.epub, versions 2 and 3).

#include "core/error.h"
#include "documents/packagedocument.h"
#include "documents/packagereaders.h"
#include "packages/xmlpart.h"
#include "packages/xmlscanner.h"
#include "packages/zippackage.h"

#include <QSet>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const QString kXhtml = QStringLiteral("http://www.w3.org/1999/xhtml");
const QString kNcx = QStringLiteral("http://www.daisy.org/z3986/2005/ncx/");

QString FolderOf(const QString& name) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash + 1);
}

// A reference (href, src, full-path) as a part name and the fragment after "#".
QPair<QString, QString> Resolve(const QString& folder, const QString& href) {
    // The text is split at the first '#', and path and fragment are percent-decoded separately;
    // the path is then normalised. Example: folder "OEBPS/" and href "text/ch%201.xhtml#n2" give
    // ("OEBPS/text/ch 1.xhtml", "n2"); "#n2" alone gives an empty name and "n2".
    const qsizetype hash = href.indexOf(QLatin1Char('#'));
    const QString path = QUrl::fromPercentEncoding((hash < 0 ? href : href.left(hash)).toUtf8());
    const QString fragment = hash < 0 ? QString() : QUrl::fromPercentEncoding(href.mid(hash + 1).toUtf8());
    if (path.isEmpty())
        return {QString(), fragment};
    QStringList out;
    const QString full = path.startsWith(QLatin1Char('/')) ? path.mid(1) : folder + path;
    for (const QString& piece : full.split(QLatin1Char('/'))) {
        if (piece == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (!piece.isEmpty() && piece != QLatin1String("."))
            out.append(piece);
    }
    return {out.join(QLatin1Char('/')), fragment};
}

// Elements that continue the line of text they stand in; every other element of the body begins and
// ends a paragraph.
bool IsInline(QStringView name) {
    // The set is built once on first call. Lookups are case-sensitive on the local name, and the
    // view is converted to a QString on each call.
    static const QSet<QString> names = {
        QStringLiteral("a"),      QStringLiteral("abbr"),   QStringLiteral("acronym"), QStringLiteral("b"),
        QStringLiteral("bdi"),    QStringLiteral("bdo"),    QStringLiteral("big"),     QStringLiteral("cite"),
        QStringLiteral("code"),   QStringLiteral("data"),   QStringLiteral("del"),     QStringLiteral("dfn"),
        QStringLiteral("em"),     QStringLiteral("font"),   QStringLiteral("i"),       QStringLiteral("ins"),
        QStringLiteral("kbd"),    QStringLiteral("label"),  QStringLiteral("mark"),    QStringLiteral("q"),
        QStringLiteral("s"),      QStringLiteral("samp"),   QStringLiteral("small"),   QStringLiteral("span"),
        QStringLiteral("strike"), QStringLiteral("strong"), QStringLiteral("sub"),     QStringLiteral("sup"),
        QStringLiteral("time"),   QStringLiteral("tt"),     QStringLiteral("u"),       QStringLiteral("var"),
        QStringLiteral("wbr"),    QStringLiteral("br"),     QStringLiteral("img"),     QStringLiteral("ruby"),
        QStringLiteral("rb"),     QStringLiteral("rt"),     QStringLiteral("rp")};
    return names.contains(name.toString());
}

// The text of a chapter's body, or the labels of a navigation document.
class XhtmlHandler : public TDXmlHandler {
public:
    XhtmlHandler(TDPackageDocument& doc, int part, const QString& partName, bool navigation)
        : fDoc(doc), fPart(part), fFolder(FolderOf(partName)), fNavigation(navigation) {}

    // Nothing counts until the XHTML body opens, so head content is ignored. After that, fBody
    // counts depth, with the body itself at 1.
    void StartElement(const TDXmlTag& tag) override {
        const QStringView name = tag.LocalName();
        const bool html = tag.Namespace() == kXhtml;
        if (fSkip > 0) {
            ++fSkip;
            return;
        }
        if (fBody == 0) {
            if (html && name == u"body")
                fBody = 1;
            return;
        }
        ++fBody;
        // A non-XHTML element, such as an SVG or MathML root, ends the current paragraph and its
        // subtree is skipped, with fSkip counting as in the other handlers.
        if (!html || name == u"script" || name == u"style" || name == u"svg" || name == u"math" ||
            name == u"template") {
            // Not text a reader sees as text (a formula, a drawing, another vocabulary).
            EndBlock();
            fSkip = 1;
            return;
        }
        // Only an a with an href inside a nav opens a label, and only one at a time. fLabelDepth
        // keeps the body depth of that a, so EndElement knows when it closes; a link nested inside
        // it joins the outer label.
        if (fNavigation) {
            if (name == u"nav")
                ++fNav;
            if (fNav > 0 && name == u"a" && fLabelDepth == 0) {
                const QString href = tag.Attribute(u"", u"href");
                if (!href.isEmpty()) {
                    fDoc.BeginParagraph(fPart, true);
                    fLabelDepth = fBody;
                    fHref = href;
                }
            }
            return;
        }
        // A block element ends the open paragraph before its id goes to MarkId; an inline
        // element's id is passed with the paragraph still open.
        const QString id = tag.Attribute(u"", u"id");
        if (!IsInline(name)) {
            EndBlock();
            fDoc.MarkId(fPart, id);
            return;
        }
        fDoc.MarkId(fPart, id);
        // Inline elements add characters only inside an open paragraph, so a br before any text
        // adds nothing.
        if (!fDoc.InParagraph())
            return;
        if (name == u"br") {
            fDoc.Append(QLatin1Char(' '), tag.Position(), 0, false);
        } else if ((name == u"sup" || name == u"sub") && fDoc.LastChar().isLetter()) {
            // A note's number right after a word is not part of the word.
            fDoc.Append(QChar(0x200B), tag.Position(), 0, false);
        }
    }

    void EndElement(const QString&, QStringView name) override {
        if (fSkip > 0) {
            --fSkip;
            return;
        }
        if (fBody == 0)
            return;
        if (fNavigation) {
            // The label closes when the element at the recorded depth ends. Its href is resolved
            // against the navigation document's folder, so the target names a part and fragment.
            if (fLabelDepth == fBody) {
                fDoc.EndParagraph();
                const auto target = Resolve(fFolder, fHref);
                fDoc.SetLabelTarget(target.first, target.second);
                fLabelDepth = 0;
            }
            if (name == u"nav")
                --fNav;
        } else if (!IsInline(name)) {
            EndBlock();
        }
        // Closing the body brings fBody back to 0, so later content is ignored again.
        --fBody;
    }

    void Character(QChar c, qsizetype pos, qsizetype length, bool inCData) override {
        if (fSkip > 0 || fBody == 0)
            return;
        if (fNavigation && fLabelDepth == 0)
            return;
        // Newlines, tabs and CR become spaces. Whitespace before a paragraph is dropped, and the
        // first other character opens one, so text lying directly in body or a div still gets a
        // paragraph.
        const bool space = c == u'\n' || c == u'\t' || c == u'\r';
        if (!fDoc.InParagraph()) {
            if (space || c == u' ')
                return;
            fDoc.BeginParagraph(fPart);
        }
        fDoc.Append(space ? QChar(u' ') : c, pos, length, inCData);
    }

    // Closes a paragraph the chapter left open; in navigation mode EndBlock does nothing.
    void Finish() { EndBlock(); }

private:
    // In navigation mode paragraphs are labels opened and closed only by links, so block
    // boundaries leave them alone.
    void EndBlock() {
        if (!fNavigation && fDoc.InParagraph())
            fDoc.EndParagraph(true);
    }

    TDPackageDocument& fDoc;
    int fPart;
    QString fFolder;
    bool fNavigation;
    int fBody = 0; // depth inside <body>
    int fSkip = 0; // depth inside an element whose content is no text
    int fNav = 0;  // <nav> elements open
    int fLabelDepth = 0;
    QString fHref;
};

// The labels of an NCX: each navPoint's label and where its content is.
class NcxHandler : public TDXmlHandler {
public:
    NcxHandler(TDPackageDocument& doc, int part, const QString& partName)
        : fDoc(doc), fPart(part), fFolder(FolderOf(partName)) {}

    // fDepth counts every element, foreign ones too, so the depths kept in fInLabel and fText
    // match the ends in EndElement.
    void StartElement(const TDXmlTag& tag) override {
        const QStringView name = tag.LocalName();
        ++fDepth;
        if (tag.Namespace() != kNcx)
            return;
        // A label paragraph opens at the first text inside a navLabel. The next content element
        // gives it its target, and a navPoint starting first cancels that wait, so a child's
        // content never targets its parent's label.
        if (name == u"navLabel")
            fInLabel = fDepth;
        else if (name == u"text" && fInLabel > 0 && fText == 0) {
            fDoc.BeginParagraph(fPart, true);
            fText = fDepth;
            fLabelOpen = true;
        } else if (name == u"content" && fLabelOpen) {
            const auto target = Resolve(fFolder, tag.Attribute(u"", u"src"));
            fDoc.SetLabelTarget(target.first, target.second);
            fLabelOpen = false;
        } else if (name == u"navPoint") {
            fLabelOpen = false;
        }
    }

    // The label paragraph ends with its text element, and fInLabel clears when the navLabel
    // closes.
    void EndElement(const QString&, QStringView) override {
        if (fText == fDepth) {
            fDoc.EndParagraph();
            fText = 0;
        }
        if (fInLabel == fDepth)
            fInLabel = 0;
        --fDepth;
    }

    void Character(QChar c, qsizetype pos, qsizetype length, bool inCData) override {
        if (fText > 0)
            fDoc.Append(c, pos, length, inCData);
    }

private:
    TDPackageDocument& fDoc;
    int fPart;
    QString fFolder;
    int fDepth = 0;
    int fInLabel = 0;
    int fText = 0;
    bool fLabelOpen = false; // a label waits for its content
};

struct Item {
    QString Href; // the part name
    QString MediaType;
    QString Properties;
};

// The encryption check comes first, so a protected part reports DRM rather than a missing or
// malformed part.
std::shared_ptr<TDXmlPart> ReadXml(TDZipPackage& zip, const QString& name, const QSet<QString>& encrypted,
                                   TDXmlPart::Doctype doctype) {
    if (encrypted.contains(name))
        throw TDError(QStringLiteral("Часть «%1» зашифрована (книга защищена от копирования, DRM): такие "
                                     "книги не открываются.")
                          .arg(name));
    if (zip.Find(name) < 0)
        throw TDError(QStringLiteral("В ней нет части «%1», указанной в описании книги.").arg(name));
    auto part = std::make_shared<TDXmlPart>(name, zip.Read(name));
    part->CheckWellFormed(doctype);
    return part;
}

} // namespace

void ReadEpubText(TDZipPackage& zip, TDPackageDocument& doc) {
    // The mimetype entry is checked only when it exists and is under 256 bytes, and it is trimmed,
    // so a trailing newline still matches.
    const int mimetype = zip.Find(QStringLiteral("mimetype"));
    if (mimetype >= 0 && zip.Entries()[mimetype].Size < 256) {
        const QByteArray type = zip.Read(mimetype).trimmed();
        if (type != "application/epub+zip")
            throw TDError(QStringLiteral("Это не книга EPUB: её тип «%1».").arg(QString::fromUtf8(type)));
    }
    // Resources that a book protected against copying keeps encrypted (fonts may be obfuscated too).
    QSet<QString> encrypted;
    const QString encryption = QStringLiteral("META-INF/encryption.xml");
    if (zip.Find(encryption) >= 0) {
        const QByteArray bytes = zip.Read(encryption);
        CheckStructurePart(bytes, encryption);
        QXmlStreamReader reader(bytes);
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("CipherReference"))
                encrypted.insert(
                    Resolve(QString(), reader.attributes().value(QLatin1String("URI")).toString()).first);
        }
    }
    const QString container = QStringLiteral("META-INF/container.xml");
    if (zip.Find(container) < 0)
        throw TDError(QStringLiteral("В ней нет части «%1»: это не книга EPUB.").arg(container));
    QString opf;
    {
        const QByteArray bytes = zip.Read(container);
        CheckStructurePart(bytes, container);
        QXmlStreamReader reader(bytes);
        // Only the first rootfile counts; the loop stops once a path is found.
        while (!reader.atEnd() && opf.isEmpty()) {
            reader.readNext();
            if (reader.isStartElement() && reader.name() == QLatin1String("rootfile"))
                opf = Resolve(QString(), reader.attributes().value(QLatin1String("full-path")).toString())
                          .first;
        }
    }
    if (opf.isEmpty() || zip.Find(opf) < 0)
        throw TDError(
            QStringLiteral("В ней нет описания книги (файла .opf), указанного в «%1».").arg(container));

    // The manifest and the spine of the package document.
    QHash<QString, Item> items;
    QStringList spine;
    QString ncxId;
    {
        const QByteArray bytes = zip.Read(opf);
        CheckStructurePart(bytes, opf);
        QXmlStreamReader reader(bytes);
        // Manifest items are keyed by id, with hrefs resolved against the OPF's folder, and a
        // repeated id keeps the last one. The spine keeps itemref order, and its toc attribute
        // gives the NCX item's id.
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            const QXmlStreamAttributes a = reader.attributes();
            if (reader.name() == QLatin1String("item")) {
                items.insert(a.value(QLatin1String("id")).toString(),
                             {Resolve(FolderOf(opf), a.value(QLatin1String("href")).toString()).first,
                              a.value(QLatin1String("media-type")).toString(),
                              a.value(QLatin1String("properties")).toString()});
            } else if (reader.name() == QLatin1String("itemref")) {
                spine.append(a.value(QLatin1String("idref")).toString());
            } else if (reader.name() == QLatin1String("spine")) {
                ncxId = a.value(QLatin1String("toc")).toString();
            }
        }
    }
    QString nav;
    QString ncx = items.value(ncxId).Href;
    // The navigation document is the item whose properties include "nav"; with several, the last
    // one met in hash order wins. The NCX comes from the spine's toc id, or else from any item
    // with the NCX media type.
    for (const Item& item : std::as_const(items)) {
        if (item.Properties.split(QLatin1Char(' ')).contains(QLatin1String("nav")))
            nav = item.Href;
        if (ncx.isEmpty() && item.MediaType == QLatin1String("application/x-dtbncx+xml"))
            ncx = item.Href;
    }
    int chapters = 0;
    QSet<QString> read;
    // Chapters are read in spine order, skipping unknown ids, the navigation document, repeats and
    // non-XHTML items; each becomes a part.
    for (const QString& id : spine) {
        const Item item = items.value(id);
        if (item.Href.isEmpty() || item.Href == nav || read.contains(item.Href) ||
            item.MediaType != QLatin1String("application/xhtml+xml"))
            continue;
        read.insert(item.Href);
        auto part = ReadXml(zip, item.Href, encrypted, TDXmlPart::Doctype::External);
        XhtmlHandler handler(doc, doc.AddPart(part), item.Href, false);
        ScanXml(part->Source(), handler, true);
        handler.Finish();
        ++chapters;
    }
    if (chapters == 0)
        throw TDError(QStringLiteral("В её оглавлении чтения (spine) нет ни одного документа XHTML."));
    // Navigation labels are added after all chapters, first from the nav document, then from the
    // NCX, so both can add labels. A missing NCX is skipped, while a missing nav document throws
    // through ReadXml.
    if (!nav.isEmpty()) {
        auto part = ReadXml(zip, nav, encrypted, TDXmlPart::Doctype::External);
        XhtmlHandler handler(doc, doc.AddPart(part), nav, true);
        ScanXml(part->Source(), handler, true);
    }
    if (!ncx.isEmpty() && zip.Find(ncx) >= 0) {
        auto part = ReadXml(zip, ncx, encrypted, TDXmlPart::Doctype::External);
        NcxHandler handler(doc, doc.AddPart(part), ncx);
        ScanXml(part->Source(), handler, true);
    }
}
