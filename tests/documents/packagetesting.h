#pragma once

// Helpers of the package tests: packages made at test time by pandoc and LibreOffice, and the
// comparison of two packages entry by entry.

#include "documents/document.h"
#include "tests/hosts/hosttesting.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace packagetest {

// A Markdown text with bold inside words (split runs), a footnote, a table and two headings.
inline QString Markdown() {
    return QStringLiteral("# Зеленая елка\n\n"
                          "Мы **ещ**е раз увидели зел*ен*ую елку и все равно пришли.[^1]\n\n"
                          "| Колонка | Еще |\n|---|---|\n| елка | пришел |\n\n"
                          "Второй абзац: «еще» и **елки**, & знак.\n\n"
                          "# Глава вторая\n\n"
                          "Он пришел домой.\n\n"
                          "[^1]: Сноска: еще елка.\n");
}

// Converts Markdown to format ("docx", "odt", "epub") with pandoc; an empty string with the reason in why
// when pandoc is not installed or fails.
inline QString Pandoc(const QString& dir, const QString& name, const QString& format, QString& why) {
    if (QStandardPaths::findExecutable(QStringLiteral("pandoc")).isEmpty()) {
        why = QStringLiteral("pandoc is not installed (Debian package \"pandoc\")");
        return QString();
    }
    const QString md = QDir(dir).filePath(name + QStringLiteral(".md"));
    const QString out = QDir(dir).filePath(name + QLatin1Char('.') + format);
    WriteFileBytes(md, Markdown().toUtf8());
    QProcess pandoc;
    QStringList args = {QStringLiteral("-f"), QStringLiteral("markdown"), QStringLiteral("-o"), out, md};
    if (format == QLatin1String("epub"))
        args << QStringLiteral("--toc") << QStringLiteral("--metadata") << QStringLiteral("title=Книга");
    pandoc.start(QStringLiteral("pandoc"), args);
    if (!pandoc.waitForFinished(60000) || pandoc.exitCode() != 0 || !QFileInfo::exists(out)) {
        why = QStringLiteral("pandoc failed: ") + QString::fromUtf8(pandoc.readAllStandardError());
        return QString();
    }
    return out;
}

// Converts a document to format ("docx", "odt") with LibreOffice, on a profile of its own in dir; an
// empty string with the reason in why when the office is not installed or fails.
inline QString Soffice(const QString& dir, const QString& input, const QString& format, QString& why) {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
        why = QStringLiteral("LibreOffice is not installed (soffice)");
        return QString();
    }
    const QString outDir = QDir(dir).filePath(QStringLiteral("office-") + format);
    QProcess office;
    office.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") +
                                                 QDir(dir).filePath(QStringLiteral("profile")),
                                             QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                                             format, QStringLiteral("--outdir"), outDir, input});
    const QString out =
        QDir(outDir).filePath(QFileInfo(input).completeBaseName() + QLatin1Char('.') + format);
    if (!office.waitForFinished(180000) || !QFileInfo::exists(out)) {
        why = QStringLiteral("LibreOffice failed: ") + QString::fromUtf8(office.readAllStandardError());
        return QString();
    }
    return out;
}

// Whether b is a with letters е/Е turned into ё/Ё (UTF-8) and nothing else; counts the letters.
inline bool OnlyYoDiffers(const QByteArray& a, const QByteArray& b, int& letters) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        // Е and Ё share their first byte.
        if (i > 0 && a[i - 1] == '\xD0' && b[i - 1] == '\xD0')
            --i;
        const QByteArray was = a.mid(i, 2);
        const QByteArray now = b.mid(i, 2);
        if (!((was == "\xD0\xB5" && now == "\xD1\x91") || (was == "\xD0\x95" && now == "\xD0\x81")))
            return false;
        ++letters;
        ++i;
    }
    return true;
}

// Compares two packages entry by entry: the same names in the same order, packed the same way, a
// "mimetype" first and stored; an entry differs only where е became ё. Returns the letters changed per
// entry.
inline QMap<QString, int> CompareEntries(const QString& before, const QString& after) {
    QMap<QString, int> changed;
    const QList<ZipEntry> a = ReadZip(before);
    const QList<ZipEntry> b = ReadZip(after);
    EXPECT_FALSE(a.isEmpty());
    EXPECT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i) {
        EXPECT_EQ(a[i].Name, b[i].Name);
        if (b[i].Name == QLatin1String("mimetype")) {
            EXPECT_EQ(i, 0);
            EXPECT_TRUE(b[i].Stored);
        } else {
            EXPECT_EQ(a[i].Stored, b[i].Stored) << a[i].Name.toStdString();
        }
        if (a[i].Data == b[i].Data)
            continue;
        int letters = 0;
        EXPECT_TRUE(OnlyYoDiffers(a[i].Data, b[i].Data, letters)) << a[i].Name.toStdString();
        changed[a[i].Name] = letters;
    }
    return changed;
}

// Writes «ё» over every «е» of the document's lines (as a replacement would), in the lines and the package.
inline int WriteYoEverywhere(TDDocument& document) {
    int letters = 0;
    const QStringList lines = document.CommonFile().Lines();
    for (int line = 0; line < lines.size(); ++line) {
        for (qsizetype pos = 0; pos < lines[line].size(); ++pos) {
            const QChar c = lines[line][pos];
            if (c != QChar(u'е') && c != QChar(u'Е'))
                continue;
            const QChar yo = c == QChar(u'е') ? QChar(u'ё') : QChar(u'Ё');
            if (document.Package())
                document.Package()->SetChar(line, pos, yo);
            document.CommonFile().SetChar(line, pos, yo);
            ++letters;
        }
    }
    return letters;
}

} // namespace packagetest
