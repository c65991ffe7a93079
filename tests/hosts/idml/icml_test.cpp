/*
 * Tests reading and rewriting ICML story files. The fixture turns the shared Markdown into an ICML
 * file with pandoc and skips each test when that fails. Its tests either open that file with
 * TDStoryFile, or run a whole review through TDStoryFileHost (open, collect, analyse, agree, write
 * letters, save) and compare the saved file with the source character by character. The IcmlErrors
 * tests need no pandoc: they build ICML with icml::File or raw bytes to check large, broken,
 * foreign and oversized files.
 */
#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/error.h"
#include "core/word2replace.h"
#include "core/words2replace.h"
#include "hosts/idml/storyfile.h"
#include "hosts/idml/storyfilehost.h"
#include "tests/hosts/hosttesting.h"
#include "tests/hosts/idml/icmltesting.h"

#include <gtest/gtest.h>

namespace {

class IcmlFile : public ::testing::Test {
protected:
    void SetUp() override {
        FillTestDictionaries(dicts);
        QString why;
        path = PandocIcml(dir.path(), QStringLiteral("Статья"), icml::Markdown(), why);
        // An empty path means pandoc is missing or failed; why carries the reason into the skip
        // message.
        if (path.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }

    QTemporaryDir dir;
    QString path;
    TDDictionarySet dicts;
    // Analyse fills words, groups and entries; only entries are then agreed and written back by
    // WriteLetters.
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
};

} // namespace

TEST_F(IcmlFile, PandocsStoryReadsAsItsParagraphsWithoutTheFootnote) {
    const auto file = TDStoryFile::Open(path);
    EXPECT_EQ(file->FileKind(), TDStoryFile::Kind::Icml);
    ASSERT_EQ(file->Stories().size(), 1);
    const TDStoryModel& story = *file->Stories()[0];
    QStringList paragraphs;
    // Each paragraph is cut from the story text by its start and length, so the comparison also
    // checks those offsets.
    for (int i = 0; i < story.ParagraphCount(); ++i)
        paragraphs << story.Text().mid(story.ParagraphStart(i), story.ParagraphLength(i));
    EXPECT_EQ(paragraphs, icml::Paragraphs());
    // The footnote is held apart from the paragraphs, which keep only the marker U+0004 where it
    // was referenced.
    ASSERT_EQ(story.Footnotes().size(), 1);
    EXPECT_TRUE(story.Footnotes()[0].Text->Text().endsWith(QStringLiteral("Сноска: еще елка.")));
}

TEST_F(IcmlFile, AnInCopyReviewWritesOnlyTheLettersIntoANewFile) {
    TDStoryFileHost host(dicts);
    host.Open(path);
    EXPECT_EQ(host.Server(), osInCopy);
    EXPECT_EQ(host.Sync().AllStoriesCaption, QStringLiteral("все Stories [1]"));
    // One story: the current story needs no selection.
    const TDStoryFileHost::Totals totals = host.CollectStories(true);
    EXPECT_EQ(totals.Paragraphs, 3);
    EXPECT_EQ(host.Analyse(words, groups, entries, true, 3, false), 9);
    EXPECT_EQ(groups.Count(), 0); // InCopy files no morphology groups
    // The 9 entries, less «её» and the undecided last «все», give the 7 changes below and the 7
    // letters counted after saving.
    AgreeWithSuggestions(entries);
    const TDStoryFileHost::ReplaceResult result = host.WriteLetters(entries);
    EXPECT_EQ(result.Changed, 7); // all but «её» (already there) and the last «все» (undecided)
    EXPECT_EQ(result.Skipped, 0);
    const QString saved = host.DefaultSaveName();
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("Статья (ё).icml"));
    host.SaveAs(saved);

    QFile a(path), b(saved);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QString before = QString::fromUtf8(a.readAll());
    const QString after = QString::fromUtf8(b.readAll());
    // Replacing е by ё keeps the length, since both are one UTF-16 unit; any added or lost
    // character fails here, before the loop compares by index.
    ASSERT_EQ(after.size(), before.size());
    int letters = 0;
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] == after[i])
            continue;
        EXPECT_EQ(before[i], QChar(u'е')) << "at " << i;
        EXPECT_EQ(after[i], QChar(u'ё')) << "at " << i;
        ++letters;
    }
    EXPECT_EQ(letters, 7);
    // Equal item counts show that writing added or removed no elements.
    EXPECT_EQ(XmlItems(after.toUtf8()).size(), XmlItems(before.toUtf8()).size());

    const auto reopened = TDStoryFile::Open(saved);
    // Paragraphs come back joined by \r; the footnote still reads «еще елка», so WriteLetters left
    // its text unchanged.
    EXPECT_EQ(reopened->Stories()[0]->Text(),
              QStringLiteral("Мы ещё раз увидели зелёную ёлку и всё равно пришли.\r"
                             "Второй абзац: «ещё» и ёлки, а также & знак; её не видно.\r"
                             "Третий: трёхэтажный дом\u0004 и все мы, и все."));
    EXPECT_TRUE(
        reopened->Stories()[0]->Footnotes()[0].Text->Text().endsWith(QStringLiteral("Сноска: еще елка.")));
}

// A file of some megabytes is read whole, to its last paragraph.
TEST(IcmlErrors, ALargeFileIsReadToItsEnd) {
    QTemporaryDir dir;
    QStringList paragraphs;
    for (int i = 0; i < 30000; ++i)
        paragraphs << QStringLiteral("Абзац %1: мы еще раз увидели зеленую елку.").arg(i + 1);
    const QByteArray bytes = icml::File(paragraphs);
    // 2 << 20 bytes is 2 MiB, so the file is checked to be of some megabytes.
    ASSERT_GT(bytes.size(), qsizetype(2) << 20);
    const QString p = QDir(dir.path()).filePath(QStringLiteral("большой.icml"));
    WriteFileBytes(p, bytes);
    const std::shared_ptr<TDStoryFile> file = TDStoryFile::Open(p);
    ASSERT_EQ(file->Stories().size(), 1);
    EXPECT_TRUE(file->Stories().first()->Text().contains(QStringLiteral("Абзац 30000: мы еще раз увидели")));
}

TEST(IcmlErrors, BrokenOrForeignFilesGetAClearErrorAndNothingIsWritten) {
    QTemporaryDir dir;
    // Returns the TDError message from opening the written bytes, or an empty string when Open
    // throws nothing.
    auto error = [&](const QString& name, const QByteArray& bytes) {
        const QString p = QDir(dir.path()).filePath(name);
        WriteFileBytes(p, bytes);
        try {
            TDStoryFile::Open(p);
        } catch (const TDError& e) {
            return e.Message();
        }
        return QString();
    };
    // The Content element is still open when </Story> comes on the third line, so the message must
    // name that line and the file.
    const QString broken = error(QStringLiteral("сломан.icml"), "<?xml version=\"1.0\"?>\n<Document><Story>\n"
                                                                "<Content>еще</Story></Document>");
    EXPECT_TRUE(broken.contains(QStringLiteral("сломан.icml")) && broken.contains(QStringLiteral("строка 3")))
        << broken.toStdString();
    // Well-formed XML without a Story must be refused with a message naming that element.
    const QString foreign = error(QStringLiteral("чужой.icml"), "<html><body>еще</body></html>");
    EXPECT_TRUE(foreign.contains(QStringLiteral("чужой.icml")) && foreign.contains(QStringLiteral("<Story>")))
        << foreign.toStdString();

    // A file of 100 MB is refused by its size, before it is read.
    const QString huge = QDir(dir.path()).filePath(QStringLiteral("огромный.icml"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Resizing sets the length to 100 MiB without writing content; the refusal must come from
        // the size alone.
        ASSERT_TRUE(f.resize(qint64(100) << 20));
    }
    try {
        TDStoryFile::Open(huge);
        FAIL() << "a file of 100 MB was read";
    } catch (const TDError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("огромный.icml")) &&
                    e.Message().contains(QStringLiteral("100 МБ")))
            << e.Message().toStdString();
    }
    // Only the three files this test wrote remain: no Open left anything beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3);
}
