#pragma once

#include "core/dictionaryset.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <zip.h>

// Dictionaries for the host tests: a few unambiguous words, two ambiguous ones (нёбо with a
// default level other than 0), a morphology base shared by two forms and the rules of «всё».
inline void FillTestDictionaries(TDDictionarySet& dicts) {
    for (const char16_t* w : {u"ещё", u"пришёл", u"её", u"ёлка", u"ёлки", u"ёлку", u"зелёная", u"зелёную"})
        dicts.Dictionary.Add(QString::fromUtf16(w));
    dicts.Duals.AddLine(QStringLiteral("всё\t0"));
    dicts.Duals.AddLine(QStringLiteral("нёбо\t-1"));
    dicts.Morphology.AddLine(QStringLiteral("ёлка\tёлк"));
    dicts.Morphology.AddLine(QStringLiteral("ёлки\tёлк"));
    dicts.Morphology.AddLine(QStringLiteral("ёлку\tёлк"));
    dicts.ContextRegs.AddLine(QStringLiteral("всё\tвсе\\s+равно\t2"));
    dicts.ContextRegs.AddLine(QStringLiteral("всё\tвсе\\s+мы\t-999"));
}

// One entry of a ZIP archive as the tests write and read it.
struct ZipEntry {
    QString Name;
    QByteArray Data;
    bool Stored = false;        // written without compression
    qint64 CompressedSize = -1; // as read
};

// Writes a ZIP archive with the entries in order; returns false when libzip fails.
inline bool WriteZip(const QString& path, const QList<ZipEntry>& entries) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    for (const ZipEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(zip, e.Data.constData(), zip_uint64_t(e.Data.size()), 0);
        const zip_int64_t i = zip_file_add(zip, e.Name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            zip_discard(zip);
            return false;
        }
        zip_set_file_compression(zip, zip_uint64_t(i), e.Stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(zip) == 0;
}

// Reads every entry of a ZIP archive, in the archive's order (Stored tells the compression).
inline QList<ZipEntry> ReadZip(const QString& path) {
    QList<ZipEntry> entries;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return entries;
    const zip_int64_t n = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(zip, zip_uint64_t(i), 0, &st);
        ZipEntry e;
        e.Name = QString::fromUtf8(st.name);
        e.Stored = st.comp_method == ZIP_CM_STORE;
        e.CompressedSize = qint64(st.comp_size);
        e.Data.resize(qsizetype(st.size));
        zip_file_t* f = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (f) {
            if (st.size > 0)
                zip_fread(f, e.Data.data(), st.size);
            zip_fclose(f);
        }
        entries.append(e);
    }
    zip_discard(zip);
    return entries;
}

inline const ZipEntry* FindEntry(const QList<ZipEntry>& entries, const QString& name) {
    for (const ZipEntry& e : entries) {
        if (e.Name == name)
            return &e;
    }
    return nullptr;
}

inline QString ReadFileText(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

inline void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// What an XML part holds as structure and text (adjacent text pieces joined), so that two parts can be
// compared apart from how their characters are written. Empty when the XML is broken.
inline QStringList XmlItems(const QByteArray& xml) {
    QStringList items;
    QXmlStreamReader reader(xml);
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isCharacters()) {
            text += reader.text();
            continue;
        }
        if (!text.isEmpty())
            items << text;
        text.clear();
        if (reader.isStartElement()) {
            QString item = QLatin1Char('<') + reader.qualifiedName().toString();
            for (const QXmlStreamAttribute& a : reader.attributes())
                item +=
                    QLatin1Char(' ') + a.qualifiedName().toString() + QLatin1Char('=') + a.value().toString();
            items << item;
        } else if (reader.isEndElement()) {
            items << QStringLiteral("</") + reader.qualifiedName().toString();
        } else if (reader.isProcessingInstruction()) {
            items << QStringLiteral("<?") + reader.processingInstructionTarget().toString() +
                         reader.processingInstructionData().toString();
        }
    }
    return reader.hasError() ? QStringList() : items;
}

// Converts Markdown to an ICML file with pandoc. Returns the file's path, or an empty string with the
// reason in why when pandoc is not installed or fails.
inline QString PandocIcml(const QString& dir, const QString& name, const QString& markdown, QString& why) {
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty()) {
        why =
            QStringLiteral("pandoc is not installed (Debian package \"pandoc\"); the ICML made from Markdown "
                           "cannot be generated");
        return QString();
    }
    const QString md = QDir(dir).filePath(name + QStringLiteral(".md"));
    const QString icml = QDir(dir).filePath(name + QStringLiteral(".icml"));
    WriteFileBytes(md, markdown.toUtf8());
    QProcess pandoc;
    pandoc.start(QStringLiteral("pandoc"),
                 {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("markdown"),
                  QStringLiteral("-t"), QStringLiteral("icml"), QStringLiteral("-o"), icml, md});
    if (!pandoc.waitForFinished(60000) || pandoc.exitCode() != 0 || !QFileInfo::exists(icml)) {
        why = QStringLiteral("pandoc failed: ") + QString::fromUtf8(pandoc.readAllStandardError());
        return QString();
    }
    return icml;
}
