// The reader of ODF text documents (.odt).

#include "core/error.h"
#include "documents/packagedocument.h"
#include "documents/packagereaders.h"
#include "packages/xmlpart.h"
#include "packages/xmlscanner.h"
#include "packages/zippackage.h"

namespace {

const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kSvg = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0");

// The text a reader sees in content.xml (the body) or styles.xml (headers and footers).
class OdtHandler : public TDXmlHandler {
public:
    OdtHandler(TDPackageDocument& doc, int part, bool styles) : fDoc(doc), fPart(part), fStyles(styles) {}

    void StartElement(const TDXmlTag& tag) override {
        const QString& ns = tag.Namespace();
        const QStringView name = tag.LocalName();
        // Text stands in paragraphs and the spans, links and fields inside them; white space between
        // the parts of a note or a frame is no text.
        fHoldsText.append(ns == kText && name != u"note" && name != u"note-body");
        if (fSkip > 0) {
            ++fSkip;
            return;
        }
        if (fActive == 0) {
            // The body of content.xml; the headers and footers of the master pages in styles.xml.
            if ((!fStyles && ns == kOffice && name == u"body") ||
                (fStyles && ns == kStyle && (name.startsWith(u"header") || name.startsWith(u"footer"))))
                fActive = 1;
            return;
        }
        ++fActive;
        if ((ns == kText && (name == u"tracked-changes" || name == u"note-citation")) ||
            (ns == kOffice && (name == u"annotation" || name == u"annotation-end")) ||
            (ns == kSvg && (name == u"title" || name == u"desc"))) {
            fSkip = 1;
            return;
        }
        if (ns != kText)
            return;
        if (name == u"p" || name == u"h") {
            fDoc.BeginParagraph(fPart);
            fParagraphDepth.append(fActive);
            return;
        }
        if (!fDoc.InParagraph())
            return;
        if (name == u"s") {
            bool ok = false;
            const int count = tag.Attribute(kText, u"c").toInt(&ok);
            for (int i = 0; i < (ok ? qBound(1, count, 10000) : 1); ++i)
                fDoc.Append(QLatin1Char(' '), tag.Position(), 0, false);
        } else if (name == u"tab") {
            fDoc.Append(QLatin1Char('\t'), tag.Position(), 0, false);
        } else if (name == u"line-break") {
            fDoc.Append(QLatin1Char(' '), tag.Position(), 0, false);
        }
    }

    void EndElement(const QString&, QStringView) override {
        fHoldsText.removeLast();
        if (fSkip > 0) {
            --fSkip;
            return;
        }
        if (fActive == 0)
            return;
        if (!fParagraphDepth.isEmpty() && fParagraphDepth.last() == fActive) {
            fParagraphDepth.removeLast();
            fDoc.EndParagraph();
        }
        --fActive;
    }

    void Character(QChar c, qsizetype pos, qsizetype length, bool inCData) override {
        if (fSkip > 0 || fParagraphDepth.isEmpty() || fHoldsText.isEmpty() || !fHoldsText.last())
            return;
        // White space in a paragraph reads as a space.
        const bool space = c == u'\n' || c == u'\t' || c == u'\r';
        fDoc.Append(space ? QChar(u' ') : c, pos, length, inCData);
    }

private:
    TDPackageDocument& fDoc;
    int fPart;
    bool fStyles;
    int fActive = 0; // depth inside the element whose paragraphs are read
    int fSkip = 0;   // depth inside an element whose content is no text
    QList<int> fParagraphDepth;
    QList<bool> fHoldsText; // per open element: its own characters are text
};

void ReadPart(TDZipPackage& zip, TDPackageDocument& doc, const QString& name, bool styles) {
    auto part = std::make_shared<TDXmlPart>(name, zip.Read(name));
    part->CheckWellFormed();
    const int index = doc.AddPart(part);
    OdtHandler handler(doc, index, styles);
    ScanXml(part->Source(), handler);
    while (doc.InParagraph())
        doc.EndParagraph();
}

} // namespace

void ReadOdtText(TDZipPackage& zip, TDPackageDocument& doc) {
    const int mimetype = zip.Find(QStringLiteral("mimetype"));
    if (mimetype >= 0 && zip.Entries()[mimetype].Size < 256) {
        const QByteArray type = zip.Read(mimetype).trimmed();
        if (!type.startsWith("application/vnd.oasis.opendocument.text"))
            throw TDError(
                QStringLiteral("Это не текстовый документ ODF: его тип «%1».").arg(QString::fromUtf8(type)));
    }
    const QString manifest = QStringLiteral("META-INF/manifest.xml");
    if (zip.Find(manifest) >= 0) {
        const QByteArray bytes = zip.Read(manifest);
        CheckStructurePart(bytes, manifest);
        // An encrypted part is listed with its encryption data.
        if (bytes.contains("encryption-data"))
            throw TDError(QStringLiteral("Документ зашифрован (защищён паролем): такие документы не "
                                         "открываются. Снимите пароль и сохраните документ заново."));
    }
    if (zip.Find(QStringLiteral("content.xml")) < 0)
        throw TDError(QStringLiteral("В нём нет части «content.xml»: это не документ ODF (.odt)."));
    ReadPart(zip, doc, QStringLiteral("content.xml"), false);
    if (zip.Find(QStringLiteral("styles.xml")) >= 0)
        ReadPart(zip, doc, QStringLiteral("styles.xml"), true);
}
