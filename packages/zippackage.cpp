/*
 * Opens a ZIP package held in memory with libzip, reads its entries under size limits, and writes
 * a new archive in memory in which chosen entries get new bytes and the rest are copied. Open
 * keeps the bytes inside the package, since libzip's buffer source reads them in place while the
 * archive is open, and lists each entry with its raw name, sizes, method and encryption. Read
 * checks the stated sizes against Limits before unpacking and adds each successful read to a
 * running total. Write rebuilds the archive from those entries in their order, with the mimetype
 * entry first and stored.
 */
#include "packages/zippackage.h"

#include "core/error.h"

#include <zip.h>

namespace {

const char kMimetypeName[] = "mimetype";

QString Megabytes(qint64 bytes) {
    // Rounds up to whole mebibytes: 1 byte gives 1, 1 048 576 gives 1, 1 048 577 gives 2.
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

QString ErrorText(zip_error_t* error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = ErrorText(&error);
    zip_error_fini(&error);
    return text;
}

// The message of an archive that libzip does not open.
QString OpenFailure(int code) {
    switch (code) {
    case ZIP_ER_NOZIP:
        return QStringLiteral("Файл не является ZIP-архивом.");
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_EOF:
        return QStringLiteral("ZIP-архив повреждён.");
    default:
        return QStringLiteral("ZIP-архив не читается: %1").arg(ErrorText(code));
    }
}

// Why an archive being written refused its last step, in words for the user.
QString WriteFailure(zip_t* out) {
    // ZIP_ER_EXISTS comes from zip_file_add when two entries of the source archive share a name.
    switch (zip_error_code_zip(zip_get_error(out))) {
    case ZIP_ER_EXISTS:
        return QStringLiteral("в архиве две части с этим именем.");
    case ZIP_ER_INVAL:
        return QStringLiteral("недопустимое имя части.");
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_COMPRESSED_DATA:
        return QStringLiteral("часть повреждена.");
    default:
        return QStringLiteral("ошибка архива (%1).").arg(QString::fromLocal8Bit(zip_strerror(out)));
    }
}

// The bytes of a zip_source_t that holds a written archive.
QByteArray SourceBytes(zip_source_t* source) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_open(source) != 0)
        return QByteArray();
    QByteArray bytes;
    // The result stays empty when the source cannot be opened, states no size or reads short;
    // Write treats empty as failure.
    if (zip_source_stat(source, &st) == 0 && (st.valid & ZIP_STAT_SIZE)) {
        bytes.resize(qsizetype(st.size));
        const zip_int64_t read = st.size > 0 ? zip_source_read(source, bytes.data(), st.size) : 0;
        if (read != zip_int64_t(st.size))
            bytes.clear();
    }
    zip_source_close(source);
    return bytes;
}

} // namespace

// The archive libzip reads.
struct TDZipPackage::Archive {
    zip_t* Zip = nullptr;
    // zip_discard closes the read-only archive without writing and releases the buffer source it
    // took over in Open.
    ~Archive() {
        if (Zip)
            zip_discard(Zip);
    }
};

TDZipPackage::~TDZipPackage() = default;

std::unique_ptr<TDZipPackage> TDZipPackage::Open(QByteArray bytes, const QString& shownName) {
    return Open(std::move(bytes), shownName, Limits());
}

std::unique_ptr<TDZipPackage> TDZipPackage::Open(QByteArray bytes, const QString& shownName,
                                                 const Limits& limits) {
    // The bytes are moved into the package first: the buffer source created below reads them in
    // place (freep 0), so they must stay with the package for its whole life.
    std::unique_ptr<TDZipPackage> package(new TDZipPackage);
    package->fBytes = std::move(bytes);
    package->fShownName = shownName;
    package->fLimits = limits;
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer is no archive; libzip would open it as a new, empty one.
    if (package->fBytes.isEmpty())
        throw TDError(OpenFailure(ZIP_ER_NOZIP));
    zip_source_t* source = zip_source_buffer_create(package->fBytes.constData(),
                                                    zip_uint64_t(package->fBytes.size()), 0, &error);
    if (!source) {
        const QString text = ErrorText(&error);
        zip_error_fini(&error);
        throw TDError(QStringLiteral("ZIP-архив не читается: %1").arg(text));
    }
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!zip) {
        const int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        // On failure the archive has not taken the source, so it is freed here; on success the
        // archive owns it.
        zip_source_free(source);
        throw TDError(OpenFailure(code));
    }
    zip_error_fini(&error);
    package->fArchive = std::make_unique<Archive>();
    package->fArchive->Zip = zip;

    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            throw TDError(QStringLiteral("ZIP-архив повреждён: запись %1 не читается.").arg(i + 1));
        Entry e;
        // The raw name is kept so that Write adds the entry under the same bytes; Name is libzip's
        // UTF-8 form, used for lookups and messages.
        e.RawName = QByteArray(zip_get_name(zip, zip_uint64_t(i), ZIP_FL_ENC_RAW));
        e.Name = QString::fromUtf8(st.name);
        // -1 marks a size the archive does not state; Read refuses such an entry.
        e.Size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
        e.PackedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : -1;
        e.Stored = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method == ZIP_CM_STORE;
        e.Encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        e.IsFolder = e.Name.endsWith(QLatin1Char('/'));
        // With duplicate names Find gives the first entry, while fEntries keeps all of them for
        // Write.
        if (!package->fIndex.contains(e.Name))
            package->fIndex.insert(e.Name, int(i));
        package->fEntries.append(e);
    }
    return package;
}

int TDZipPackage::Find(const QString& name) const {
    return fIndex.value(name, -1);
}

QByteArray TDZipPackage::Read(const QString& name) {
    const int index = Find(name);
    if (index < 0)
        throw TDError(QStringLiteral("В нём нет части «%1».").arg(name));
    return Read(index);
}

QByteArray TDZipPackage::Read(int index) {
    const Entry& e = fEntries.at(index);
    if (e.Encrypted)
        throw TDError(QStringLiteral("Часть «%1» зашифрована: документы, защищённые паролем, не открываются.")
                          .arg(e.Name));
    // Everything is decided from the sizes the archive states, before a byte is unpacked; the
    // reading below stops at the stated size, so a size that lies cannot make it unpack more.
    if (e.Size < 0 || e.PackedSize < 0)
        throw TDError(QStringLiteral("Часть «%1» повреждена: архив не называет её размер.").arg(e.Name));
    if (e.Size > fLimits.MaxEntryBytes)
        throw TDError(QStringLiteral("Часть «%1» слишком велика (%2 МБ): читаются части не больше %3 МБ.")
                          .arg(e.Name, Megabytes(e.Size), Megabytes(fLimits.MaxEntryBytes)));
    // The ratio test allows 4096 bytes of slack for tiny entries: were MaxRatio 100, 1 000 packed
    // bytes could state at most 104 096 unpacked.
    if (e.Size > fLimits.MaxRatio * e.PackedSize + 4096)
        throw TDError(
            QStringLiteral("Часть «%1» занимает в архиве %2 байт, а распакованной заявлена в %3 байт: "
                           "так сжать настоящий текст нельзя. Архив повреждён или собран, чтобы "
                           "переполнить память («zip-бомба»); он не открыт.")
                .arg(e.Name)
                .arg(e.PackedSize)
                .arg(e.Size));
    // fTotalRead counts every successful Read, so reading the same part twice counts it twice.
    if (fTotalRead + e.Size > fLimits.MaxTotalBytes)
        throw TDError(QStringLiteral("Части документа вместе больше %1 МБ: такие документы не открываются.")
                          .arg(Megabytes(fLimits.MaxTotalBytes)));
    zip_t* zip = fArchive->Zip;
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        throw TDError(QStringLiteral("Часть «%1» не читается: %2")
                          .arg(e.Name, QString::fromLocal8Bit(zip_strerror(zip))));
    QByteArray bytes(qsizetype(e.Size), Qt::Uninitialized);
    const zip_int64_t read = e.Size > 0 ? zip_fread(file, bytes.data(), zip_uint64_t(e.Size)) : 0;
    char extra = 0;
    // One more byte is asked for after the stated size: data there, or an error (-1), means the
    // stated size was false and the entry is refused.
    const zip_int64_t more = read == e.Size ? zip_fread(file, &extra, 1) : 0;
    // The error text is taken before zip_fclose frees the file.
    const QString error = ErrorText(zip_file_get_error(file));
    zip_fclose(file);
    if (read != e.Size || more != 0)
        throw TDError(QStringLiteral("Часть «%1» повреждена: %2").arg(e.Name, error));
    fTotalRead += e.Size;
    return bytes;
}

QByteArray TDZipPackage::Write(const QHash<QString, QByteArray>& replaced) const {
    zip_t* src = fArchive->Zip;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target) {
        const QString text = ErrorText(&error);
        zip_error_fini(&error);
        throw TDError(QStringLiteral("Пакет не собран: %1").arg(text));
    }
    // zip_close and zip_discard release the archive's reference to target; this extra reference
    // keeps it alive for SourceBytes and is dropped by the later zip_source_free calls.
    zip_source_keep(target); // it outlives the archive written into it
    zip_t* out = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!out) {
        const QString text = ErrorText(&error);
        zip_error_fini(&error);
        zip_source_free(target);
        throw TDError(QStringLiteral("Пакет не собран: %1").arg(text));
    }
    zip_error_fini(&error);

    QList<QByteArray> buffers; // the data of new entries must live until the archive is closed
    // fail builds its message from out's error before discarding it, drops target's kept reference
    // and throws, so a failure at any later step leaves nothing open.
    auto fail = [&](const QString& what) {
        const QString text = QStringLiteral("Пакет не собран: %1: %2").arg(what, WriteFailure(out));
        zip_discard(out);
        zip_source_free(target);
        throw TDError(text);
    };
    // Time and attributes of the entry as it was.
    auto keepDetails = [&](zip_int64_t from, zip_int64_t to) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(src, zip_uint64_t(from), 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME))
            zip_file_set_mtime(out, zip_uint64_t(to), st.mtime, 0);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(src, zip_uint64_t(from), 0, &system, &attributes) == 0)
            zip_file_set_external_attributes(out, zip_uint64_t(to), 0, system, attributes);
    };
    auto addBuffer = [&](const Entry& e, const QByteArray& bytes, zip_int32_t method) {
        // libzip reads buffer sources only at zip_close and does not copy them (freep 0); the list
        // holds a QByteArray sharing the data, whose block does not move when the list grows.
        buffers.append(bytes);
        zip_source_t* source =
            zip_source_buffer(out, buffers.last().constData(), zip_uint64_t(bytes.size()), 0);
        if (!source)
            fail(e.Name);
        const zip_int64_t index = zip_file_add(out, e.RawName.constData(), source, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            zip_source_free(source);
            fail(e.Name);
        }
        zip_set_file_compression(out, zip_uint64_t(index), method, 0);
        return index;
    };

    // The type first and stored, so that the package is recognised by its first bytes.
    const QString mimetypeName = QString::fromLatin1(kMimetypeName);
    const int mimetype = Find(mimetypeName);
    // A mimetype the archive lacks but replaced supplies is added new; any other name in replaced
    // that the archive lacks is not written at all.
    if (mimetype < 0 && replaced.contains(mimetypeName)) {
        Entry e;
        e.Name = mimetypeName;
        e.RawName = QByteArray(kMimetypeName);
        addBuffer(e, replaced.value(mimetypeName), ZIP_CM_STORE);
    } else if (mimetype >= 0) {
        const Entry& e = fEntries[mimetype];
        QByteArray bytes = replaced.value(e.Name);
        // Unless replaced, the type is unpacked rather than copied packed, so that it can be
        // written stored whatever its method was.
        if (!replaced.contains(e.Name)) {
            zip_file_t* file = zip_fopen_index(src, zip_uint64_t(mimetype), 0);
            if (!file)
                fail(e.Name);
            char buffer[4096];
            zip_int64_t n = 0;
            // A type is a line of text; a "mimetype" of more than 64 KiB is no type.
            while (bytes.size() <= 65536 && (n = zip_fread(file, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, qsizetype(n));
            zip_fclose(file);
            // n < 0 is a read error; a size over 64 KiB stops the loop after at most one more 4
            // KiB block.
            if (n < 0 || bytes.size() > 65536)
                fail(e.Name);
        }
        keepDetails(mimetype, addBuffer(e, bytes, ZIP_CM_STORE));
    }

    for (int i = 0; i < fEntries.size(); ++i) {
        if (i == mimetype)
            continue;
        const Entry& e = fEntries[i];
        zip_stat_t st;
        zip_stat_init(&st);
        zip_stat_index(src, zip_uint64_t(i), 0, &st);
        // The original method is kept; an entry whose method is not stated is deflated.
        const zip_int32_t method =
            (st.valid & ZIP_STAT_COMP_METHOD) ? zip_int32_t(st.comp_method) : ZIP_CM_DEFLATE;
        zip_int64_t index = -1;
        if (replaced.contains(e.Name)) {
            // New bytes of a stored entry stay stored; new bytes of an entry of any other method
            // are deflated.
            index =
                addBuffer(e, replaced.value(e.Name), method == ZIP_CM_STORE ? ZIP_CM_STORE : ZIP_CM_DEFLATE);
        } else if (e.IsFolder && e.Size == 0) {
            index = zip_dir_add(out, e.RawName.constData(), ZIP_FL_ENC_GUESS);
            if (index < 0)
                fail(e.Name);
        } else {
            // Copied as it is packed, without unpacking and packing again.
            zip_source_t* source = zip_source_zip(out, src, zip_uint64_t(i), ZIP_FL_COMPRESSED, 0, -1);
            if (!source)
                fail(e.Name);
            index = zip_file_add(out, e.RawName.constData(), source, ZIP_FL_ENC_GUESS);
            if (index < 0) {
                zip_source_free(source);
                fail(e.Name);
            }
            // The method set is the one the data is already packed with, so the packed bytes go in
            // as they are instead of being packed again.
            zip_set_file_compression(out, zip_uint64_t(index), method, 0);
        }
        // Each written entry takes the original's time and external attributes, where the original
        // states them.
        keepDetails(i, index);
    }
    int commentLength = 0;
    // The archive comment is copied as raw bytes.
    if (const char* comment = zip_get_archive_comment(src, &commentLength, ZIP_FL_ENC_RAW);
        comment && commentLength > 0)
        zip_set_archive_comment(out, comment, zip_uint16_t(commentLength));
    // zip_close does the actual packing into target, so a failure of any entry's data surfaces
    // here.
    if (zip_close(out) != 0)
        fail(QStringLiteral("запись"));
    const QByteArray bytes = SourceBytes(target);
    zip_source_free(target);
    if (bytes.isEmpty())
        throw TDError(QStringLiteral("Пакет не собран: архив в памяти не читается."));
    return bytes;
}
