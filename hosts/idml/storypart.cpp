#include "hosts/idml/storypart.h"

#include "core/error.h"

#include <QStringDecoder>

TDStoryPart::TDStoryPart(const QString& name, const QByteArray& bytes) : fName(name), fBytes(bytes) {
    // A byte-order mark stays in the text, so that the text encodes back to exactly these bytes.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    fSource = decoder.decode(bytes);
    if (decoder.hasError() || fSource.toUtf8() != bytes)
        throw TDError(QStringLiteral("Часть «%1» не является текстом в кодировке UTF-8.").arg(name));
}

void TDStoryPart::SetPatch(qsizetype pos, qsizetype length, const QString& text) {
    fPatches[pos] = {length, text};
}

void TDStoryPart::RemovePatch(qsizetype pos) {
    fPatches.erase(pos);
}

QByteArray TDStoryPart::ToBytes() const {
    if (fPatches.empty())
        return fBytes;
    // Untouched stretches are copied from the loaded bytes: walk the text and the bytes side by side.
    QByteArray out;
    out.reserve(fBytes.size() + qsizetype(fPatches.size()) * 8);
    qsizetype textPos = 0; // in fSource
    qsizetype bytePos = 0; // in fBytes, where textPos begins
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
        advance(pos + patch.Length);
    }
    out.append(QByteArrayView(fBytes).sliced(bytePos));
    return out;
}
