// The window and the command-line tool share the review session: the window's "Согласиться с
// предложенным" over the whole list and "Заменить " write the same letters as `tarv-cli apply`.

#include "core/dictionaryset.h"
#include "core/filetypes.h"
#include "documents/document.h"
#include "documents/documentsaving.h"
#include "review/filesource.h"
#include "tests/cli/runcli.h"
#include "tests/core/testfiles.h"
#include "ui/candidatetreeview.h"
#include "ui/mainform.h"

#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, and the isEmpty check on the tool's copy
// then fails, so two missing outputs never pass as equal.
QByteArray FileBytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(WindowAndCli, AgreeAndReplaceInTheWindowWritesWhatApplyWrites) {
    const QString novel = QStringLiteral(TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt");
    const QString sample = QStringLiteral(TARV_SOURCE_DIR "/data/samples/sample.fb2");
    const QString dicts = QStringLiteral(TARV_SOURCE_DIR "/data/dictionaries");
    QStringList documents = {sample};
    // The sample document is always checked; the novel is added only when that file exists.
    if (QFileInfo::exists(novel))
        documents << novel;
    for (const QString& source : documents) {
        // Each pass gets a fresh folder, and every copy keeps the source's extension, so the tool,
        // the window and SaveTypeIndexOfExt all see one file type.
        TestFolder dir;
        const QString ext = ExtractFileExt(source);
        const QString doc = dir.Path(QStringLiteral("book") + ext);
        ASSERT_TRUE(QFile::copy(source, doc));

        const QString fromCli = dir.Path(QStringLiteral("cli") + ext);
        const CliResult cli = RunCli({QStringLiteral("apply"), QStringLiteral("--dictionaries"), dicts, doc,
                                      QStringLiteral("-o"), fromCli});
        // The run must end with code 1 for the comparison to go on; otherwise the tool's error
        // output is printed.
        ASSERT_EQ(cli.code, 1) << cli.err.toStdString();

        // Emptying the global set makes the window load its dictionaries from the given folder,
        // not keep any left from an earlier pass.
        GlobalDictionaries().Clear();
        TMainForm::Environment env;
        env.SettingsFileName = dir.Path(QStringLiteral("tarv.ini"));
        env.DictionaryFolder = dicts;
        env.UserName = QStringLiteral("user");
        TMainForm window(env);
        window.SetMessageBoxAnswer(QMessageBox::Ok);
        window.SetSearchWordsWithYo(false);
        ASSERT_TRUE(window.FileOpen(doc));
        // With no entries the two actions would change nothing, and the last check would fail for
        // that reason instead.
        window.act_FindAllExecute();
        ASSERT_GT(window.Entries().Count(), 0);
        // Every word form selected, then the popup's "Согласиться с предложенным" and "Заменить ".
        auto* list = window.findChild<TDCandidateTreeView*>(QStringLiteral("vst_Main"));
        ASSERT_NE(list, nullptr);
        list->selectAll();
        window.act_ListChangeCheckStateExecute(0);
        window.act_ReplaceEExecute();
        auto* fileSource = dynamic_cast<TDFileSource*>(&window.Session().Source());
        ASSERT_NE(fileSource, nullptr);
        TDDocument* document = &fileSource->Document();
        const QString fromWindow = dir.Path(QStringLiteral("window") + ext);
        // The plan uses the document's file encoding on both sides and the save type picked by the
        // extension, so the bytes can match the tool's output exactly.
        SaveDocument(
            *document, fromWindow,
            NewStyleSavePlan(document->FileEncoding(), document->FileEncoding(), SaveTypeIndexOfExt(ext)));
        const QByteArray a = FileBytes(fromCli);
        const QByteArray b = FileBytes(fromWindow);
        EXPECT_FALSE(a.isEmpty());
        EXPECT_TRUE(a == b) << source.toStdString() << ": the window's copy differs from tarv-cli's";
        // Comparing with the untouched copy rules out a pass where neither side changed anything.
        EXPECT_NE(a, FileBytes(doc));
    }
}
