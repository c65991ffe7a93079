/*
 * Opens an ICML file or an IDML package, reading each story part into TDSourcedStory objects
 * within size limits, and saves under another name with only the changed parts rewritten. An ICML
 * file is a single part read whole. An IDML package is kept in memory as a ZIP; its stories are
 * those listed in the designmap, and every other entry is copied unchanged on save. Modified is
 * true as soon as any part has changed.
 */
#include "hosts/idml/storyfile.h"

#include "core/error.h"
#include "hosts/idml/sourcedstory.h"
#include "hosts/idml/storyxml.h"
#include "packages/xmlpart.h"
#include "packages/zippackage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>

namespace {

const char kMimetypeName[] = "mimetype";
const QByteArray kIdmlMimetype = QByteArrayLiteral("application/vnd.adobe.indesign-idml-package");

QString Shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

// The largest package file that is read (it is held in memory while the document is open).
constexpr qint64 kMaxPackageBytes = qint64(1) << 30;

// Rounds up to whole megabytes: 1 byte gives "1", and 1 MiB plus 1 byte gives "2".
QString Megabytes(qint64 bytes) {
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

} // namespace

// The package as opened: read-only, kept so that saving copies its other entries.
struct TDStoryFile::Package {
    std::unique_ptr<TDZipPackage> Zip;
};

TDStoryFile::~TDStoryFile() = default;

bool TDStoryFile::KindOfName(const QString& fileName, Kind& kind) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("idml"))
        kind = Kind::Idml;
    else if (suffix == QLatin1String("icml"))
        kind = Kind::Icml;
    else
        return false;
    return true;
}

QString TDStoryFile::YoFileName(const QString& fileName) {
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    // "a.idml" gives "a (ё).idml", and a name with no suffix gets " (ё)" at its end. Only the last
    // suffix moves: "x.tar.gz" gives "x.tar (ё).gz".
    const QString base = suffix.isEmpty() ? info.fileName() : info.fileName().chopped(suffix.size() + 1);
    return info.dir().filePath(base + QStringLiteral(" (ё)") + (suffix.isEmpty() ? QString() : "." + suffix));
}

std::shared_ptr<TDStoryFile> TDStoryFile::Open(const QString& fileName) {
    return Open(fileName, Limits());
}

std::shared_ptr<TDStoryFile> TDStoryFile::Open(const QString& fileName, const Limits& limits) {
    Kind kind;
    if (!KindOfName(fileName, kind))
        throw TDError(QStringLiteral("Файл «%1» не является документом InDesign (.idml) или InCopy (.icml).")
                          .arg(Shown(fileName)));
    if (!QFileInfo(fileName).isFile())
        throw TDError(QStringLiteral("Файл «%1» не найден.").arg(Shown(fileName)));
    std::shared_ptr<TDStoryFile> file(new TDStoryFile);
    file->fKind = kind;
    file->fSourceFileName = QFileInfo(fileName).absoluteFilePath();
    if (kind == Kind::Icml)
        file->ReadIcml(limits);
    else
        file->ReadIdml(limits);
    // The name is set and the file marked saved only after reading has succeeded; any failure
    // throws before this point.
    file->SetFileName(file->fSourceFileName);
    file->SetSaved(true);
    return file;
}

void TDStoryFile::ReadIcml(const Limits& limits) {
    const QString shown = Shown(fSourceFileName);
    QFile f(fSourceFileName);
    // The size is checked before opening and checked again after reading, because the file can
    // grow in between.
    if (f.size() > limits.MaxPartBytes)
        throw TDError(QStringLiteral("Файл «%1» слишком велик (%2 МБ): читаются документы не больше %3 МБ.")
                          .arg(shown, Megabytes(f.size()), Megabytes(limits.MaxPartBytes)));
    if (!f.open(QIODevice::ReadOnly))
        throw TDError(QStringLiteral("Не удаётся открыть файл «%1»: %2").arg(shown, f.errorString()));
    // Read in pieces up to the file's end: a read of the largest size allowed would take a buffer of
    // that size for a file of a few kilobytes.
    QByteArray bytes;
    bytes.reserve(qsizetype(qMin(f.size(), limits.MaxPartBytes)));
    // Reading stops at MaxPartBytes + 1 bytes, which is just enough to tell that the file is too
    // large without reading all of it.
    while (bytes.size() <= limits.MaxPartBytes) {
        const QByteArray piece = f.read(qMin(qint64(1) << 20, limits.MaxPartBytes + 1 - bytes.size()));
        if (piece.isEmpty())
            break;
        bytes.append(piece);
    }
    if (f.error() != QFileDevice::NoError)
        throw TDError(QStringLiteral("Не удаётся прочитать файл «%1»: %2").arg(shown, f.errorString()));
    if (bytes.size() > limits.MaxPartBytes)
        throw TDError(QStringLiteral("Файл «%1» слишком велик: читаются документы не больше %2 МБ.")
                          .arg(shown, Megabytes(limits.MaxPartBytes)));
    try {
        auto part = std::make_shared<TDXmlPart>(QFileInfo(fSourceFileName).fileName(), bytes);
        const QList<std::shared_ptr<TDSourcedStory>> stories = ReadStories(part);
        if (stories.isEmpty())
            throw TDError(QStringLiteral("В нём нет ни одного материала (элемента <Story>), это не документ "
                                         "InCopy."));
        // The part is kept only once it has been found to hold at least one story.
        fParts.append(part);
        for (const std::shared_ptr<TDSourcedStory>& story : stories)
            AddStory(story);
    } catch (const TDError& e) {
        // Every failure reaches the caller wrapped once with the file's name.
        throw TDError(QStringLiteral("Документ InCopy «%1» не открыт. %2").arg(shown, e.Message()));
    }
}

void TDStoryFile::ReadIdml(const Limits& limits) {
    const QString shown = Shown(fSourceFileName);
    const QString failed = QStringLiteral("Пакет InDesign «%1» не открыт. %2");
    QFile f(fSourceFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw TDError(failed.arg(shown, f.errorString()));
    // The whole package is read into memory, up to kMaxPackageBytes (1 GiB).
    if (f.size() > kMaxPackageBytes)
        throw TDError(
            failed.arg(shown, QStringLiteral("Файл слишком велик (%1 МБ): читаются пакеты не больше "
                                             "%2 МБ.")
                                  .arg(Megabytes(f.size()), Megabytes(kMaxPackageBytes))));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw TDError(failed.arg(shown, f.errorString()));
    fPackage = std::make_unique<Package>();
    try {
        TDZipPackage::Limits zipLimits;
        zipLimits.MaxEntryBytes = limits.MaxPartBytes;
        // The designmap and the type are read besides the stories.
        zipLimits.MaxTotalBytes = limits.MaxTotalBytes + limits.MaxPartBytes + 1024;
        try {
            fPackage->Zip = TDZipPackage::Open(std::move(bytes), shown, zipLimits);
        } catch (const TDError& e) {
            throw TDError(e.Message() + QStringLiteral(" Пакет IDML — ZIP-архив."));
        }
        TDZipPackage& zip = *fPackage->Zip;
        const int mimetype = zip.Find(QString::fromLatin1(kMimetypeName));
        // The mimetype entry is optional. When present, it must be at most 1024 bytes and, once
        // trimmed, equal the IDML type.
        if (mimetype >= 0) {
            if (zip.Entries()[mimetype].Size > 1024)
                throw TDError(QStringLiteral("Это не пакет IDML: его часть «mimetype» слишком велика."));
            const QByteArray value = zip.Read(mimetype).trimmed();
            if (value != kIdmlMimetype)
                throw TDError(
                    QStringLiteral("Это не пакет IDML: его тип «%1».").arg(QString::fromUtf8(value)));
        }
        if (zip.Find(QStringLiteral("designmap.xml")) < 0)
            throw TDError(QStringLiteral("В нём нет части «designmap.xml», это не пакет IDML."));
        const QByteArray map = zip.Read(QStringLiteral("designmap.xml"));

        // The stories, in the order the designmap lists them.
        QStringList storyNames;
        QXmlStreamReader reader(map);
        while (!reader.atEnd()) {
            reader.readNext();
            // A Story element counts when it carries the idPkg prefix or the packaging namespace;
            // its src attribute names the part.
            if (reader.isStartElement() && reader.name() == QLatin1String("Story") &&
                (reader.prefix() == QLatin1String("idPkg") ||
                 reader.namespaceUri() ==
                     QLatin1String("http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging"))) {
                // A story listed twice is one story.
                const QString name = reader.attributes().value(QLatin1String("src")).toString();
                if (!storyNames.contains(name))
                    storyNames.append(name);
            }
        }
        if (reader.hasError())
            throw TDError(QStringLiteral("Часть «designmap.xml»: XML повреждён: %1 (строка %2, столбец %3).")
                              .arg(TDXmlPart::ParserErrorText(reader.errorString()))
                              .arg(reader.lineNumber())
                              .arg(reader.columnNumber()));

        // total sums the sizes of the story parts and is checked after each one is read, so
        // reading stops at the first part that crosses the limit.
        qint64 total = 0;
        for (const QString& name : storyNames) {
            const int index = zip.Find(name);
            if (index < 0)
                throw TDError(QStringLiteral("В нём нет части «%1», указанной в «designmap.xml».").arg(name));
            const QByteArray bytes = zip.Read(index);
            total += bytes.size();
            if (total > limits.MaxTotalBytes)
                throw TDError(
                    QStringLiteral("Материалы вместе больше %1 МБ.").arg(Megabytes(limits.MaxTotalBytes)));
            auto part = std::make_shared<TDXmlPart>(name, bytes);
            for (const std::shared_ptr<TDSourcedStory>& story : ReadStories(part))
                AddStory(story);
            fParts.append(part);
        }
        // A package that could not be written again (two entries of one name, a name the archive
        // refuses) is reported now, before any work is done on it, not when the work is saved.
        try {
            // A trial write, whose bytes are discarded, with only the type replaced.
            QHash<QString, QByteArray> type;
            type.insert(QString::fromLatin1(kMimetypeName), kIdmlMimetype);
            zip.Write(type);
        } catch (const TDError& e) {
            throw TDError(QStringLiteral("Его нельзя будет сохранить. %1").arg(e.Message()));
        }
    } catch (const TDError& e) {
        throw TDError(failed.arg(shown, e.Message()));
    }
}

bool TDStoryFile::Modified() const {
    for (const std::shared_ptr<TDXmlPart>& part : fParts) {
        if (part->Changed())
            return true;
    }
    return false;
}

void TDStoryFile::SaveAs(const QString& fileName) const {
    const QString shown = Shown(fileName);
    const QFileInfo target(fileName);
    // The clean paths catch the same name, and the canonical paths of an existing target catch
    // links to the open file.
    if (QDir::cleanPath(target.absoluteFilePath()) == QDir::cleanPath(fSourceFileName) ||
        (target.exists() && target.canonicalFilePath() == QFileInfo(fSourceFileName).canonicalFilePath()))
        throw TDError(
            QStringLiteral("«%1» — это открытый документ, он не перезаписывается. Выберите другое имя.")
                .arg(shown));
    if (fKind == Kind::Icml)
        SaveIcml(fileName);
    else
        SaveIdml(fileName);
}

void TDStoryFile::SaveIcml(const QString& fileName) const {
    const QString shown = Shown(fileName);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw TDError(QStringLiteral("Не удаётся записать файл «%1»: %2").arg(shown, file.errorString()));
    // An ICML document is read as exactly one part, so the first part is the whole file.
    const QByteArray bytes = fParts.first()->ToBytes();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TDError(QStringLiteral("Не удаётся записать файл «%1»: %2").arg(shown, file.errorString()));
}

void TDStoryFile::SaveIdml(const QString& fileName) const {
    const QString shown = Shown(fileName);
    // The type first and stored, so that the package is recognised by its first bytes; every other entry
    // as it was except the changed stories.
    QHash<QString, QByteArray> changed;
    // The type entry is always replaced by the known IDML type, and the changed parts replace
    // their entries by name.
    changed.insert(QString::fromLatin1(kMimetypeName), kIdmlMimetype);
    for (const std::shared_ptr<TDXmlPart>& part : fParts) {
        if (part->Changed())
            changed.insert(part->Name(), part->ToBytes());
    }
    QByteArray bytes;
    try {
        bytes = fPackage->Zip->Write(changed);
    } catch (const TDError& e) {
        throw TDError(QStringLiteral("Не удаётся записать пакет «%1»: %2").arg(shown, e.Message()));
    }
    // Written beside the target and renamed at the end, so a failed save leaves no half-written
    // package (nor damages an earlier file of that name).
    QSaveFile file(fileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw TDError(QStringLiteral("Не удаётся записать пакет «%1»: %2").arg(shown, file.errorString()));
}
