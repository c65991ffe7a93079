// tarv-dictimage: makes the dictionary image of a dictionary folder at build time, so that the
// programs map it at start instead of reading the word files as text.
//
//   tarv-dictimage FOLDER [IMAGE]
//
// IMAGE defaults to the image file name inside FOLDER. Exits with 1 and a message on failure.

#include "core/dictionary.h"
#include "core/dictionaryimage.h"
#include "core/dictionaryset.h"
#include "core/dictionarysources.h"
#include "core/dualsdictionary.h"
#include "core/error.h"
#include "core/morphologybases.h"

#include <QDir>
#include <QString>

#include <cstdio>

namespace {

void Fail(const QString& message) {
    std::fprintf(stderr, "tarv-dictimage: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: tarv-dictimage FOLDER [IMAGE]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QDir dir(folder);
    const QString image =
        argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QString::fromUtf8(kImageFileName));
    auto path = [&](const char* name) {
        return dir.filePath(QString::fromUtf8(name));
    };
    try {
        // The checksum first: a file changed while it is read gives a stale image, never a wrong one.
        const TDDictionarySources sources = TDDictionarySources::Read(folder);
        if (!sources.Readable) {
            Fail(QStringLiteral("the dictionary files of %1 cannot be read").arg(folder));
            return 1;
        }
        TDMorphologyBases morphology;
        TDDictionary dictionary;
        TDDualsDictionary duals;
        // The same files in the same order as the programs read them.
        morphology.LoadFromFile(path(kMorphologyFileName));
        dictionary.LoadFromFile(path(kUnambiguousFileName));
        duals.LoadFromFile(path(kAmbiguousFileName), false);
        const QByteArray bytes =
            TDDictionaryImage::Build(dictionary, duals, morphology, sources.Hash, sources.UnambiguousPresent);
        QString error;
        if (!TDDictionaryImage::WriteFile(image, bytes, &error)) {
            Fail(QStringLiteral("cannot write %1: %2").arg(image, error));
            return 1;
        }
    } catch (const TDError& e) {
        Fail(e.Message());
        return 1;
    }
    return 0;
}
