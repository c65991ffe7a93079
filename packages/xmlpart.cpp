/*
 * Loads an XML package part from its bytes, works out UTF-8 or UTF-16 from a byte-order mark or
 * the first '<', and refuses the part unless its text decodes and encodes back to exactly the same
 * bytes and any declared encoding agrees. CheckWellFormed then parses that text, refusing document
 * type declarations that declare anything and entity references it does not know. Changes are held
 * as patches keyed by their position in the decoded text, in UTF-16 units. ToBytes splices the
 * patches in, so untouched parts of the file stay byte for byte as loaded.
 */
#include "packages/xmlpart.h"

#include "core/error.h"
#include "packages/xmlentities.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QXmlStreamReader>

namespace {

// The encoding an XML declaration at the start of text names, in lower case; empty without one.
QString DeclaredEncoding(QStringView text) {
    // The declaration must open the text; leading whitespace or anything else before "<?xml" means
    // no declared encoding.
    if (!text.startsWith(u"<?xml"))
        return QString();
    const qsizetype end = text.indexOf(u"?>");
    if (end < 0)
        return QString();
    // Only the text before the first "?>" is searched, so an "encoding=" further into the document
    // is never taken for the declaration's.
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = encoding.match(text.left(end));
    return m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
}

} // namespace

TDXmlPart::TDXmlPart(const QString& name, const QByteArray& bytes) : fName(name), fBytes(bytes) {
    // Past the end, this gives 0x100, which no byte can equal, so a part shorter than two bytes
    // matches none of the tests below.
    const auto at = [&bytes](qsizetype i) {
        return i < bytes.size() ? uchar(bytes[i]) : 0x100;
    };
    QStringConverter::Encoding decoding = QStringConverter::Utf8;
    if (at(0) == 0xFF && at(1) == 0xFE) {
        fEncoding = feUTF16LE;
    } else if (at(0) == 0xFE && at(1) == 0xFF) {
        fEncoding = feUTF16BE;
    } else if (at(0) == '<' && at(1) == 0) {
        fEncoding = feUTF16LE;
    } else if (at(0) == 0 && at(1) == '<') {
        fEncoding = feUTF16BE;
    }
    if (fEncoding == feUTF16LE)
        decoding = QStringConverter::Utf16LE;
    else if (fEncoding == feUTF16BE)
        decoding = QStringConverter::Utf16BE;
    const bool utf8 = fEncoding == feUTF8;
    const QString notText = QStringLiteral("Часть «%1» не является текстом в кодировке %2.")
                                .arg(name, utf8 ? QStringLiteral("UTF-8") : QStringLiteral("UTF-16"));
    // UTF-16 text is whole two-byte units, so an odd count such as 5 bytes cannot be it.
    if (!utf8 && bytes.size() % 2 != 0)
        throw TDError(notText);
    // A byte-order mark stays in the text, so that the text encodes back to exactly these bytes.
    QStringDecoder decoder(decoding, QStringConverter::Flag::ConvertInitialBom);
    fSource = decoder.decode(bytes);
    // A byte-order mark kept in the text is skipped here, so the check still finds "<?xml" at the
    // start.
    const QString declared = DeclaredEncoding(QStringView(fSource).sliced(fSource.startsWith(QChar(0xFEFF))));
    // For UTF-16 the prefix test accepts "utf-16", "utf-16le" and "utf-16be" alike.
    const bool declaredOk =
        declared.isEmpty() || (utf8 ? declared == QLatin1String("utf-8") || declared == QLatin1String("utf8")
                                    : declared.startsWith(QLatin1String("utf-16")));
    if (!declaredOk)
        throw TDError(QStringLiteral("Часть «%1» записана в кодировке «%2»: читаются части в UTF-8 и UTF-16.")
                          .arg(name, declared));
    // Decoding errors are reported after the declaration check, so a part declaring another
    // encoding gets the message naming that encoding.
    if (decoder.hasError())
        throw TDError(notText);
    // Only text that encodes back to the same bytes can be patched without touching the rest.
    QStringEncoder encoder(decoding, QStringConverter::Flag::ConvertInitialBom);
    // ToBytes maps text positions back onto these bytes, which holds only if the two correspond
    // exactly.
    if (QByteArray(encoder.encode(fSource)) != bytes || encoder.hasError())
        throw TDError(notText);
}

void TDXmlPart::CheckWellFormed(Doctype doctype) const {
    QXmlStreamReader reader(fSource);
    bool hasDoctype = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // Only a bare DOCTYPE with no internal subset, entities or notations is accepted, and only
        // when the caller allows one.
        if (reader.tokenType() == QXmlStreamReader::DTD) {
            // An internal subset could declare entities (even ones that expand without end); an
            // external one is never fetched.
            if (doctype == Doctype::Refused || reader.text().contains(u'[') ||
                !reader.entityDeclarations().isEmpty() || !reader.notationDeclarations().isEmpty())
                throw TDError(
                    QStringLiteral("Часть «%1»: объявление типа документа (DOCTYPE) не поддерживается.")
                        .arg(fName));
            hasDoctype = true;
        }
        // A reported entity reference passes only after an accepted DOCTYPE and only if it names
        // an HTML entity.
        if (reader.tokenType() == QXmlStreamReader::EntityReference &&
            !(hasDoctype && HtmlEntity(reader.name()) != 0))
            throw TDError(QStringLiteral("Часть «%1»: неизвестная сущность «&%2;» (строка %3).")
                              .arg(fName, reader.name().toString())
                              .arg(reader.lineNumber()));
    }
    if (reader.hasError())
        throw TDError(QStringLiteral("Часть «%1»: XML повреждён: %2 (строка %3, столбец %4).")
                          .arg(fName, ParserErrorText(reader.errorString()))
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber()));
}

// Prefixes are tried in table order and the first match wins. An empty message matches none and
// gives the generic meaning alone; otherwise the parser's own text follows in parentheses.
QString TDXmlPart::ParserErrorText(const QString& parserMessage) {
    struct Meaning {
        const char* Start;   // how the parser's message starts
        const char* Russian; // what it means
    };
    static const Meaning meanings[] = {
        {"Premature end of document", "текст обрывается, не закрыв элементы"},
        {"Opening and ending tag mismatch", "закрывающий тег не совпадает с открывающим"},
        {"Extra content at end of document", "после корневого элемента есть ещё текст"},
        {"Start tag expected", "нет корневого элемента"},
        {"Encountered incorrectly encoded content", "текст записан не в той кодировке"},
        {"Invalid XML character", "недопустимый в XML символ"},
        {"Invalid entity value", "недопустимая ссылка на символ"},
        {"Attribute redefined", "атрибут повторяется"},
        {"Unexpected", "неожиданный знак разметки"},
        {"Expected", "неожиданный знак разметки"},
    };
    QString meaning = QStringLiteral("разметка нарушена");
    for (const Meaning& m : meanings) {
        if (parserMessage.startsWith(QLatin1String(m.Start))) {
            meaning = QString::fromUtf8(m.Russian);
            break;
        }
    }
    return parserMessage.isEmpty() ? meaning : QStringLiteral("%1 (%2)").arg(meaning, parserMessage);
}

void TDXmlPart::SetPatch(qsizetype pos, qsizetype length, const QString& text) {
    // A second patch at the same position replaces the first.
    fPatches[pos] = {length, text};
}

void TDXmlPart::RemovePatch(qsizetype pos) {
    fPatches.erase(pos);
}

QByteArray TDXmlPart::ToBytes() const {
    // With no patches, the loaded bytes come back unchanged.
    if (fPatches.empty())
        return fBytes;
    if (fEncoding != feUTF8) {
        // Two bytes a unit: the text with the changes, encoded as it was.
        QString text;
        text.reserve(fSource.size() + qsizetype(fPatches.size()) * 8);
        qsizetype at = 0;
        // Each patch replaces Length units from pos, and the text between patches is copied from
        // the source. For example, "<a>x</a>" with a patch at 3 of length 1 and text "yz" becomes
        // "<a>yz</a>".
        for (const auto& [pos, patch] : fPatches) {
            text.append(QStringView(fSource).sliced(at, pos - at));
            text.append(patch.Text);
            at = pos + patch.Length;
        }
        text.append(QStringView(fSource).sliced(at));
        QStringEncoder encoder(fEncoding == feUTF16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::ConvertInitialBom);
        return encoder.encode(text);
    }
    // Untouched stretches are copied from the loaded bytes: walk the text and the bytes side by side.
    QByteArray out;
    out.reserve(fBytes.size() + qsizetype(fPatches.size()) * 8);
    qsizetype textPos = 0; // in fSource
    qsizetype bytePos = 0; // in fBytes, where textPos begins
    // The lambda moves textPos up to `to`, counting the UTF-16 units of each UTF-8 sequence from
    // its lead byte, and returns the bytes passed over. For example, C3 A9 is one unit and
    // advances bytePos by 2.
    auto advance = [&](qsizetype to) {
        const qsizetype from = bytePos;
        while (textPos < to) {
            const uchar b = uchar(fBytes[bytePos]);
            // A four-byte sequence is two UTF-16 units.
            const int bytes = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            textPos += bytes == 4 ? 2 : 1;
            bytePos += bytes;
        }
        return QByteArrayView(fBytes).sliced(from, bytePos - from);
    };
    for (const auto& [pos, patch] : fPatches) {
        out.append(advance(pos));
        out += patch.Text.toUtf8();
        // The replaced stretch is walked over only to keep bytePos in step; its old bytes are
        // dropped.
        advance(pos + patch.Length);
    }
    // Everything after the last patch is copied as loaded.
    out.append(QByteArrayView(fBytes).sliced(bytePos));
    return out;
}
