#include "documents/documentsaving.h"

#include "core/error.h"
#include "core/filetypes.h"
#include "core/textfile.h"
#include "documents/document.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>

const char* const kDeclarationWin1251 = R"(<?xml version="1.0" encoding="windows-1251"?>)";
const char* const kDeclarationWin1251Standalone =
    R"(<?xml version="1.0" encoding="windows-1251" standalone="yes"?>)";
const char* const kDeclarationUtf8 = R"(<?xml version="1.0" encoding="utf-8"?>)";
const char* const kDeclarationUtf8Standalone = R"(<?xml version="1.0" encoding="utf-8" standalone="yes"?>)";

namespace {

TDSavePlan Plan(TDSaveWrite write) {
    TDSavePlan plan;
    plan.Write = write;
    return plan;
}

TDSavePlan PlanWithDeclaration(TDSaveWrite write, const char* declaration) {
    TDSavePlan plan = Plan(write);
    plan.NewDeclaration = true;
    plan.Declaration = QString::fromLatin1(declaration);
    return plan;
}

TDSavePlan SameEncodingPlan(TDFileEncoding encoding) {
    return Plan(encoding == feUTF8 ? swUtf8 : swOwnEncoding);
}

// The length of the XML declaration at the start of line (after blanks), with the blanks; 0 when the
// line does not start with one.
qsizetype DeclarationLength(const QString& line) {
    qsizetype start = 0;
    while (start < line.size() &&
           (line[start] == u' ' || line[start] == u'\t' || line[start] == QChar(0xFEFF)))
        ++start;
    if (!QStringView(line).sliced(start).startsWith(QLatin1String("<?xml")))
        return 0;
    const qsizetype end = line.indexOf(QLatin1String("?>"), start);
    return end < 0 ? 0 : end + 2;
}

QString CharName(const QString& line, qsizetype i) {
    char32_t cp = line[i].unicode();
    QString text(line[i]);
    if (line[i].isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
        cp = QChar::surrogateToUcs4(line[i], line[i + 1]);
        text += line[i + 1];
    }
    return QStringLiteral("«%1» (U+%2)")
        .arg(text, QString::number(uint(cp), 16).toUpper().rightJustified(4, u'0'));
}

// A line in windows-1251 where every character that windows-1251 lacks is a numeric character reference.
QByteArray Windows1251WithReferences(const QString& line) {
    QByteArray out;
    out.reserve(line.size() + 16);
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
            continue;
        }
        char32_t cp = c.unicode();
        qsizetype len = 1;
        if (c.isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, line[i + 1]);
            len = 2;
        }
        qsizetype bad = -1;
        const QByteArray b = EncodeWindows1251(line.mid(i, len), &bad);
        if (bad >= 0)
            out.append("&#" + QByteArray::number(uint(cp)) + ';');
        else
            out.append(b);
        i += len - 1;
    }
    return out;
}

QString UnencodableText(qsizetype line, const QString& text, qsizetype pos) {
    return QStringLiteral("Текст нельзя сохранить в кодировке windows-1251: в строке %1 есть "
                          "символ %2, которого в этой кодировке нет. Файл не записан; "
                          "сохраните его в UTF-8.")
        .arg(line + 1)
        .arg(CharName(text, pos));
}

// What a save writes, worked out before anything is written: the lines and how they are encoded, or
// for an RTF document its whole source.
struct TDPreparedSave {
    bool Whole = false; // an RTF source or a package, written as it stands
    QByteArray WholeBytes;
    QStringList Lines; // the document's lines (views shared with it), the declaration changed
    TDFileEncoding Encoding = feUTF8;
    bool Markup = false;
};

// The encoder of the lines: fills a buffer that it hands to write whenever it is nearly full, so the
// encoded file is never held whole. A line is encoded in pieces of at most kPiece characters, cut
// between the two halves of no surrogate pair, so the bytes are those of the line encoded at once.
class TDLineEncoder {
public:
    TDLineEncoder(TDFileEncoding encoding, const TDByteWriter& write)
        : fEncoding(encoding), fWrite(write),
          fUtf16(encoding == feUTF16BE ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE) {
        fBuffer.resize(kBufferSize);
    }

    void Append(QByteArrayView bytes) {
        if (bytes.isEmpty()) // an empty view may have no data at all, which memcpy must not be given
            return;
        if (fUsed + bytes.size() > fBuffer.size())
            Flush();
        if (bytes.size() > fBuffer.size()) {
            fWrite(bytes);
            return;
        }
        std::memcpy(fBuffer.data() + fUsed, bytes.data(), size_t(bytes.size()));
        fUsed += bytes.size();
    }

    // One line and its CR LF.
    void AppendLine(const QString& line) {
        const QStringView text(line);
        for (qsizetype at = 0; at < text.size();) {
            qsizetype n = qMin(kPiece, text.size() - at);
            if (at + n < text.size() && text[at + n - 1].isHighSurrogate() && text[at + n].isLowSurrogate())
                --n;
            AppendPiece(text.sliced(at, n));
            at += n;
        }
        if (fEncoding == feUTF16LE || fEncoding == feUTF16BE)
            AppendPiece(u"\r\n");
        else
            Append("\r\n");
    }

    void Flush() {
        if (fUsed > 0)
            fWrite(QByteArrayView(fBuffer.constData(), fUsed));
        fUsed = 0;
    }

private:
    static constexpr qsizetype kPiece = 32 * 1024;            // characters
    static constexpr qsizetype kBufferSize = 4 * kPiece + 16; // room for a piece in any encoding

    void AppendPiece(QStringView piece) {
        if (fUsed + 3 * piece.size() + 4 > fBuffer.size())
            Flush();
        char* out = fBuffer.data() + fUsed;
        switch (fEncoding) {
        case feUTF8:
            out = AppendUtf8(out, piece);
            break;
        case feUTF16LE:
        case feUTF16BE:
            out = fUtf16.appendToBuffer(out, piece);
            break;
        case feWin1251:
        case feNone: {
            qsizetype bad = -1;
            char* end = EncodeWindows1251To(piece, out, &bad);
            if (bad >= 0) {
                // Checked before the save began for plain text; markup writes references.
                const QByteArray referenced = Windows1251WithReferences(piece.toString());
                fUsed = out - fBuffer.data();
                Append(referenced);
                return;
            }
            out = end;
            break;
        }
        }
        fUsed = out - fBuffer.data();
    }

    // Text without surrogates (nearly every Russian text) is encoded here, a character at a time in a
    // plain loop; a piece that holds a surrogate, paired or not, goes to the Qt encoder whole.
    char* AppendUtf8(char* out, QStringView piece) {
        char* const start = out;
        for (const QChar qc : piece) {
            const char16_t c = qc.unicode();
            if (c < 0x80) {
                *out++ = char(c);
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isSurrogate(c)) {
                return fUtf8.appendToBuffer(start, piece);
            } else {
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        return out;
    }

    TDFileEncoding fEncoding;
    const TDByteWriter& fWrite;
    QStringEncoder fUtf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QStringEncoder fUtf16;
    QByteArray fBuffer;
    qsizetype fUsed = 0;
};

void WritePrepared(const TDPreparedSave& save, const TDByteWriter& write) {
    if (save.Whole) {
        write(save.WholeBytes);
        return;
    }
    TDLineEncoder encoder(save.Encoding, write);
    if (save.Encoding == feUTF8)
        encoder.Append("\xEF\xBB\xBF");
    else if (save.Encoding == feUTF16LE)
        encoder.Append("\xFF\xFE");
    else if (save.Encoding == feUTF16BE)
        encoder.Append("\xFE\xFF");
    for (const QString& line : save.Lines)
        encoder.AppendLine(line);
    encoder.Flush();
}

TDSavePlan NewStyleTable(TDFileEncoding document, TDFileEncoding save, int typeIndex) {
    if (document == save)
        return SameEncodingPlan(document);
    if (document == feUTF8 && save == feWin1251) {
        switch (typeIndex) {
        case 1:
            return PlanWithDeclaration(swWindows1251, kDeclarationWin1251);
        case 2:
            return PlanWithDeclaration(swWindows1251, "");
        case 3:
            return PlanWithDeclaration(swWindows1251, kDeclarationWin1251Standalone);
        default:
            // txt, rtf, all files: no declaration to change.
            return Plan(swWindows1251);
        }
    }
    return Plan(swNothing);
}

TDSavePlan ClassicTable(TDFileEncoding document, TDFileEncoding save, int filterIndex) {
    if (document == save)
        return SameEncodingPlan(document);
    if (document == feUTF8 && save == feWin1251 && filterIndex == 1)
        return PlanWithDeclaration(swWindows1251, kDeclarationWin1251);
    if (document == feUTF8 && save == feWin1251 && filterIndex == 3)
        return PlanWithDeclaration(swWindows1251, kDeclarationWin1251Standalone);
    if (document == feWin1251 && save == feUTF8 && filterIndex == 1)
        return PlanWithDeclaration(swUtf8, kDeclarationUtf8);
    if (document == feWin1251 && save == feUTF8 && filterIndex == 3)
        return PlanWithDeclaration(swUtf8, kDeclarationUtf8Standalone);
    return Plan(swNothing);
}

QString EncodingName(TDFileEncoding encoding) {
    return encoding == feNone ? QStringLiteral("не определена") : EncodingLabel(encoding);
}

} // namespace

TDSavePlan NewStyleSavePlan(TDFileEncoding document, TDFileEncoding save, int typeIndex) {
    TDSavePlan plan = NewStyleTable(document, save, typeIndex);
    plan.DocumentEncoding = document;
    plan.SaveEncoding = save;
    return plan;
}

TDSavePlan ClassicSavePlan(TDFileEncoding document, TDFileEncoding save, int filterIndex) {
    TDSavePlan plan = ClassicTable(document, save, filterIndex);
    plan.DocumentEncoding = document;
    plan.SaveEncoding = save;
    return plan;
}

namespace {

// An HTML page saved in another encoding names it where it named the old one: in the head, the charset of
// every <meta charset="…"> and <meta http-equiv="Content-Type" content="text/html; charset=…">.
void RewriteMetaCharset(QStringList& lines, const QString& charset) {
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression value(QStringLiteral("(\\bcharset\\s*=\\s*[\"']?)([-\\w.:]+)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression body(QStringLiteral("<body\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (QString& line : lines) {
        const qsizetype bodyAt = line.indexOf(body);
        const qsizetype end = bodyAt < 0 ? line.size() : bodyAt;
        qsizetype from = 0;
        QRegularExpressionMatch m;
        while ((from = line.indexOf(meta, from, &m)) >= 0 && from < end) {
            QString tag = m.captured();
            tag.replace(value, QStringLiteral("\\1") + charset);
            line.replace(from, m.capturedLength(), tag);
            from += tag.size();
        }
        if (bodyAt >= 0)
            break;
    }
}

// Refuses a save in windows-1251 whose bytes would be read back in another encoding, or not at all:
// the same bytes can be both windows-1251 and UTF-8, and a new «ё» (B8) can complete a UTF-8 pair
// («Пё» is CF B8). Saves in UTF-8 and UTF-16 begin with a byte-order mark, which decides.
void RefuseOtherReading(const TDDocument& document, const TDPreparedSave& save) {
    QByteArray bytes;
    WritePrepared(save, [&bytes](QByteArrayView piece) { bytes.append(piece); });
    if (TDDocument::ReadsBackIn(bytes, document.FileTypeOpened(), feWin1251))
        return;
    throw TDError(QStringLiteral("Документ «%1» нельзя записать с новыми буквами в кодировке windows-1251: "
                                 "одни и те же байты бывают текстом и в windows-1251, и в UTF-8, и с новыми "
                                 "буквами файл при следующем открытии читался бы в UTF-8, с другими буквами, "
                                 "или не открылся бы вовсе. Файл не записан. Сохраните исходный файл в UTF-8 "
                                 "и откройте его снова.")
                      .arg(QDir::toNativeSeparators(document.FileName())));
}

// Works out what a save writes and refuses, before anything is written, a save that cannot be made.
TDPreparedSave PrepareSave(TDDocument& document, const TDSavePlan& plan) {
    TDPreparedSave save;
    if (document.PackageKind() != TDPackageKind::None) {
        // A package keeps its own form and encodings: only the letters differ.
        save.Whole = true;
        save.WholeBytes = document.PackageBytes();
        return save;
    }
    if (document.FileTypeOpened() == ftRTF && document.RtfDocument()) {
        // The line list follows the dashes, so that what is shown is what was written.
        if (document.RtfDocument()->ApplyDashRule() > 0)
            document.CommonFile().SetLines(document.RtfDocument()->Lines(), document.CommonFile().Encoding());
        save.Whole = true;
        save.WholeBytes = document.RtfDocument()->ToBytes();
        return save;
    }
    if (plan.Write == swNothing)
        throw TDError(
            QStringLiteral("Перевод документа из кодировки «%1» в кодировку «%2» для этого типа файла "
                           "не предусмотрен. Файл не записан.")
                .arg(EncodingName(plan.DocumentEncoding), EncodingName(plan.SaveEncoding)));
    const TDCommonFile& list = document.CommonFile();
    save.Encoding = plan.Write == swUtf8 ? feUTF8 : plan.Write == swWindows1251 ? feWin1251 : list.Encoding();
    const TDFileType type = document.FileTypeOpened();
    save.Markup = type == ftFB2 || type == ftXML || type == ftHtml;
    save.Lines = list.Lines();
    if (plan.NewDeclaration) {
        // The declaration is changed in what is written; the document keeps its own, so a later save
        // starts from the document as it was loaded.
        const qsizetype old = save.Lines.isEmpty() ? 0 : DeclarationLength(save.Lines.first());
        if (old > 0)
            save.Lines.first() = plan.Declaration + save.Lines.first().mid(old);
        else if (!plan.Declaration.isEmpty())
            save.Lines.prepend(plan.Declaration);
    }
    if (type == ftHtml && save.Encoding != list.Encoding())
        RewriteMetaCharset(save.Lines, save.Encoding == feUTF8 ? QStringLiteral("utf-8")
                                                               : QStringLiteral("windows-1251"));
    if (save.Encoding == feWin1251 && !save.Markup) {
        // Plain text has no way to write what windows-1251 lacks: refused before a byte is written.
        QByteArray scratch;
        for (qsizetype n = 0; n < save.Lines.size(); ++n) {
            const QString& line = save.Lines[n];
            if (scratch.size() < line.size())
                scratch.resize(line.size());
            qsizetype bad = -1;
            EncodeWindows1251To(line, scratch.data(), &bad);
            if (bad >= 0)
                throw TDError(UnencodableText(n, line, bad));
        }
    }
    if (save.Encoding == feWin1251)
        RefuseOtherReading(document, save);
    return save;
}

// Writes a file whole or not at all: produce hands the content to the writer it is given, piece by
// piece. See WriteWholeFile.
void WriteFileThrough(const QString& fileName, const std::function<void(const TDByteWriter&)>& produce) {
    const QString shown = QDir::toNativeSeparators(fileName);
    const QString message = QStringLiteral("Не удаётся записать файл «%1»: %2");
    const QFileInfo info(fileName);
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // A device or a pipe (/dev/stdout) is written in place: renaming a temporary file onto it
        // would replace the device node with a plain file.
        QFile device(fileName);
        errno = 0;
        if (!device.open(QIODevice::WriteOnly))
            throw TDError(message.arg(shown, FileErrorText(device, errno)));
        produce([&](QByteArrayView bytes) {
            errno = 0;
            if (device.write(bytes.data(), bytes.size()) != bytes.size())
                throw TDError(message.arg(shown, FileErrorText(device, errno)));
        });
        errno = 0;
        if (!device.flush())
            throw TDError(message.arg(shown, FileErrorText(device, errno)));
        return;
    }
    QSaveFile file(fileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        throw TDError(message.arg(shown, FileErrorText(file, errno)));
    try {
        produce([&](QByteArrayView bytes) {
            errno = 0;
            if (file.write(bytes.data(), bytes.size()) != bytes.size())
                throw TDError(message.arg(shown, FileErrorText(file, errno)));
        });
        errno = 0;
        if (!file.flush())
            throw TDError(message.arg(shown, FileErrorText(file, errno)));
    } catch (...) {
        // The temporary file goes; whatever stood under the name stays as it was.
        file.cancelWriting();
        throw;
    }
    errno = 0;
    if (!file.commit())
        throw TDError(message.arg(shown, FileErrorText(file, errno)));
}

} // namespace

void WriteDocumentBytes(TDDocument& document, const TDSavePlan& plan, const TDByteWriter& write) {
    WritePrepared(PrepareSave(document, plan), write);
}

QByteArray DocumentBytes(TDDocument& document, const TDSavePlan& plan) {
    const TDPreparedSave save = PrepareSave(document, plan);
    if (save.Whole)
        return save.WholeBytes;
    QByteArray out;
    qsizetype size = 0;
    for (const QString& line : save.Lines)
        size += line.size() + 2;
    out.reserve(save.Encoding == feWin1251 ? size : 2 * size + 3);
    WritePrepared(save, [&out](QByteArrayView bytes) { out.append(bytes); });
    return out;
}

void WriteWholeFile(const QString& fileName, const QByteArray& bytes) {
    WriteFileThrough(fileName, [&bytes](const TDByteWriter& write) { write(bytes); });
}

void SaveDocument(TDDocument& document, const QString& fileName, const TDSavePlan& plan) {
    // Everything that can refuse the save does so before the file is touched.
    const TDPreparedSave save = PrepareSave(document, plan);
    WriteFileThrough(fileName, [&save](const TDByteWriter& write) { WritePrepared(save, write); });
}
