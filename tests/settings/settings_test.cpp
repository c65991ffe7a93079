/*
 * Exercises the ini-backed settings reader and writer: first-start defaults, the main window's
 * geometry fallbacks, a full read, write and read again, the recent-document keys, a write error,
 * and where the file lives. Tests that touch files build their own TestFolder, write ini text with
 * WriteBytes or WriteUtf8, and read it back through TDSettingsFile. Read and Write take a flag
 * that, when false, leaves the recent documents out. The last three tests drive MoveOldFile, which
 * returns the path to use from then on and fills a message for the user.
 */
#include "core/error.h"
#include "settings/settingsfile.h"
#include "tests/core/testfiles.h"

#include <gtest/gtest.h>

#include "tests/core/scopedenv.h"

#include <QFileInfo>

#include <unistd.h>

TEST(SettingsFile, FirstStartDefaults) {
    TestFolder dir;
    // Reading a file that does not exist yet yields the defaults rather than an error.
    const TDSettings s = TDSettingsFile(dir.Path(QStringLiteral("tarv.ini"))).Read(true);
    EXPECT_TRUE(s.SearchWordsWithYo);
    EXPECT_FALSE(s.DoSearchAfterOpen);
    EXPECT_FALSE(s.SearchWordsWithRHyphen);
    EXPECT_FALSE(s.SearchAllText);
    EXPECT_TRUE(s.UserDictionaries.isEmpty());
    EXPECT_TRUE(s.OpenedFiles.isEmpty());
    // 484 x 444, placed where the window's current size would be centred.
    EXPECT_EQ(TDSettingsFile::MainFormGeometry(s, QSize(1920, 1080), QSize(644, 615)),
              QRect(638, 232, 484, 444));
}

// In the first test the corner came from centring the current size, (1920 − 644) / 2 = 638 and
// (1080 − 615) / 2 = 232.5, kept as 232. Here a non-positive width throws away the stored size as
// a whole, so the 700 height goes too and 484 x 444 is used, while the stored corner 10, 20 stays.
TEST(SettingsFile, GeometryFallbacks) {
    TDSettings s;
    s.MainFormLeft = 10;
    s.MainFormTop = 20;
    s.MainFormWidth = -1;
    s.MainFormHeight = 700;
    EXPECT_EQ(TDSettingsFile::MainFormGeometry(s, QSize(1920, 1080), QSize(600, 600)),
              QRect(10, 20, 484, 444));
    // With a valid size, a negative top centres the corner from the current 600 x 600: (1920 −
    // 600) / 2 = 660 and (1080 − 600) / 2 = 240, although the left was valid; the stored 900 x 700
    // is kept.
    s.MainFormWidth = 900;
    s.MainFormTop = -1;
    EXPECT_EQ(TDSettingsFile::MainFormGeometry(s, QSize(1920, 1080), QSize(600, 600)),
              QRect(660, 240, 900, 700));
}

TEST(SettingsFile, RoundTripAndSectionRules) {
    TestFolder dir;
    const QString dict = dir.WriteUtf8(QStringLiteral("мой словарь.txt"), QStringLiteral("ёжик"));
    // The ini holds a lower-case dictionary section numbered 7 ahead of one numbered 0, a kind
    // that is not a number, a dictionary file that does not exist, recent documents under letter
    // keys, and recent lists with a gap between MRU1 and MRU3.
    const QString ini =
        dir.WriteBytes(QStringLiteral("tarv.ini"),
                       "[Other]\nkeep=1\n"
                       "[userdictionaries\\7]\nfilename=" +
                           dict.toUtf8() +
                           "\nkind=2\nuse=5\n"
                           "[UserDictionaries\\0]\nfilename=/nowhere/gone.txt\nkind=x\n"
                           "[OpenedFiles]\nfile_a=/a.fb2\nfile_b=/b.txt\nfile_c=/c.rtf\nfile_d=/d.txt\n"
                           "[SeachOptions]\nSearchWordsWithYo=0\nSearchWordsWithRHyphen=1\nSearchAllText=1\n"
                           "[OpenedWTRFiles]\nMRU1=/l1.wtr\nMRU3=/l3.wtr\n");
    TDSettingsFile file(ini);
    TDSettings s = file.Read(true);
    ASSERT_EQ(s.UserDictionaries.size(), 2);
    EXPECT_EQ(s.UserDictionaries[0].FullName, dict); // file order, not name order
    EXPECT_EQ(s.UserDictionaries[0].DictionaryKind, 2);
    // A use value of 5 reads as true.
    EXPECT_TRUE(s.UserDictionaries[0].Use);
    EXPECT_FALSE(s.UserDictionaries[0].FileIsMissing);
    EXPECT_EQ(s.UserDictionaries[1].DictionaryKind, 1); // "x" reads as the default
    // A dictionary whose file is not on disk is still listed, only flagged as missing.
    EXPECT_TRUE(s.UserDictionaries[1].FileIsMissing);
    EXPECT_EQ(s.OpenedFiles, QStringList({"/a.fb2", "/b.txt", "/c.rtf", "/d.txt"}));
    // The search options come from the section named SeachOptions as it stands in this file.
    EXPECT_FALSE(s.SearchWordsWithYo);
    EXPECT_TRUE(s.SearchWordsWithRHyphen);
    EXPECT_TRUE(s.SearchAllText);
    // The gap at MRU2 is skipped and the names keep their key order.
    EXPECT_EQ(s.OpenedWTRFiles, QStringList({"/l1.wtr", "/l3.wtr"}));

    s.OpenedFiles = QStringList({"/x.txt", "/a.fb2"});
    s.OpenedWTRFiles = QStringList({"/new.wtr"});
    s.MainFormWidth = 800;
    file.Write(s, true);

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    // Dictionary sections are written back numbered from 0 in list order under the capitalised
    // name, and the lower-case section numbered 7 is gone.
    EXPECT_TRUE(written.contains(QStringLiteral("[UserDictionaries\\0]")));
    EXPECT_TRUE(written.contains(QStringLiteral("[UserDictionaries\\1]")));
    EXPECT_FALSE(written.contains(QStringLiteral("userdictionaries\\7")));
    // A section the settings do not use, [Other], survives the write.
    EXPECT_TRUE(written.contains(QStringLiteral("keep")));
    EXPECT_FALSE(written.contains(QStringLiteral("MRU3"))); // deleted: the list has one name

    const TDSettings again = file.Read(true);
    // The renumbered sections read back as the same two dictionaries in the same order.
    EXPECT_EQ(again.UserDictionaries.size(), 2);
    EXPECT_EQ(again.UserDictionaries[0].FullName, dict);
    // Exactly the list: the keys of the longer list before are gone.
    EXPECT_EQ(again.OpenedFiles, QStringList({"/x.txt", "/a.fb2"}));
    // Checked on the text read before the second Read: the key left over from the four-name list
    // was removed.
    EXPECT_FALSE(written.contains(QStringLiteral("file_c")));
    EXPECT_EQ(again.MainFormWidth, 800);
    EXPECT_TRUE(again.SearchAllText);

    // Host modes neither read nor write the recent documents.
    EXPECT_TRUE(file.Read(false).OpenedFiles.isEmpty());
    // Writing in a host mode leaves the stored /x.txt list untouched, as the normal-mode read
    // after it shows.
    s.OpenedFiles = QStringList({"/host.doc"});
    file.Write(s, false);
    EXPECT_EQ(file.Read(true).OpenedFiles.first(), QStringLiteral("/x.txt"));
}

// The recent documents are the keys that are there: another key in the section or a gap in the
// letters shifts nothing.
TEST(SettingsFile, RecentDocumentsAreTheKeysThatAreThere) {
    TestFolder dir;
    const QString ini =
        dir.WriteBytes(QStringLiteral("tarv.ini"), "[OpenedFiles]\nCount=2\nfile_c=/c.txt\nfile_d=/d.txt\n");
    TDSettingsFile file(ini);
    // The Count key is not taken as a document, and reading starts at file_c though there is no
    // file_a or file_b.
    TDSettings s = file.Read(true);
    EXPECT_EQ(s.OpenedFiles, QStringList({"/c.txt", "/d.txt"}));
    // Three names, then one, then none each read back as exactly that list, so the keys a longer
    // list left behind are removed every time.
    for (const QStringList& list : {QStringList{"/1", "/2", "/3"}, QStringList{"/4"}, QStringList{}}) {
        s.OpenedFiles = list;
        file.Write(s, true);
        EXPECT_EQ(file.Read(true).OpenedFiles, list);
    }
}

TEST(SettingsFile, UnwritableFileIsAClearError) {
    TestFolder dir;
    // The folders under the test folder are not created by Write, so the file cannot be opened and
    // the thrown error must name it.
    TDSettingsFile file(dir.Path(QStringLiteral("no/such/folder/tarv.ini")));
    try {
        file.Write(TDSettings(), true);
        FAIL();
    } catch (const TDError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("tarv.ini"))) << e.what();
    }
}

TEST(SettingsFile, LivesInTheUserConfigFolderAndAnOldFileBesideTheProgramIsMovedThereOnce) {
    TestFolder dir;
    const ScopedEnv config("XDG_CONFIG_HOME", dir.Path(QStringLiteral("config")));
    const QString exe = dir.Path(QStringLiteral("bin/tarv"));
    const QString settings = TDSettingsFile::DefaultFileName(exe);
    EXPECT_EQ(settings, dir.Path(QStringLiteral("config/tarv/tarv.ini")));
    // The old name is the program path with .ini added: bin/tarv gives bin/tarv.ini.
    const QString old = TDSettingsFile::OldFileName(exe);
    EXPECT_EQ(old, dir.Path(QStringLiteral("bin/tarv.ini")));

    // Nothing beside the program: nothing to do.
    QString message = QStringLiteral("stale");
    // With no old file the settings path is returned and the message is emptied rather than left
    // holding its stale text.
    EXPECT_EQ(TDSettingsFile::MoveOldFile(old, settings, &message), settings);
    EXPECT_TRUE(message.isEmpty());

    const QByteArray kept = "[MRU]\nLastOpenedWTRFolder=/home/user/списки\n";
    dir.WriteBytes(QStringLiteral("bin/tarv.ini"), kept);
    // A real move: the settings path comes back, the message names it, the old file is gone, and
    // its value is read from the new place.
    EXPECT_EQ(TDSettingsFile::MoveOldFile(old, settings, &message), settings);
    EXPECT_TRUE(message.contains(QStringLiteral("перенесены"))) << message.toStdString();
    EXPECT_TRUE(message.contains(settings)) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(TDSettingsFile(settings).Read(true).LastOpenedWTRFolder, QStringLiteral("/home/user/списки"));

    // A file beside the program again (another copy ran there): the one in the config folder wins and
    // the other is left alone.
    dir.WriteBytes(QStringLiteral("bin/tarv.ini"), "[MRU]\nLastOpenedWTRFolder=/other\n");
    // When a settings file is already in the config folder, the old one is neither moved nor
    // reported and the newer value stays.
    EXPECT_EQ(TDSettingsFile::MoveOldFile(old, settings, &message), settings);
    EXPECT_TRUE(message.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_EQ(TDSettingsFile(settings).Read(true).LastOpenedWTRFolder, QStringLiteral("/home/user/списки"));
}

TEST(SettingsFile, AnOldFileThatCannotBeMovedIsStillRead) {
    TestFolder dir;
    const QString old = dir.WriteBytes(QStringLiteral("bin/tarv.ini"), "[Main]\nDoSearchAfterOpen=1\n");
    // The configuration folder cannot be made: a file stands where it would be.
    dir.WriteBytes(QStringLiteral("config"), "not a folder");
    QString message;
    // When the folder cannot be made, the old path is returned so the program keeps reading that
    // file, and the message says the move failed.
    EXPECT_EQ(TDSettingsFile::MoveOldFile(old, dir.Path(QStringLiteral("config/tarv/tarv.ini")), &message),
              old);
    EXPECT_TRUE(message.contains(QStringLiteral("не удалось перенести"))) << message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_TRUE(TDSettingsFile(old).Read(true).DoSearchAfterOpen);
}

TEST(SettingsFile, AnOldFileInAFolderThatCannotBeChangedIsCopied) {
    // Root can delete from a folder without write permission, so the removal would not fail and
    // the case under test would not arise.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may remove files from a read-only folder";
    TestFolder dir;
    const QString old = dir.WriteBytes(QStringLiteral("bin/tarv.ini"), "[Main]\nDoSearchAfterOpen=1\n");
    // With bin readable and searchable but not writable, copying the old file succeeds while
    // removing it fails.
    QFile::setPermissions(dir.Path(QStringLiteral("bin")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString settings = dir.Path(QStringLiteral("config/tarv/tarv.ini"));
    QString message;
    EXPECT_EQ(TDSettingsFile::MoveOldFile(old, settings, &message), settings);
    // Write permission is given back right after the call, before any check, so nothing that
    // follows meets a read-only folder.
    QFile::setPermissions(dir.Path(QStringLiteral("bin")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The copy is used: the settings path is returned, the old file remains, the message reports
    // the failed removal, and the copied value reads back.
    EXPECT_TRUE(message.contains(QStringLiteral("удалить не удалось"))) << message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(old));
    EXPECT_TRUE(TDSettingsFile(settings).Read(true).DoSearchAfterOpen);
}
