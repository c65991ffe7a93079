#include "documents/commonfile.h"

#include "core/textfile.h"
#include "documents/encodingdetection.h"
#include "documents/hugepages.h"

#include <QStringDecoder>

namespace {

// Decodes bytes with decoder straight into one fresh buffer.
QString Decoded(QStringDecoder& decoder, QByteArrayView bytes) {
    QString text = TDCommonFile::FreshText(decoder.requiredSpace(bytes.size()));
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    return text;
}

// A line of text that shares its buffer: it counts as one more holder of the buffer, so the line (and
// any copy of it) stays valid however long it is kept, while the characters are not copied.
QString SharedLine(const QString& text, qsizetype start, qsizetype length) {
    QString::DataPointer share = text.data_ptr(); // a counted reference to the buffer
    share.setBegin(share.data() + start);
    share.size = length;
    return QString(std::move(share));
}

} // namespace

QString TDCommonFile::FreshText(qsizetype size) {
    QString text(size, Qt::Uninitialized);
    // Huge pages are asked for before the first character is written.
    AdviseHugePages(text.data(), qint64(size) * qint64(sizeof(QChar)));
    return text;
}

void TDCommonFile::SetDecodedText(QString text, TDFileEncoding encoding) {
    SetText(std::move(text), encoding);
}

void TDCommonFile::SetText(QString text, TDFileEncoding encoding) {
    fLines.clear();
    fText = std::move(text);
    fText.detach();
    // Taken while the buffer has one holder: from here on the lines share it, and letters are written
    // through this pointer so that every line and every copy of one sees them.
    fWritable = fText.data();
    fViews = true;
    fEncoding = encoding;
    ForEachLine(fText, [this](qsizetype start, qsizetype length) {
        fLines.append(SharedLine(fText, start, length));
    });
}

void TDCommonFile::SetChar(qsizetype line, qsizetype pos, QChar c) {
    if (!fViews) {
        fLines[line][pos] = c;
        return;
    }
    const qsizetype offset = fLines.at(line).constData() - fText.constData();
    fWritable[offset + pos] = c;
}

void TDCommonFile::ReadAsUtf8(QByteArray bytes) {
    const qsizetype skip = ByteOrderMarkOf(bytes) == bomUtf8 ? 3 : 0;
    // As QString::fromUtf8 reads it, a second mark right after the first is skipped too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = Decoded(decoder, QByteArrayView(bytes).sliced(skip));
    bytes = QByteArray(); // one copy of the text at a time
    SetText(std::move(text), feUTF8);
}

void TDCommonFile::ReadAsWindows1251(QByteArray bytes) {
    QString text;
    TDFileEncoding encoding = feWin1251;
    switch (EffectiveByteOrderMark(bytes)) {
    case bomUtf8:
        ReadAsUtf8(std::move(bytes));
        return;
    case bomUtf16LE:
    case bomUtf16BE: {
        const bool le = ByteOrderMarkOf(bytes) == bomUtf16LE;
        QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        text = Decoded(decoder, QByteArrayView(bytes).sliced(2));
        encoding = le ? feUTF16LE : feUTF16BE;
        break;
    }
    case bomNone:
        text = FreshText(bytes.size());
        DecodeWindows1251To(bytes, text.data());
        break;
    }
    bytes = QByteArray();
    SetText(std::move(text), encoding);
}

void TDCommonFile::SetLines(const QStringList& lines, TDFileEncoding encoding) {
    fText = QString();
    fWritable = nullptr;
    fViews = false;
    fLines = lines;
    fEncoding = encoding;
}

void TDCommonFile::Clear() {
    fLines.clear();
    fText = QString();
    fWritable = nullptr;
    fViews = false;
    fEncoding = feWin1251;
}
