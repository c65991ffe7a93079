#include "documents/document.h"

#include "core/error.h"
#include "core/filetypes.h"
#include "core/textfile.h"
#include "documents/encodingdetection.h"
#include "documents/hugepages.h"
#include "packages/zippackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>

namespace {

// Throws when a file of size bytes is more than the program opens.
void RefuseTooLarge(qsizetype size, const QString& shown) {
    if (size > TDDocument::kMaxFileSize)
        throw TDError(QStringLiteral("Файл «%1» слишком велик (%2 МБ): открываются файлы не больше %3 МБ.")
                          .arg(shown)
                          .arg(size >> 20)
                          .arg(TDDocument::kMaxFileSize >> 20));
}

QString Shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// The encoding that an XML declaration at the start of the first line names, in lower case; empty
// when the first line has no declaration or the declaration names none.
QString DeclaredEncoding(const QByteArray& bytes) {
    const qsizetype skip = ByteOrderMarkOf(bytes) == bomUtf8 ? 3 : 0;
    // A declaration is short; a first line of megabytes is not searched to its end.
    QByteArray head = bytes.mid(skip, 1024);
    const qsizetype eol = head.indexOf('\n');
    head.truncate(eol < 0 ? head.size() : eol);
    const qsizetype cr = head.indexOf('\r');
    head.truncate(cr < 0 ? head.size() : cr);
    const qsizetype end = head.indexOf("?>");
    if (!head.trimmed().startsWith("<?xml") || end < 0)
        return QString();
    static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = encoding.match(QString::fromLatin1(head.left(end)));
    return m.hasMatch() ? m.captured(1).trimmed().toLower() : QString();
}

// The language an FB2 book (its first <lang>, the one of the title) or an HTML page (the lang of its
// <html>) declares when it is not Russian; empty when it is Russian or none is declared.
QString ForeignLanguageOf(const QString& text, TDFileType type) {
    static const QRegularExpression fb2(QStringLiteral("<lang>\\s*([^<\\s]*)\\s*</lang>"));
    static const QRegularExpression html(QStringLiteral("<html\\b[^>]*?\\blang\\s*=\\s*[\"']?([-\\w]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch m;
    if (type == ftFB2)
        m = fb2.match(text);
    else if (type == ftHtml)
        m = html.match(text);
    if (!m.hasMatch())
        return QString();
    const QString language = m.captured(1);
    if (language.isEmpty() || language.startsWith(QLatin1String("ru"), Qt::CaseInsensitive))
        return QString();
    return language;
}

// The note that a document in another language gets: it is worked on all the same.
QString ForeignLanguageNote(const QString& shown, const QString& language) {
    return QStringLiteral("В документе «%1» указан язык «%2», а не русский. Текст обработан как русский: "
                          "проверьте замены внимательно.")
        .arg(shown, language);
}

// Appends a note to the notes so far, one a line.
void AddNote(QString& notes, const QString& note) {
    if (note.isEmpty())
        return;
    if (!notes.isEmpty())
        notes += QLatin1Char('\n');
    notes += note;
}

// Throws when an FB2 file is no XML at all: its text, when it has any, starts with markup.
void RefuseNonFb2(const QString& text, const QString& shown) {
    qsizetype start = 0;
    while (start < text.size() && (text[start].isSpace() || text[start] == QChar(0xFEFF)))
        ++start;
    if (start < text.size() && text[start] != u'<')
        throw TDError(QStringLiteral("Файл «%1» не похож на книгу FB2: это не XML (текст начинается не с "
                                     "разметки, а с «%2»). Файл не открыт.")
                          .arg(shown, text.mid(start, 20).section(QLatin1Char('\n'), 0, 0).trimmed()));
}

struct TDLoaded {
    TDCommonFile CommonFile;
    TDFileEncoding FileEncoding = feNone;
    std::unique_ptr<TDRtfDocument> Rtf;
    QString Note;
};

// How the bytes of an FB2, XML, HTML or TXT file without a UTF-16 mark are read: decided by the scan
// of the bytes, a UTF-8 byte-order mark and the XML declaration.
struct TDTextReading {
    bool AsUtf8 = false;
    TDTextDecision Decision = TDTextDecision::Ascii;
    TDFileEncoding FileEncoding = feNone;
    QString Note;
};

TDTextReading DecideReading(const QByteArray& bytes, TDByteOrderMark bom, const TDUtf8Scan& scan,
                            TDFileType type, const QString& shown) {
    TDTextReading out;
    if (scan.FirstNulLine >= 0 && LooksLikeUtf16WithoutMark(bytes))
        throw TDError(QStringLiteral("Файл «%1» похож на текст в UTF-16 без метки порядка байтов (BOM): "
                                     "такие файлы не открываются. Сохраните его в UTF-8 или windows-1251.")
                          .arg(shown));
    if (scan.FirstNulLine >= 0)
        throw TDError(QStringLiteral("Файл «%1» не похож на текстовый: в строке %2 есть нулевой байт. "
                                     "Файл не открыт.")
                          .arg(shown)
                          .arg(scan.FirstNulLine + 1));
    // A UTF-8 byte-order mark that counts (the rest is well-formed UTF-8) decides; without one the
    // bytes are rated (DecideText).
    const TDTextDecision decision = bom == bomUtf8 ? TDTextDecision::Utf8 : DecideText(scan);
    const qsizetype utf8Line = scan.FirstClearUtf8Line;
    const QString declared = type == ftFB2 || type == ftXML ? DeclaredEncoding(bytes) : QString();
    const bool declared1251 =
        declared == QLatin1String("windows-1251") || declared == QLatin1String("cp1251");
    if (decision == TDTextDecision::Mixed && declared1251)
        AddNote(out.Note,
                QStringLiteral("В файле «%1» смешаны кодировки: строка %2 похожа на UTF-8, а строка %3 "
                               "— нет. Файл прочитан как windows-1251, как указано в его первой "
                               "строке; буквы строки %2 могут быть показаны неверно.")
                    .arg(shown)
                    .arg(utf8Line + 1)
                    .arg(scan.FirstFailingLine + 1));
    else if (decision == TDTextDecision::Mixed)
        throw TDError(
            QStringLiteral("В файле «%1» смешаны кодировки: строка %2 записана в UTF-8, а строка %3 "
                           "— нет. Файл не открыт, чтобы не испортить текст.")
                .arg(shown)
                .arg(utf8Line + 1)
                .arg(scan.FirstFailingLine + 1));
    const bool utf8Bytes = decision == TDTextDecision::Utf8;
    const bool singleByte = decision == TDTextDecision::Windows1251 || decision == TDTextDecision::Mixed;

    bool asUtf8 = utf8Bytes;
    switch (type) {
    case ftFB2:
    case ftXML: {
        const bool declaredUtf8 = declared == QLatin1String("utf-8") || declared == QLatin1String("utf8");
        // Another encoding is read only where it cannot matter: in a file of pure ASCII.
        const bool declaredOther = !declared.isEmpty() && !declaredUtf8 && !declared1251 && bom != bomUtf8;
        if (declaredOther && (utf8Bytes || singleByte))
            throw TDError(QStringLiteral("В первой строке файла «%1» указана кодировка «%2». Открываются "
                                         "файлы FB2 и XML в кодировках UTF-8 и windows-1251.")
                              .arg(shown, declared));
        // Pure ASCII follows the declaration; without one XML means UTF-8.
        asUtf8 = utf8Bytes || (!singleByte && !declared1251 && !declaredOther);
        if (asUtf8 && declared1251 && utf8Bytes)
            AddNote(out.Note, QStringLiteral("В первой строке файла «%1» указана кодировка windows-1251, но "
                                             "текст записан в UTF-8; файл прочитан как UTF-8.")
                                  .arg(shown));
        else if (!asUtf8 && declaredUtf8)
            AddNote(out.Note,
                    QStringLiteral("В первой строке файла «%1» указана кодировка UTF-8, но текст записан "
                                   "в однобайтовой кодировке; файл прочитан как windows-1251.")
                        .arg(shown));
        out.FileEncoding = declaredOther ? feNone : asUtf8 ? feUTF8 : feWin1251;
        break;
    }
    case ftHtml:
        out.FileEncoding = asUtf8 ? feUTF8 : feNone;
        break;
    default:
        out.FileEncoding = asUtf8 ? feUTF8 : feWin1251;
        break;
    }
    out.AsUtf8 = asUtf8;
    out.Decision = decision;
    return out;
}

// FB2, XML, HTML and TXT: the lines of the file, decoded. The bytes decide between UTF-8 and
// windows-1251 (DecideText: well-formed UTF-8 that reads better as UTF-8 than as windows-1251); an XML
// declaration decides only for a file of pure ASCII, and for one whose lines are of both encodings: an
// FB2 or XML file that declares windows-1251 is read so, with a note (windows-1251 reads every byte,
// and a save writes the same bytes back). A declaration that disagrees with the bytes is reported in
// the note instead of garbling the text.
void LoadText(QByteArray bytes, TDFileType type, const QString& shown, TDLoaded& out) {
    const TDByteOrderMark bom = EffectiveByteOrderMark(bytes);
    if (bom == bomUtf16LE || bom == bomUtf16BE) {
        // The mark decides; the UTF-8 content test found nothing.
        out.FileEncoding = type == ftTXT ? feWin1251 : feNone;
        out.CommonFile.ReadAsWindows1251(std::move(bytes));
        return;
    }
    // The scan reads the bytes as UTF-8 on the way: most texts are UTF-8 or ASCII, and then the
    // reading is the text, without a second pass over the bytes.
    QString read = TDCommonFile::FreshText(bytes.size());
    qsizetype readLength = -1;
    const TDUtf8Scan scan = ScanAndReadUtf8Lines(bytes, read.data(), &readLength);
    const TDTextReading reading = DecideReading(bytes, bom, scan, type, shown);
    const bool asUtf8 = reading.AsUtf8;
    const TDTextDecision decision = reading.Decision;
    out.FileEncoding = reading.FileEncoding;
    AddNote(out.Note, reading.Note);
    // ASCII reads the same in windows-1251. A leading byte-order mark is left to the decoders, which
    // drop it.
    const bool readWhole =
        readLength >= 0 && (asUtf8 || decision == TDTextDecision::Ascii) && !bytes.startsWith("\xEF\xBB\xBF");
    if (readWhole) {
        read.truncate(readLength);
        bytes = QByteArray(); // one copy of the text at a time
        out.CommonFile.SetDecodedText(std::move(read), asUtf8 ? feUTF8 : feWin1251);
    } else {
        read = QString();
        if (asUtf8)
            out.CommonFile.ReadAsUtf8(std::move(bytes));
        else
            out.CommonFile.ReadAsWindows1251(std::move(bytes));
    }
    if (type == ftFB2)
        RefuseNonFb2(out.CommonFile.Text(), shown);
    const QString language = ForeignLanguageOf(out.CommonFile.Text(), type);
    if (!language.isEmpty())
        AddNote(out.Note, ForeignLanguageNote(shown, language));
}

} // namespace

TDDocument::TDDocument() = default;
TDDocument::~TDDocument() = default;

namespace {

// The whole file, read straight into one buffer of its size (huge pages asked for), in steps for the
// progress bar. Throws TDError with the text to show.
QByteArray ReadDocumentFile(const QString& AFileName, const TDLoadProgress& progress) {
    const QFileInfo info(AFileName);
    if (info.isDir())
        throw TDError(
            QStringLiteral("«%1» — это папка, а не файл. Укажите файл документа.").arg(Shown(AFileName)));
    if (!info.exists())
        throw TDError(QStringLiteral("Файл ") + AFileName + QStringLiteral(" не найден."));
    const QString shown = Shown(AFileName);
    const qint64 total = info.size();
    const QString tooLarge =
        QStringLiteral("Файл «%1» слишком велик (%2 МБ): открываются файлы не больше %3 МБ.");
    if (total > TDDocument::kMaxFileSize)
        throw TDError(tooLarge.arg(shown).arg(total >> 20).arg(TDDocument::kMaxFileSize >> 20));
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw TDError(QStringLiteral("Не удаётся открыть файл «%1»: %2").arg(shown, file.errorString()));
    // The file is read straight into one buffer of its size (huge pages asked for), in steps for the
    // progress bar.
    constexpr qint64 kChunk = qint64(8) << 20;
    QByteArray bytes(total, Qt::Uninitialized);
    AdviseHugePages(bytes.data(), total);
    qint64 done = 0;
    while (done < total) {
        const qint64 got = file.read(bytes.data() + done, qMin(kChunk, total - done));
        if (got <= 0)
            break;
        done += got;
        if (progress)
            progress(done, total);
    }
    bytes.truncate(done);
    // A file that grew while it was read is read to its end.
    while (done == total && file.error() == QFileDevice::NoError) {
        char more[64 * 1024];
        const qint64 got = file.read(more, sizeof more);
        if (got <= 0)
            break;
        bytes.append(more, got);
        if (bytes.size() > TDDocument::kMaxFileSize)
            throw TDError(tooLarge.arg(shown).arg(bytes.size() >> 20).arg(TDDocument::kMaxFileSize >> 20));
        if (progress)
            progress(bytes.size(), qint64(bytes.size()));
    }
    if (file.error() != QFileDevice::NoError)
        throw TDError(QStringLiteral("Не удаётся прочитать файл «%1»: %2").arg(shown, file.errorString()));
    if (progress)
        progress(bytes.size(), qMax(total, qint64(bytes.size())));
    return bytes;
}

QString FolderWithSlash(const QString& fileName) {
    QString folder = QFileInfo(fileName).absolutePath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

void TDDocument::FileOpen(const QString& AFileName, const TDLoadProgress& progress) {
    const TDPackageKind kind = PackageKindOfName(AFileName);
    if (kind == TDPackageKind::None) {
        FileOpenAs(AFileName, FileTypeOfName(AFileName), progress);
        return;
    }
    LoadPackageBytes(ReadDocumentFile(AFileName, progress), kind, AFileName);
    fLastFolderOpened = FolderWithSlash(AFileName);
}

void TDDocument::FileOpenAs(const QString& AFileName, TDFileType type, const TDLoadProgress& progress) {
    LoadBytes(ReadDocumentFile(AFileName, progress), type, AFileName);
    fLastFolderOpened = FolderWithSlash(AFileName);
}

void TDDocument::LoadBytes(QByteArray bytes, TDFileType type, const QString& shownName) {
    const QString shown = Shown(shownName);
    RefuseTooLarge(bytes.size(), shown);
    // Everything is read into fresh objects first, so a failure leaves the open document as it was.
    TDLoaded loaded;
    switch (type) {
    case ftFB2:
    case ftXML:
    case ftHtml:
    case ftTXT:
        LoadText(std::move(bytes), type, shown, loaded);
        break;
    case ftRTF:
        loaded.FileEncoding = Utf8ContentTest(bytes);
        loaded.Rtf = std::make_unique<TDRtfDocument>();
        try {
            loaded.Rtf->Load(bytes);
        } catch (const TDError& e) {
            throw TDError(QStringLiteral("«%1»: %2").arg(shown, e.Message()));
        }
        loaded.CommonFile.SetLines(loaded.Rtf->Lines(), feWin1251);
        break;
    case ftNone:
    case ftWord:
        // No format of file mode: nothing is loaded.
        loaded.FileEncoding = Utf8ContentTest(bytes);
        break;
    }
    fFileName = shownName;
    fFileTypeOpened = type;
    fFileEncoding = loaded.FileEncoding;
    fCommonFile = std::move(loaded.CommonFile);
    fRtfDocument = std::move(loaded.Rtf);
    fPackageKind = TDPackageKind::None;
    fPackage.reset();
    fZip.reset();
    fZipEntry.clear();
    fZipEntryBytes.clear();
    fNote = loaded.Note;
}

void TDDocument::LoadPackageBytes(QByteArray bytes, TDPackageKind kind, const QString& shownName) {
    const QString shown = Shown(shownName);
    RefuseTooLarge(bytes.size(), shown);
    // Everything is read into fresh objects first, so a failure leaves the open document as it was.
    TDLoaded loaded;
    std::unique_ptr<TDPackageDocument> package;
    std::shared_ptr<TDZipPackage> zip;
    QString entry;
    QByteArray entryBytes;
    TDFileType type = ftNone;
    if (kind == TDPackageKind::Fb2Zip) {
        const QString failed = QStringLiteral("Архив «%1» не открыт. %2");
        try {
            TDZipPackage::Limits limits;
            limits.MaxEntryBytes = kMaxFileSize;
            limits.MaxTotalBytes = kMaxFileSize;
            zip = TDZipPackage::Open(std::move(bytes), shown, limits);
            for (const TDZipPackage::Entry& e : zip->Entries()) {
                if (!e.IsFolder && e.Name.endsWith(QLatin1String(".fb2"), Qt::CaseInsensitive)) {
                    entry = e.Name;
                    break;
                }
            }
            if (entry.isEmpty())
                throw TDError(QStringLiteral("В нём нет файла книги FB2 (*.fb2)."));
            entryBytes = zip->Read(entry);
        } catch (const TDError& e) {
            throw TDError(failed.arg(shown, e.Message()));
        }
        LoadText(entryBytes, ftFB2, shown + QLatin1Char('/') + entry, loaded);
        type = ftFB2;
    } else {
        package = TDPackageDocument::Load(std::move(bytes), kind, shownName);
        loaded.CommonFile.SetLines(package->Lines(), feUTF8);
        loaded.FileEncoding = feUTF8;
        if (!package->ForeignLanguage().isEmpty())
            AddNote(loaded.Note, ForeignLanguageNote(shown, package->ForeignLanguage()));
    }
    fFileName = shownName;
    fFileTypeOpened = type;
    fFileEncoding = loaded.FileEncoding;
    fCommonFile = std::move(loaded.CommonFile);
    fRtfDocument.reset();
    fPackageKind = kind;
    fPackage = std::move(package);
    fZip = std::move(zip);
    fZipEntry = entry;
    fZipEntryBytes = entryBytes;
    fNote = loaded.Note;
}

namespace {

QByteArray Encoded(const QString& text, TDFileEncoding encoding, bool* ok) {
    switch (encoding) {
    case feUTF8: {
        QStringEncoder encoder(QStringEncoder::Utf8);
        const QByteArray bytes = encoder.encode(text);
        *ok = !encoder.hasError();
        return bytes;
    }
    case feUTF16LE:
    case feUTF16BE: {
        QStringEncoder encoder(encoding == feUTF16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
        const QByteArray bytes = encoder.encode(text);
        *ok = !encoder.hasError();
        return bytes;
    }
    case feWin1251:
    case feNone:
        break;
    }
    qsizetype bad = -1;
    const QByteArray bytes = EncodeWindows1251(text, &bad);
    *ok = bad < 0;
    return bytes;
}

} // namespace

QByteArray TDDocument::PackageBytes() const {
    if (fPackage)
        return fPackage->ToBytes();
    if (!fZip)
        throw TDError(QStringLiteral("Документ «%1» не из пакета.").arg(Shown(fFileName)));
    // The FB2 file as read, with the letters the replacement wrote: its text is decoded once more as it
    // was loaded, and only a text that encodes back to the same bytes is written, so nothing else moves.
    const QString& now = fCommonFile.Text();
    TDCommonFile original;
    if (fCommonFile.Encoding() == feUTF8)
        original.ReadAsUtf8(fZipEntryBytes);
    else
        original.ReadAsWindows1251(fZipEntryBytes);
    const QString& was = original.Text();
    bool ok = original.Encoding() == fCommonFile.Encoding() && was.size() == now.size();
    QByteArray wasBytes = ok ? Encoded(was, fCommonFile.Encoding(), &ok) : QByteArray();
    const qsizetype prefix = fZipEntryBytes.size() - wasBytes.size();
    ok = ok && prefix >= 0 && prefix <= 6 && QByteArrayView(fZipEntryBytes).sliced(prefix) == wasBytes;
    QByteArray bytes =
        ok ? fZipEntryBytes.left(prefix) + Encoded(now, fCommonFile.Encoding(), &ok) : QByteArray();
    if (!ok || bytes.size() != fZipEntryBytes.size())
        throw TDError(QStringLiteral("Буквы нельзя записать в «%1» так, чтобы остальной текст не изменился. "
                                     "Файл не записан.")
                          .arg(fZipEntry));
    // Bytes whose new letters would make the book read in another encoding, or not at all (the same
    // bytes can be both windows-1251 and UTF-8), are not written.
    if (!ReadsBackIn(bytes, ftFB2, fCommonFile.Encoding()))
        throw TDError(QStringLiteral("Книгу «%1» нельзя записать с новыми буквами: в ней есть строки и в "
                                     "windows-1251, и в UTF-8, и с новыми буквами она читалась бы в другой "
                                     "кодировке. Архив не записан. Сохраните книгу в одной кодировке "
                                     "(лучше UTF-8) и откройте её снова.")
                          .arg(fZipEntry));
    QHash<QString, QByteArray> changed;
    changed.insert(fZipEntry, bytes);
    return fZip->Write(changed);
}

bool TDDocument::ReadsBackIn(const QByteArray& bytes, TDFileType type, TDFileEncoding encoding) {
    // The reading is decided as LoadText decides it, without decoding the text: in one encoding the
    // bytes read as the text they were encoded from.
    TDFileEncoding readIn = feWin1251;
    bool ascii = false;
    const TDByteOrderMark bom = EffectiveByteOrderMark(bytes);
    switch (bom) {
    case bomUtf16LE:
        readIn = feUTF16LE;
        break;
    case bomUtf16BE:
        readIn = feUTF16BE;
        break;
    case bomUtf8:
    case bomNone:
        try {
            const TDTextReading reading = DecideReading(bytes, bom, ScanUtf8Lines(bytes), type, QString());
            readIn = reading.AsUtf8 ? feUTF8 : feWin1251;
            ascii = reading.Decision == TDTextDecision::Ascii && ByteOrderMarkOf(bytes) == bomNone;
        } catch (const TDError&) {
            return false; // it would not open at all
        }
        break;
    }
    // Pure ASCII reads the same in both.
    return readIn == encoding || (ascii && (encoding == feUTF8 || encoding == feWin1251));
}

void TDDocument::Clear() {
    fFileName.clear();
    fCommonFile.Clear();
    fFileTypeOpened = ftNone;
    fFileEncoding = feNone;
    fRtfDocument.reset();
    fPackageKind = TDPackageKind::None;
    fPackage.reset();
    fZip.reset();
    fZipEntry.clear();
    fZipEntryBytes.clear();
    fNote.clear();
}
