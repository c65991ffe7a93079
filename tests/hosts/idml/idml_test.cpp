/*
 * Checks the IDML package host from archive to archive. The fixture writes the package built by
 * idml::Package() into a temporary directory, and each test opens it through TDStoryFile or
 * TDStoryFileHost. ReviewAndReplace fixes the call order a review needs: Open, CollectStories,
 * Analyse, AgreeWithSuggestions, then WriteLetters, before a test saves with SaveAs. Saved
 * archives are read back with ReadZip and compared entry by entry with the original, so only a
 * story part that received letters may differ. Malformed archives are made by swapping or dropping
 * single entries, and their open errors must name the file and the failing part.
 */
#include "core/contextentries.h"
#include "core/contextentry.h"
#include "core/decisions.h"
#include "core/error.h"
#include "core/words2replace.h"
#include "hosts/idml/storyfile.h"
#include "hosts/idml/storyfilehost.h"
#include "hosts/story/hostadapter.h"
#include "hosts/story/scripterror.h"
#include "tests/hosts/idml/idmltesting.h"

#include <gtest/gtest.h>

namespace {

// Every test gets its own temporary directory holding Книга.idml, filled test dictionaries, and
// empty word, group and entry lists that Analyse fills.
class IdmlPackage : public ::testing::Test {
protected:
    void SetUp() override {
        FillTestDictionaries(dicts);
        // The Cyrillic name has to survive opening, the default save name «Книга (ё).idml» and the
        // error messages that quote it.
        path = QDir(dir.path()).filePath(QStringLiteral("Книга.idml"));
        // ASSERT here ends the test before its body runs, so no test works on a missing package.
        ASSERT_TRUE(WriteZip(path, idml::Package()));
    }

    // Opens the package, analyses all stories, agrees with every suggestion and writes the letters.
    TDStoryFileHost::ReplaceResult ReviewAndReplace(TDStoryFileHost& host) {
        host.Open(path);
        host.CollectStories(false);
        // true and 3 are the with-ё flag and the one/two filter; 3 takes both kinds of word, as
        // the adapter tests show.
        host.Analyse(words, groups, entries, true, 3, false);
        // Only entries with a suggestion are ticked; an undecided one, such as the closing «все»,
        // stays as it is and is not written.
        AgreeWithSuggestions(entries);
        return host.WriteLetters(entries);
    }

    QTemporaryDir dir;
    QString path;
    TDDictionarySet dicts;
    TDWords2Replace words;
    TDWords2Replace groups;
    TDContextEntries entries;
};

// Returns the message of the TDError that TDStoryFile::Open throws, or an empty string if the file
// opens; the opened file itself is dropped at once.
QString OpenError(const QString& fileName, const TDStoryFile::Limits& limits = TDStoryFile::Limits()) {
    try {
        TDStoryFile::Open(fileName, limits);
    } catch (const TDError& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST_F(IdmlPackage, StoriesComeInDesignmapOrderWithTheirParagraphsAndMarkers) {
    const auto file = TDStoryFile::Open(path);
    EXPECT_EQ(file->FileKind(), TDStoryFile::Kind::Idml);
    ASSERT_EQ(file->Stories().size(), 2);
    EXPECT_EQ(
        file->Stories()[0]->Text(),
        QStringLiteral("Мы еще раз увидели зеленую елку & все равно\rВторой абзац: пришел\u0004 и все."));
    EXPECT_EQ(file->Stories()[1]->Text(), QStringLiteral("Старые сосны\u0016 стоят.\u0007\rКонец"));
    EXPECT_EQ(file->Stories()[0]->ParagraphCount(), 2);
    // The footnote's own text begins with the marker from its <?ACE 4?> content.
    ASSERT_EQ(file->Stories()[0]->Footnotes().size(), 1);
    EXPECT_EQ(file->Stories()[0]->Footnotes()[0].Text->Text(), QStringLiteral("\u0004 Сноска: еще елка."));
    // A table's cells are texts of their own beside its marker.
    ASSERT_EQ(file->Stories()[1]->TableCells().size(), 1);
    // «Старые сосны» is 12 characters long, so the table marker after it sits at the 0-based
    // offset 12.
    EXPECT_EQ(file->Stories()[1]->TableCells()[0].Anchor, 12);
    EXPECT_EQ(file->Stories()[1]->TableCells()[0].Text->Text(), QStringLiteral("еще в таблице"));
    EXPECT_TRUE(file->Saved());
    EXPECT_EQ(file->FileName(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(file->Modified());
}

TEST_F(IdmlPackage, FootnotesAreRecognisedAndLeftOutOfTheRun) {
    TDStoryFileHost host(dicts);
    host.Open(path);
    TDStoryApplication& app = host.Application();
    // These are set the way a script would set them, so the paragraph below is searched with
    // footnotes included.
    app.FindGrepPreferences().findWhat = TDHostAdapter::GrepPatternE();
    app.FindChangeGrepOptions().IncludeFootnotes = true;
    // Items are counted from 1: the first story in designmap order, and its second paragraph
    // «Второй абзац: пришел… и все.».
    const auto paragraph = app.pacd()->flos().Item(1)->pars().Item(2);
    EXPECT_EQ(paragraph->FGrp(false).cnte(), 4); // пришел, все; еще, елка of the footnote

    // The analysis leaves out the footnote's «еще» and «елка» whatever the options above say. Six
    // words remain from the story's two paragraphs; the table cell and the backing story give
    // none.
    host.Analyse(words, groups, entries, true, 3, false);
    QStringList found;
    for (const TDContextEntry* e : entries)
        found << e->TextEPure();
    EXPECT_EQ(found, QStringList({"еще", "зеленую", "елку", "все", "пришел", "все"}));
    // «зеленую» is found whole across its two ranges, and its context before runs from the
    // paragraph's start.
    EXPECT_EQ(entries[1]->Before(), QStringLiteral("Мы еще раз увидели "));
    EXPECT_EQ(groups.Count(), 5); // InDesign files morphology groups
}

TEST_F(IdmlPackage, RoundTripChangesOnlyTheLetters) {
    TDStoryFileHost host(dicts);
    const TDStoryFileHost::ReplaceResult result = ReviewAndReplace(host);
    // Five letters change: еще, зеленую, елку, the «все» of «все равно», and пришел. The closing
    // «все» stays undecided, and nothing is skipped.
    EXPECT_EQ(result.Changed, 5);
    EXPECT_EQ(result.Skipped, 0);
    EXPECT_TRUE(host.Modified());
    // The default name adds « (ё)» before the extension of the opened file.
    const QString saved = host.DefaultSaveName();
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("Книга (ё).idml"));
    host.SaveAs(saved);

    const QList<ZipEntry> before = ReadZip(path);
    const QList<ZipEntry> after = ReadZip(saved);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Name, before[i].Name);
        // Every part but the first story must come out byte for byte.
        if (after[i].Name != QLatin1String("Stories/Story_u20.xml")) {
            EXPECT_EQ(after[i].Data, before[i].Data) << after[i].Name.toStdString();
            // Copied as stored, not unpacked and packed again (a folder entry is written as a folder).
            if (!after[i].Name.endsWith(QLatin1Char('/'))) {
                EXPECT_EQ(after[i].CompressedSize, before[i].CompressedSize) << after[i].Name.toStdString();
                EXPECT_EQ(after[i].Stored, before[i].Stored) << after[i].Name.toStdString();
            }
        }
    }
    // The changed story: the same markup, its text with ё where the review wanted it.
    QByteArray expected = before[6].Data;
    expected.replace(QStringLiteral("Мы еще раз").toUtf8(), QStringLiteral("Мы ещё раз").toUtf8());
    // Only the second range of the split word changes, so both ranges and their markup stay in
    // place.
    expected.replace(QStringLiteral("<Content>еную").toUtf8(), QStringLiteral("<Content>ёную").toUtf8());
    expected.replace(QStringLiteral(" елку &amp; все").toUtf8(), QStringLiteral(" ёлку &amp; всё").toUtf8());
    // The reference &#1077; is written back as the plain letter ё; this is the one spot where the
    // markup's spelling of a letter changes.
    expected.replace(QStringLiteral("приш&#1077;л").toUtf8(), QStringLiteral("пришёл").toUtf8());
    EXPECT_EQ(QString::fromUtf8(after[6].Data), QString::fromUtf8(expected));
    EXPECT_FALSE(XmlItems(after[6].Data).isEmpty());
    // The changed part holds as many XML items as the original: no element is added or lost.
    EXPECT_EQ(XmlItems(after[6].Data).size(), XmlItems(before[6].Data).size());

    // The type entry first and stored, so that the package is known by its first bytes.
    EXPECT_EQ(after[0].Name, QStringLiteral("mimetype"));
    EXPECT_TRUE(after[0].Stored);
    QFile raw(saved);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray head = raw.read(90);
    // A ZIP local header has 30 fixed bytes before the name. With the 8-byte name and no extra
    // field, the stored content starts at byte 38 and is 43 bytes long.
    EXPECT_EQ(head.mid(30, 8), QByteArrayLiteral("mimetype"));
    EXPECT_EQ(head.mid(38, 43), QByteArrayLiteral("application/vnd.adobe.indesign-idml-package"));

    // The new package opens again and holds exactly the expected ё.
    const auto reopened = TDStoryFile::Open(saved);
    // ё appears exactly where the review agreed; the closing «все.» keeps its е.
    EXPECT_EQ(
        reopened->Stories()[0]->Text(),
        QStringLiteral("Мы ещё раз увидели зелёную ёлку & всё равно\rВторой абзац: пришёл\u0004 и все."));
    EXPECT_EQ(reopened->Stories()[1]->Text(), TDStoryFile::Open(path)->Stories()[1]->Text());
}

TEST_F(IdmlPackage, AnUnchangedSaveAndALetterWrittenBackKeepEveryByte) {
    TDStoryFileHost host(dicts);
    host.Open(path);
    const QString unchanged = QDir(dir.path()).filePath(QStringLiteral("без изменений.idml"));
    host.SaveAs(unchanged);
    const auto story = host.Application().pacd()->flos().Item(1);
    // Character 6, counted from 1, is the last е of «еще» in «Мы еще»; writing ё marks the host
    // modified.
    story->chrs().Item(6)->SetPcnt(QStringLiteral("ё"));
    EXPECT_TRUE(host.Modified());
    story->chrs().Item(6)->SetPcnt(QStringLiteral("е"));
    // Writing the original letter back clears Modified, so the flag follows the content and not
    // the number of writes.
    EXPECT_FALSE(host.Modified());
    const QString back = QDir(dir.path()).filePath(QStringLiteral("обратно.idml"));
    host.SaveAs(back);
    const QList<ZipEntry> original = ReadZip(path);
    // Both the untouched save and the save after the round trip must hold the original data, entry
    // for entry.
    for (const QString& copy : {unchanged, back}) {
        const QList<ZipEntry> entries = ReadZip(copy);
        ASSERT_EQ(entries.size(), original.size());
        for (int i = 0; i < original.size(); ++i)
            EXPECT_EQ(entries[i].Data, original[i].Data) << entries[i].Name.toStdString();
    }
}

TEST_F(IdmlPackage, OnlyContentLettersCanBeWrittenAndOnlyOneForOne) {
    TDStoryFileHost host(dicts);
    host.Open(path);
    const auto story = host.Application().pacd()->flos().Item(1);
    const auto chars = story->chrs();
    // pidx of the second paragraph is the 1-based number of its first character, so one less is
    // the \r that ends the first paragraph.
    const int breakAt = story->pars().Item(2)->pidx() - 1;
    EXPECT_EQ(chars.Item(breakAt)->pcnt(), QStringLiteral("\r"));
    // A paragraph break is not content and cannot be written.
    EXPECT_THROW(chars.Item(breakAt)->SetPcnt(QStringLiteral("x")), TDScriptError);
    // indexOf gives a 0-based offset; adding 1 turns it into the 1-based number of the footnote
    // marker, which is refused as well.
    const int marker = host.File()->Stories()[0]->Text().indexOf(QChar(0x0004)) + 1;
    EXPECT_THROW(chars.Item(marker)->SetPcnt(QStringLiteral("x")), TDScriptError);
    // A letter may be replaced only by exactly one character, and never by a break.
    EXPECT_THROW(chars.Item(1)->SetPcnt(QStringLiteral("Мм")), TDScriptError);
    EXPECT_THROW(chars.Item(1)->SetPcnt(QStringLiteral("\r")), TDScriptError);
    EXPECT_FALSE(host.Modified());
    // Markup characters are written escaped.
    chars.Item(3)->SetPcnt(QStringLiteral("<"));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("знак.idml"));
    host.SaveAs(out);
    EXPECT_TRUE(FindEntry(ReadZip(out), QStringLiteral("Stories/Story_u20.xml"))
                    ->Data.contains(QStringLiteral("<Content>Мы&lt;еще").toUtf8()));
    EXPECT_EQ(TDStoryFile::Open(out)->Stories()[0]->Text().left(6), QStringLiteral("Мы<еще"));
}

TEST_F(IdmlPackage, TheOpenedFileIsNeverWritten) {
    TDStoryFileHost host(dicts);
    ReviewAndReplace(host);
    const QByteArray original = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The same file reached through «./» must be recognised as the opened file too.
    const QString sameThroughDots = QDir(dir.path()).filePath(QStringLiteral("./Книга.idml"));
    for (const QString& target : {path, sameThroughDots}) {
        try {
            host.SaveAs(target);
            // Reached only if SaveAs returned, which would mean the source was overwritten.
            FAIL() << "the opened file was written";
        } catch (const TDError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("Книга.idml"))) << e.Message().toStdString();
        }
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);

    // A target in a folder that does not exist must fail without leaving any file. Afterwards the
    // directory must still hold only the source package.
    const QString nowhere = QDir(dir.path()).filePath(QStringLiteral("нет папки/Книга (ё).idml"));
    EXPECT_THROW(host.SaveAs(nowhere), TDError);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"Книга.idml"}));
}

namespace {

// A story part of 100 MB, made while the archive is written instead of held in memory.
zip_int64_t HugeStory(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
    // left counts the bytes still to deliver. It arrives as state, so OPEN can reset it for every
    // read of the source.
    auto* left = static_cast<zip_uint64_t*>(state);
    // 100 << 20 bytes is 100 MiB, the size the open error reports as «100 МБ».
    constexpr zip_uint64_t kSize = zip_uint64_t(100) << 20;
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        *left = kSize;
        return 0;
    case ZIP_SOURCE_READ: {
        // Each read fills at most len bytes with 'a'; once left is 0, the read returns 0 and the
        // data ends.
        const zip_uint64_t n = std::min(len, *left);
        memset(data, 'a', n);
        *left -= n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    // STAT gives the size up front, so the archive can record it without the data being held.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = kSize;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

} // namespace

TEST_F(IdmlPackage, MalformedPackagesGetAClearErrorNamingFileAndPart) {
    // Copies the package with one entry replaced by name, or appended if no entry has that name,
    // and writes it under a new numbered name.
    auto withEntry = [&](const QString& name, const QByteArray& data) {
        QList<ZipEntry> entries = idml::Package();
        bool replaced = false;
        for (ZipEntry& e : entries) {
            if (e.Name == name) {
                e.Data = data;
                replaced = true;
            }
        }
        if (!replaced)
            entries.append({name, data});
        // The static counter lives across calls, so every package gets its own file: «плохая
        // 1.idml», «плохая 2.idml» and so on.
        static int n = 0;
        const QString p = QDir(dir.path()).filePath(QStringLiteral("плохая %1.idml").arg(++n));
        WriteZip(p, entries);
        return p;
    };
    const QString notZip = QDir(dir.path()).filePath(QStringLiteral("текст.idml"));
    WriteFileBytes(notZip, QByteArrayLiteral("Это не архив, а просто текст."));

    // Each row pairs a broken file with the words its error message must contain.
    const struct {
        QString file;
        QStringList mentions;
    } table[] = {
        {notZip, {"текст.idml", "ZIP"}},
        {withEntry("designmap.xml", idml::Designmap({"Stories/Story_u20.xml", "Stories/Story_u99.xml"})),
         {"плохая", "Stories/Story_u99.xml"}},
        {withEntry("Stories/Story_u10.xml", "<?xml version=\"1.0\"?><Story><Content>еще</Story>"),
         {"плохая", "Stories/Story_u10.xml", "строка 1"}},
        {withEntry("Stories/Story_u10.xml", QByteArray("<Story><Content>\xE5\xF9\xE5</Content></Story>")),
         {"плохая", "Stories/Story_u10.xml", "UTF-8"}},
        {withEntry("Stories/Story_u10.xml",
                   "<!DOCTYPE x [<!ENTITY e \"еще\">]><Story><Content>&e;</Content></Story>"),
         {"плохая", "Stories/Story_u10.xml"}},
        {withEntry("mimetype", "application/zip"), {"плохая", "application/zip"}},
    };
    // Each error must be non-empty and contain every expected word, including the file's name.
    for (const auto& row : table) {
        const QString error = OpenError(row.file);
        ASSERT_FALSE(error.isEmpty()) << row.mentions.join(' ').toStdString();
        for (const QString& m : row.mentions)
            EXPECT_TRUE(error.contains(m)) << error.toStdString() << " lacks " << m.toStdString();
    }

    // Without its designmap a ZIP archive is no package.
    QList<ZipEntry> entries = idml::Package();
    // Index 1 is designmap.xml in idml::Package(), so this archive is a valid ZIP without its map.
    entries.removeAt(1);
    const QString noMap = QDir(dir.path()).filePath(QStringLiteral("без карты.idml"));
    WriteZip(noMap, entries);
    EXPECT_TRUE(OpenError(noMap).contains(QStringLiteral("designmap.xml")));

    // A story part of 100 MB is refused before it is read.
    int error = 0;
    const QString huge = QDir(dir.path()).filePath(QStringLiteral("огромная.idml"));
    {
        // libzip is used directly here so that the huge part is streamed from HugeStory instead of
        // being built in memory by WriteZip.
        zip_t* zip = zip_open(QFile::encodeName(huge).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        const QList<ZipEntry> package = idml::Package(); // the buffers must live until the archive is closed
        for (const ZipEntry& e : package) {
            if (e.Name == QLatin1String("Stories/Story_u10.xml")) {
                // Static, so the counter the source writes to outlives this block until zip_close
                // has read the whole part.
                static zip_uint64_t left = 0;
                zip_file_add(zip, "Stories/Story_u10.xml", zip_source_function(zip, HugeStory, &left), 0);
            } else {
                zip_file_add(zip, e.Name.toUtf8().constData(),
                             zip_source_buffer(zip, e.Data.constData(), zip_uint64_t(e.Data.size()), 0), 0);
            }
        }
        ASSERT_EQ(zip_close(zip), 0);
    }
    // The refusal must name both the part and its size.
    const QString hugeError = OpenError(huge);
    EXPECT_TRUE(hugeError.contains(QStringLiteral("Stories/Story_u10.xml"))) << hugeError.toStdString();
    EXPECT_TRUE(hugeError.contains(QStringLiteral("100 МБ"))) << hugeError.toStdString();

    // A failed open keeps the document that was open.
    TDStoryFileHost host(dicts);
    host.Open(path);
    EXPECT_THROW(host.Open(notZip), TDError);
    // The failed open leaves the first package in place, with its two stories.
    EXPECT_EQ(host.File()->SourceFileName(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(host.Sync().StoryCount, 2);
    EXPECT_TRUE(OpenError(QDir(dir.path()).filePath(QStringLiteral("нет.idml")))
                    .contains(QStringLiteral("нет.idml")));
    EXPECT_FALSE(OpenError(QDir(dir.path()).filePath(QStringLiteral("книга.docx"))).isEmpty());
}

TEST_F(IdmlPackage, TheFacadeReportsWhatTheWindowShows) {
    TDStoryFileHost host(dicts);
    // The server is chosen by extension, whatever its case: .idml means InDesign, .icml means
    // InCopy, and other names mean none.
    EXPECT_EQ(TDStoryFileHost::ServerOf(QStringLiteral("/a/b.IDML")), osInDesign);
    EXPECT_EQ(TDStoryFileHost::ServerOf(QStringLiteral("b.icml")), osInCopy);
    EXPECT_EQ(TDStoryFileHost::ServerOf(QStringLiteral("b.fb2")), osNone);
    EXPECT_FALSE(host.IsOpen());
    EXPECT_EQ(host.Sync().DocumentCount, 0);
    // With nothing open there are no stories to collect.
    EXPECT_THROW(host.CollectStories(false), TDError);

    host.Open(path);
    EXPECT_EQ(host.Server(), osInDesign);
    const TDHostSyncInfo sync = host.Sync();
    EXPECT_EQ(sync.StoryCount, 2);
    EXPECT_EQ(sync.AllStoriesCaption, QStringLiteral("все Stories [2]"));
    EXPECT_EQ(sync.FileNameOpened, QFileInfo(path).absoluteFilePath());

    // "текущий Story" of a package of two stories needs a story chosen.
    try {
        host.CollectStories(true);
        FAIL() << "nothing is selected";
    } catch (const TDError& e) {
        EXPECT_TRUE(IsNoSuchMemberError(e.Message()));
    }
    // Index 1 here is the second story in designmap order, u10, «Старые сосны… Конец».
    host.SelectStory(1);
    const TDStoryFileHost::Totals totals = host.CollectStories(true);
    // Two paragraphs and four words: «Старые сосны стоят.» and «Конец».
    EXPECT_EQ(totals.Paragraphs, 2);
    EXPECT_EQ(totals.Words, 4);
    // This story has nothing to change, so the analysis returns 0.
    EXPECT_EQ(host.Analyse(words, groups, entries, true, 3, false), 0);
    // Only indexes 0 and 1 exist in a package of two stories.
    EXPECT_THROW(host.SelectStory(2), TDError);
}
