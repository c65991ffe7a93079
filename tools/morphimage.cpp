// tarv-morphimage: makes the morphological image from OpenCorpora's dictionary as the npm package
// "az" ships it (the folder "dicts" of the package), so that the programs map it at start.
//
//   tarv-morphimage DICTS IMAGE
//
// DICTS holds words.dawg (a double-array automaton over windows-1251 forms with the numbers of their
// readings), paradigms.array (the inflection tables) and gramtab-opencorpora-int.json (the tags).
// Exits with 1 and a message on failure.

#include "core/morphimage.h"
#include "core/dictionaryimage.h"
#include "core/morphfeatures.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(path, f.errorString()).toStdString());
    return f.readAll();
}

quint32 U32(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 4 > b.size())
        throw std::runtime_error("words.dawg is cut short");
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uchar(b[at + i]);
    return v;
}

quint16 U16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size())
        throw std::runtime_error("paradigms.array is cut short");
    return quint16(uchar(b[at]) | (uchar(b[at + 1]) << 8));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarv-morphimage DICTS IMAGE\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QString image = QString::fromLocal8Bit(argv[2]);
    try {
        // The automaton: its unit count and units, then the guide's unit count and two bytes a unit.
        const QByteArray dawg = ReadAll(dir.filePath(QStringLiteral("words.dawg")));
        const quint32 unitCount = U32(dawg, 0);
        std::vector<quint32> units(unitCount);
        for (quint32 i = 0; i < unitCount; ++i)
            units[i] = U32(dawg, 4 + 4 * qsizetype(i));
        const qsizetype guideAt = 4 + 4 * qsizetype(unitCount);
        const quint32 guideCount = U32(dawg, guideAt);
        if (guideCount != unitCount || guideAt + 4 + 2 * qsizetype(guideCount) > dawg.size())
            throw std::runtime_error("words.dawg: the guide does not match the units");
        std::vector<uchar> guide(reinterpret_cast<const uchar*>(dawg.constData()) + guideAt + 4,
                                 reinterpret_cast<const uchar*>(dawg.constData()) + guideAt + 4 +
                                     2 * qsizetype(guideCount));

        // The inflection tables: their count, then each as its size and its numbers.
        const QByteArray array = ReadAll(dir.filePath(QStringLiteral("paradigms.array")));
        const quint16 paradigmCount = U16(array, 0);
        std::vector<std::vector<quint16>> paradigms;
        qsizetype at = 2;
        for (quint16 p = 0; p < paradigmCount; ++p) {
            const quint16 size = U16(array, at);
            at += 2;
            std::vector<quint16> numbers(size);
            for (quint16 i = 0; i < size; ++i)
                numbers[i] = U16(array, at + 2 * i);
            at += 2 * qsizetype(size);
            paradigms.push_back(std::move(numbers));
        }

        // The tags, as features.
        QJsonParseError error;
        const QJsonDocument tags = QJsonDocument::fromJson(
            ReadAll(dir.filePath(QStringLiteral("gramtab-opencorpora-int.json"))), &error);
        if (!tags.isArray())
            throw std::runtime_error("gramtab-opencorpora-int.json is no list of tags: " +
                                     error.errorString().toStdString());
        std::vector<quint32> features;
        for (const QJsonValue& tag : tags.array())
            features.push_back(TDMorphFeatures::FromTag(tag.toString()).Bits());

        const QByteArray bytes = TDMorphImage::Build(units, guide, paradigms, features);
        QString writeError;
        if (!TDDictionaryImage::WriteFile(image, bytes, &writeError))
            throw std::runtime_error(
                QStringLiteral("cannot write %1: %2").arg(image, writeError).toStdString());
        std::fprintf(stderr, "tarv-morphimage: %u units, %u tables, %zu tags, %lld bytes\n", unitCount,
                     unsigned(paradigmCount), features.size(), static_cast<long long>(bytes.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarv-morphimage: %s\n", e.what());
        return 1;
    }
    return 0;
}
