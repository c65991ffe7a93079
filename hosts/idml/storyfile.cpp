#include "hosts/idml/storyfile.h"

#include "core/error.h"
#include "hosts/idml/sourcedstory.h"
#include "hosts/idml/storypart.h"
#include "hosts/idml/storyxml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

const char kMimetypeName[] = "mimetype";
const QByteArray kIdmlMimetype = QByteArrayLiteral("application/vnd.adobe.indesign-idml-package");

QString Shown(const QString& fileName) {
    return QDir::toNativeSeparators(fileName);
}

QString Megabytes(qint64 bytes) {
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

QString ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

// The package as opened: read-only, kept open so that saving copies its other entries.
struct TDStoryFile::Package {
    zip_t* Zip = nullptr;
    QHash<QString, zip_int64_t> PartEntries; // story part name -> entry index
    ~Package() {
        if (Zip)
            zip_discard(Zip);
    }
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
    file->SetFileName(file->fSourceFileName);
    file->SetSaved(true);
    return file;
}

void TDStoryFile::ReadIcml(const Limits& limits) {
    const QString shown = Shown(fSourceFileName);
    QFile f(fSourceFileName);
    if (f.size() > limits.MaxPartBytes)
        throw TDError(QStringLiteral("Файл «%1» слишком велик (%2 МБ): читаются документы не больше %3 МБ.")
                          .arg(shown, Megabytes(f.size()), Megabytes(limits.MaxPartBytes)));
    if (!f.open(QIODevice::ReadOnly))
        throw TDError(QStringLiteral("Не удаётся открыть файл «%1»: %2").arg(shown, f.errorString()));
    const QByteArray bytes = f.read(limits.MaxPartBytes + 1);
    if (bytes.size() > limits.MaxPartBytes)
        throw TDError(QStringLiteral("Файл «%1» слишком велик: читаются документы не больше %2 МБ.")
                          .arg(shown, Megabytes(limits.MaxPartBytes)));
    try {
        auto part = std::make_shared<TDStoryPart>(QFileInfo(fSourceFileName).fileName(), bytes);
        const QList<std::shared_ptr<TDSourcedStory>> stories = ReadStories(part);
        if (stories.isEmpty())
            throw TDError(QStringLiteral("В нём нет ни одного материала (элемента <Story>), это не документ "
                                         "InCopy."));
        fParts.append(part);
        for (const std::shared_ptr<TDSourcedStory>& story : stories)
            AddStory(story);
    } catch (const TDError& e) {
        throw TDError(QStringLiteral("Документ InCopy «%1» не открыт. %2").arg(shown, e.Message()));
    }
}

namespace {

// Reads one entry of a package whole, refusing it above maxBytes.
QByteArray ReadEntry(zip_t* zip, zip_int64_t index, const QString& name, qint64 maxBytes) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0)
        throw TDError(QStringLiteral("Часть «%1» не читается: %2")
                          .arg(name, QString::fromLocal8Bit(zip_strerror(zip))));
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw TDError(QStringLiteral("Часть «%1» зашифрована.").arg(name));
    if (!(st.valid & ZIP_STAT_SIZE) || qint64(st.size) > maxBytes)
        throw TDError(QStringLiteral("Часть «%1» слишком велика (%2 МБ): читаются части не больше %3 МБ.")
                          .arg(name, Megabytes(qint64(st.size)), Megabytes(maxBytes)));
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        throw TDError(QStringLiteral("Часть «%1» не читается: %2")
                          .arg(name, QString::fromLocal8Bit(zip_strerror(zip))));
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = st.size > 0 ? zip_fread(file, bytes.data(), st.size) : 0;
    char extra = 0;
    const zip_int64_t more = read == zip_int64_t(st.size) ? zip_fread(file, &extra, 1) : 0;
    const QString error = QString::fromLocal8Bit(zip_error_strerror(zip_file_get_error(file)));
    zip_fclose(file);
    if (read != zip_int64_t(st.size) || more != 0)
        throw TDError(QStringLiteral("Часть «%1» повреждена: %2").arg(name, error));
    return bytes;
}

} // namespace

void TDStoryFile::ReadIdml(const Limits& limits) {
    const QString shown = Shown(fSourceFileName);
    const QString failed = QStringLiteral("Пакет InDesign «%1» не открыт. %2");
    int errorCode = 0;
    zip_t* zip = zip_open(QFile::encodeName(fSourceFileName).constData(), ZIP_RDONLY, &errorCode);
    if (!zip) {
        if (errorCode == ZIP_ER_NOZIP)
            throw TDError(failed.arg(shown, QStringLiteral("Файл не является ZIP-архивом, а пакет IDML — "
                                                           "ZIP-архив.")));
        if (errorCode == ZIP_ER_INCONS)
            throw TDError(failed.arg(shown, QStringLiteral("ZIP-архив повреждён.")));
        throw TDError(failed.arg(shown, ZipErrorText(errorCode)));
    }
    fPackage = std::make_unique<Package>();
    fPackage->Zip = zip;
    try {
        const zip_int64_t mimetype = zip_name_locate(zip, kMimetypeName, 0);
        if (mimetype >= 0) {
            const QByteArray value =
                ReadEntry(zip, mimetype, QString::fromLatin1(kMimetypeName), 1024).trimmed();
            if (value != kIdmlMimetype)
                throw TDError(
                    QStringLiteral("Это не пакет IDML: его тип «%1».").arg(QString::fromUtf8(value)));
        }
        const zip_int64_t designmap = zip_name_locate(zip, "designmap.xml", 0);
        if (designmap < 0)
            throw TDError(QStringLiteral("В нём нет части «designmap.xml», это не пакет IDML."));
        const QByteArray map =
            ReadEntry(zip, designmap, QStringLiteral("designmap.xml"), limits.MaxPartBytes);

        // The stories, in the order the designmap lists them.
        QStringList storyNames;
        QXmlStreamReader reader(map);
        while (!reader.atEnd()) {
            reader.readNext();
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
                              .arg(reader.errorString())
                              .arg(reader.lineNumber())
                              .arg(reader.columnNumber()));

        qint64 total = 0;
        for (const QString& name : storyNames) {
            const zip_int64_t index = zip_name_locate(zip, name.toUtf8().constData(), 0);
            if (index < 0)
                throw TDError(QStringLiteral("В нём нет части «%1», указанной в «designmap.xml».").arg(name));
            const QByteArray bytes = ReadEntry(zip, index, name, limits.MaxPartBytes);
            total += bytes.size();
            if (total > limits.MaxTotalBytes)
                throw TDError(
                    QStringLiteral("Материалы вместе больше %1 МБ.").arg(Megabytes(limits.MaxTotalBytes)));
            auto part = std::make_shared<TDStoryPart>(name, bytes);
            for (const std::shared_ptr<TDSourcedStory>& story : ReadStories(part))
                AddStory(story);
            fParts.append(part);
            fPackage->PartEntries.insert(name, index);
        }
    } catch (const TDError& e) {
        throw TDError(failed.arg(shown, e.Message()));
    }
}

bool TDStoryFile::Modified() const {
    for (const std::shared_ptr<TDStoryPart>& part : fParts) {
        if (part->Changed())
            return true;
    }
    return false;
}

void TDStoryFile::SaveAs(const QString& fileName) const {
    const QString shown = Shown(fileName);
    const QFileInfo target(fileName);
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
    const QByteArray bytes = fParts.first()->ToBytes();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TDError(QStringLiteral("Не удаётся записать файл «%1»: %2").arg(shown, file.errorString()));
}

void TDStoryFile::SaveIdml(const QString& fileName) const {
    const QString shown = Shown(fileName);
    const QString failed = QStringLiteral("Не удаётся записать пакет «%1»: %2");
    zip_t* src = fPackage->Zip;
    int errorCode = 0;
    // libzip writes a temporary file beside the target and renames it at the end, so a failed save
    // leaves no half-written package (nor damages an earlier file of that name).
    zip_t* out = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!out)
        throw TDError(failed.arg(shown, ZipErrorText(errorCode)));

    QList<QByteArray> buffers; // the data of new entries must live until the archive is closed
    auto fail = [&](const QString& what) {
        const QString text =
            failed.arg(shown, what + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(out)));
        zip_discard(out);
        throw TDError(text);
    };
    auto addBuffer = [&](const char* name, const QByteArray& bytes, zip_int32_t method) {
        buffers.append(bytes);
        zip_source_t* source =
            zip_source_buffer(out, buffers.last().constData(), zip_uint64_t(bytes.size()), 0);
        if (!source)
            fail(QString::fromUtf8(name));
        const zip_int64_t index = zip_file_add(out, name, source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source);
            fail(QString::fromUtf8(name));
        }
        zip_set_file_compression(out, zip_uint64_t(index), method, 0);
        return index;
    };

    // The type first, stored, so that the package is recognised by its first bytes; with the time of
    // the package's own type entry (or of its designmap), so that saving the same letters twice writes
    // the same bytes.
    const zip_int64_t type = addBuffer(kMimetypeName, kIdmlMimetype, ZIP_CM_STORE);
    for (const char* dated : {kMimetypeName, "designmap.xml"}) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(src, dated, 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME)) {
            zip_file_set_mtime(out, zip_uint64_t(type), st.mtime, 0);
            break;
        }
    }

    QHash<zip_int64_t, std::shared_ptr<TDStoryPart>> changed;
    for (const std::shared_ptr<TDStoryPart>& part : fParts) {
        if (part->Changed())
            changed.insert(fPackage->PartEntries.value(part->Name()), part);
    }

    const zip_int64_t count = zip_get_num_entries(src, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(src, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!name)
            fail(QStringLiteral("запись %1").arg(i));
        if (qstrcmp(name, kMimetypeName) == 0)
            continue;
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(src, zip_uint64_t(i), 0, &st);
        const zip_int32_t method =
            (st.valid & ZIP_STAT_COMP_METHOD) ? zip_int32_t(st.comp_method) : ZIP_CM_DEFLATE;
        zip_int64_t index = -1;
        if (changed.contains(i)) {
            index = addBuffer(name, changed.value(i)->ToBytes(),
                              method == ZIP_CM_STORE ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
        } else if (name[0] != 0 && name[qstrlen(name) - 1] == '/') {
            index = zip_dir_add(out, name, ZIP_FL_ENC_GUESS);
            if (index < 0)
                fail(QString::fromUtf8(name));
        } else {
            // Copied as it is stored, without unpacking and packing again.
            zip_source_t* source = zip_source_zip(out, src, zip_uint64_t(i), ZIP_FL_COMPRESSED, 0, -1);
            if (!source)
                fail(QString::fromUtf8(name));
            index = zip_file_add(out, name, source, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zip_source_free(source);
                fail(QString::fromUtf8(name));
            }
            zip_set_file_compression(out, zip_uint64_t(index), method, 0);
        }
        if (st.valid & ZIP_STAT_MTIME)
            zip_file_set_mtime(out, zip_uint64_t(index), st.mtime, 0);
    }
    if (zip_close(out) != 0)
        fail(QStringLiteral("запись на диск"));
}
