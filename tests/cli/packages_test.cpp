/*
 * Runs tarv-cli on DOCX, ODT and EPUB packages that pandoc builds, checking the reported
 * positions, the written copy, a second pass and the refusal of an encoding option. The macro and
 * template extensions are copies of one DOCX package. A file that only starts like a ZIP archive
 * must fail and leave no output. Each step goes through RunCli, and written packages are compared
 * entry by entry with packagetest::CompareEntries.
 */
#include "runcli.h"
#include "tests/documents/packagetesting.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// tarv-cli reads .docx, .odt and .epub itself: check prints part:paragraph:position, apply writes
// «Name (ё).ext» in which only letters differ; a damaged package is an error and nothing is written.
TEST(CliPackages, CheckAndApplyWithoutAnOffice) {
    QTemporaryDir dir;
    const QString dicts = QStringLiteral(TARV_DICT_DIR);
    for (const QString& format : {QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("epub")}) {
        SCOPED_TRACE(format.toStdString());
        QString why;
        // Builds the test book with pandoc; an empty path together with a reason means pandoc
        // cannot be used.
        const QString path = packagetest::Pandoc(dir.path(), QStringLiteral("Книга"), format, why);
        if (path.isEmpty())
            GTEST_SKIP() << why.toStdString();
        const CliResult check =
            RunCli({QStringLiteral("check"), QStringLiteral("--dictionaries"), dicts, path});
        EXPECT_EQ(check.code, 1) << check.err.toStdString();
        // The part where each format keeps its text, followed by paragraph 2, position 4.
        const QString part = format == QLatin1String("docx")  ? QStringLiteral("word/document.xml:")
                             : format == QLatin1String("odt") ? QStringLiteral("content.xml:")
                                                              : QStringLiteral("EPUB/text/ch001.xhtml:");
        EXPECT_TRUE(check.out.contains(part + QStringLiteral("2:4  еще → ещё"))) << check.out.toStdString();

        const CliResult apply =
            RunCli({QStringLiteral("apply"), QStringLiteral("--dictionaries"), dicts, path});
        EXPECT_EQ(apply.code, 1) << apply.err.toStdString();
        const QString saved = QDir(dir.path()).filePath(QStringLiteral("Книга (ё).") + format);
        int letters = 0;
        // Sums the counts CompareEntries returns for the entries; at least 8 are expected.
        for (const int n : packagetest::CompareEntries(path, saved))
            letters += n;
        EXPECT_GE(letters, 8);
        // Read again, nothing is left to write.
        const CliResult again =
            RunCli({QStringLiteral("apply"), QStringLiteral("--dictionaries"), dicts, saved,
                    QStringLiteral("-o"), QDir(dir.path()).filePath(QStringLiteral("снова.") + format)});
        // Code 0 on the written copy: no candidates remain.
        EXPECT_EQ(again.code, 0) << again.err.toStdString();
        // The encodings of a package are its own.
        EXPECT_EQ(RunCli({QStringLiteral("apply"), QStringLiteral("--encoding"),
                          QStringLiteral("windows-1251"), QStringLiteral("--dictionaries"), dicts, path})
                      .code,
                  2);
    }
    // A document with macros and the templates are the same package, written with their own extension.
    QString why;
    const QString docx =
        packagetest::Pandoc(dir.path(), QStringLiteral("Макросы"), QStringLiteral("docx"), why);
    ASSERT_FALSE(docx.isEmpty()) << why.toStdString();
    for (const QString& ext : {QStringLiteral("docm"), QStringLiteral("dotx"), QStringLiteral("dotm")}) {
        const QString copy = QDir(dir.path()).filePath(QStringLiteral("Макросы.") + ext);
        // The same bytes under a new extension.
        ASSERT_TRUE(QFile::copy(docx, copy));
        const CliResult apply =
            RunCli({QStringLiteral("apply"), QStringLiteral("--dictionaries"), dicts, copy});
        EXPECT_EQ(apply.code, 1) << ext.toStdString() << apply.err.toStdString();
        int letters = 0;
        for (const int n : packagetest::CompareEntries(
                 copy, QDir(dir.path()).filePath(QStringLiteral("Макросы (ё).") + ext)))
            letters += n;
        EXPECT_GE(letters, 8) << ext.toStdString();
    }
    const QString broken = QDir(dir.path()).filePath(QStringLiteral("битый.docx"));
    // Starts with the ZIP local header signature, then plain text.
    WriteFileBytes(broken, "PK\x03\x04 не архив");
    const CliResult bad = RunCli({QStringLiteral("apply"), QStringLiteral("--dictionaries"), dicts, broken});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("битый.docx"))) << bad.err.toStdString();
    // No output file for the damaged package.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("битый (ё).docx"))));
}
