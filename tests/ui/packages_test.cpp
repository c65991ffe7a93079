/*
 * Builds a docx, an odt and an epub with a packagetest helper, plus an fb2.zip by hand. It then
 * takes each one through a test window: open, find all, replace, save. If the helper cannot build
 * a file, the whole test is skipped with the reason it gave. ChooseFileHook records the offered
 * filters and accepts the proposed name, so each save writes «Name (ё).ext» beside its source.
 */
#include "core/contextentries.h"
#include "review/filesource.h"
#include "tests/documents/packagetesting.h"
#include "tests/ui/windowtesting.h"

#include <QFile>
#include <gtest/gtest.h>

// The window opens an office document and an e-book of each kind in file mode like any other file:
// analysis, replacement, and "Сохранить как..." writing «Name (ё).ext» of the same type.
TEST(PackagesInWindow, EachKindOpensReplacesAndSavesAsItsOwnType) {
    TestFolder dir;
    QString why;
    QStringList files;
    for (const QString& format : {QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("epub")}) {
        // An empty path means the file could not be made; why then holds the reason passed to
        // GTEST_SKIP.
        const QString path = packagetest::Pandoc(dir.Path(QString()), QStringLiteral("Книга"), format, why);
        if (path.isEmpty())
            GTEST_SKIP() << why.toStdString();
        files << path;
    }
    // The book holds «пришел» and «еще», two words that the replacement turns into their ё forms.
    const QString fb2zip = dir.Path(QStringLiteral("Роман.fb2.zip"));
    ASSERT_TRUE(
        WriteZip(fb2zip, {{QStringLiteral("Роман.fb2"),
                           QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<FictionBook><body>"
                                          "<p>Он пришел, и еще раз.</p></body></FictionBook>\n")
                               .toUtf8()}}));
    files << fb2zip;

    Window w(dir);
    // The open dialog offers every kind.
    TDFileSource source;
    const QString all = source.OpenFilters().first();
    for (const char* pattern : {"*.docx", "*.odt", "*.epub", "*.fb2.zip"})
        EXPECT_TRUE(all.contains(QLatin1String(pattern))) << all.toStdString();

    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(w->FileOpen(file)) << w->LastMessage().toStdString();
        w->act_FindAllExecute();
        ASSERT_GE(w->Entries().Count(), 2);
        w->act_ReplaceEExecute();
        EXPECT_TRUE(w->DocumentChanged());
        QStringList filters;
        // Returning the proposed FileName unchanged accepts the save under the name the window
        // suggests.
        w->ChooseFileHook = [&](const TMainForm::TDFileChoice& c) {
            filters = c.Filters;
            return c.FileName;
        };
        w->act_FileSaveExecute();
        // ".fb2.zip" is kept whole, because suffix() would give only "zip". So "Роман.fb2.zip"
        // becomes "Роман (ё).fb2.zip", and "Книга.docx" becomes "Книга (ё).docx".
        const QString ext = file.endsWith(QLatin1String(".fb2.zip"))
                                ? QStringLiteral(".fb2.zip")
                                : QLatin1Char('.') + QFileInfo(file).suffix();
        const QString saved = file.left(file.size() - ext.size()) + QStringLiteral(" (ё)") + ext;
        ASSERT_TRUE(QFile::exists(saved)) << w->LastMessage().toStdString();
        ASSERT_EQ(filters.size(), 1);
        // Exactly one filter is offered, and it names the extension of the kind being saved.
        EXPECT_TRUE(filters.first().contains(QStringLiteral("*") + ext));
        EXPECT_FALSE(w->DocumentChanged());
        // Only letters changed, and «ещё», «пришёл» are there.
        int letters = 0;
        // The per-entry counts from CompareEntries are summed, and the total must reach at least
        // 2.
        for (const int n : packagetest::CompareEntries(file, saved))
            letters += n;
        EXPECT_GE(letters, 2);
    }
}
