/*
 * Tests the reading of dictionary files: text decoded from UTF-8, UTF-16 with a byte-order mark or
 * Windows-1251 and split into lines, word lists with case-insensitive lookup, the tab-separated
 * ambiguous and morphology files, the kind of a user dictionary told from its first line, and the
 * loading sequence of a dictionary set with its standard files, user dictionaries, warnings,
 * errors and choice of folder. Each test writes its own files into a fresh TestFolder, so no test
 * depends on another.
 */
#include "core/dictionaryset.h"
#include "core/error.h"
#include "core/textfile.h"
#include "tests/core/testfiles.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

TEST(TextFile, EncodingsAndLineBreaks) {
    TestFolder dir;
    // Three kinds of line break in one text: \r\n after the first word, a lone \r after the
    // second, \n after the third, and none at the end.
    const QString text = QStringLiteral("ёжик\r\nЁлка\rвсё\nещё");
    QStringEncoder le(QStringEncoder::Utf16LE);
    QStringEncoder be(QStringEncoder::Utf16BE);
    const QString files[] = {
        dir.WriteUtf8(QStringLiteral("utf8.txt"), text),
        dir.WriteBytes(QStringLiteral("le.txt"), QByteArray("\xFF\xFE") + QByteArray(le.encode(text))),
        dir.WriteBytes(QStringLiteral("be.txt"), QByteArray("\xFE\xFF") + QByteArray(be.encode(text))),
        dir.Write1251(QStringLiteral("cp.txt"), text),
    };
    const QStringList expected = {QStringLiteral("ёжик"), QStringLiteral("Ёлка"), QStringLiteral("всё"),
                                  QStringLiteral("ещё")};
    // Every encoding must give back the same four lines, so both the decoding and the break
    // handling are checked per file.
    for (const QString& f : files)
        EXPECT_EQ(ReadTextFileLines(f), expected) << f.toStdString();
}

TEST(TextFile, SplitLinesKeepsEmptyLinesButNoPhantomLastLine) {
    // A final break ends the last line instead of opening an empty one: "a\n\nb\n" gives three
    // lines, the inner blank one kept.
    EXPECT_EQ(SplitLines(QStringLiteral("a\n\nb\n")), QStringList({"a", "", "b"}));
    // \r\n counts as one break, so "a\r\n\r\n" gives "a" and a single empty line.
    EXPECT_EQ(SplitLines(QStringLiteral("a\r\n\r\n")), QStringList({"a", ""}));
    // Lines are not trimmed: the spaces and the tab stay.
    EXPECT_EQ(SplitLines(QStringLiteral(" a \t")), QStringList({" a \t"}));
    // Line breaks of every kind mixed, each kind far from the next of the other.
    EXPECT_EQ(SplitLines(QStringLiteral("a\rb\rc\nd\n\ne\r\n\r\rf\r\r\ng")),
              QStringList({"a", "b", "c", "d", "", "e", "", "", "f", "", "g"}));
    // An empty string gives no lines at all, not one empty line.
    EXPECT_TRUE(SplitLines(QString()).isEmpty());
}

TEST(TextFile, Windows1251RoundTripAndUnmappable) {
    const QString text = QStringLiteral("Ёлка ёж — «да»");
    EXPECT_EQ(DecodeWindows1251(EncodeWindows1251(text)), text);
    // A character with no Windows-1251 code is written as '?', so "a", the CJK character and "b"
    // give "a?b".
    EXPECT_EQ(EncodeWindows1251(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}

TEST(TextFile, UnreadableFileNamesItself) {
    try {
        ReadTextFileLines(QStringLiteral("/nonexistent/словарь.txt"));
        // FAIL is reached only if no TDError was thrown.
        FAIL();
    } catch (const TDError& e) {
        // The message must name the file that could not be read.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("/nonexistent/словарь.txt")));
    }
}

TEST(Dictionary, EFormsAndCaseInsensitiveLookup) {
    TestFolder dir;
    TDDictionary d;
    // A missing file makes LoadFromFile return false rather than throw.
    EXPECT_FALSE(d.LoadFromFile(dir.Path(QStringLiteral("missing.txt"))));
    ASSERT_TRUE(d.LoadFromFile(dir.WriteUtf8(QStringLiteral("u.txt"), QStringLiteral("Ёжик\nещё\nёлка"))));
    // The E form is lower-cased with ё turned into е: "Ёжик" is kept as "ежик".
    EXPECT_EQ(d.EWords()[0], QStringLiteral("ежик"));
    EXPECT_EQ(d.EWords().IndexOf(QStringLiteral("ЕЖИК")), 0);
    EXPECT_EQ(d.YoWords().IndexOf(QStringLiteral("ЁЛКА")), 2);
    EXPECT_EQ(d.EWords().IndexOf(QStringLiteral("нет")), -1);

    // "ЁЖИК" equals the loaded "ёжик" ignoring case and is not added, twice over; only "пришёл" is
    // new, so the count goes from 3 to 4. The missing file appended next changes nothing and
    // throws nothing.
    d.AppendFromFile(dir.Write1251(QStringLiteral("user.txt"), QStringLiteral("ЁЖИК\nпришёл\nЁЖИК")));
    d.AppendFromFile(dir.Path(QStringLiteral("missing.txt")));
    // The E and Yo lists stay parallel: item i of one is item i of the other.
    EXPECT_EQ(d.EWords().Count(), d.YoWords().Count());
    EXPECT_EQ(d.YoWords().Count(), 4);
    EXPECT_EQ(d.YoWords()[3], QStringLiteral("пришёл"));
    EXPECT_EQ(d.EWords()[3], QStringLiteral("пришел"));
}

TEST(Dictionary, FirstOfEqualItemsWins) {
    TDWordList list;
    list.Add(QStringLiteral("Все"));
    list.Add(QStringLiteral("все"));
    // Of two items equal ignoring case, lookup finds the first added, index 0.
    EXPECT_EQ(list.IndexOf(QStringLiteral("ВСЕ")), 0);
}

TEST(DualsDictionary, FirstLineOfAWordDecides) {
    TestFolder dir;
    TDDualsDictionary d;
    d.LoadFromFile(dir.WriteUtf8(QStringLiteral("a.txt"),
                                 QStringLiteral("всё\nвсё\t2\t1\n\n\tсёла\t-1\t\nнёбо\tx\t2\n\"a\tb\"\t1")),
                   false);
    // Four distinct words: все, сёла, небо and the quoted one; the second "всё" line adds no word.
    ASSERT_EQ(d.UniqueDualEWords().Count(), 4);
    EXPECT_EQ(d.UniqueDualYoWords().Count(), 4);
    EXPECT_EQ(d.DefaultReplaceLevel().size(), 4);
    EXPECT_EQ(d.UniqueDualEWords()[0], QStringLiteral("все"));
    // The first line of "всё" has no level column and gives "0"; the later line with 2 does not
    // replace it.
    EXPECT_EQ(d.DefaultReplaceLevel()[0], QStringLiteral("0"));
    EXPECT_EQ(d.UniqueDualYoWords()[1], QStringLiteral("сёла"));
    // The leading tab is skipped, so "сёла" is the word and -1 its level.
    EXPECT_EQ(d.DefaultReplaceLevel()[1], QStringLiteral("-1"));
    EXPECT_EQ(d.DefaultLevelAt(2), 0); // "x" is no integer
    EXPECT_EQ(d.UniqueDualYoWords()[3], QStringLiteral("\"a\tb\""));

    // Details keeps one entry per non-empty line, five here, duplicates included.
    ASSERT_EQ(d.Details().size(), 5);
    EXPECT_EQ(d.Details()[1].ReplaceLevel, 2);
    // Going by these three lines, a third column of 1 gives wkAllowableYo, 2 gives wkAllowableE
    // and none gives wkUnknown.
    EXPECT_EQ(d.Details()[1].WordKind, wkAllowableYo);
    EXPECT_EQ(d.Details()[0].WordKind, wkUnknown);
    EXPECT_EQ(d.Details()[3].WordKind, wkAllowableE);

    // A user file appends; the standard file (Append false) starts afresh.
    d.LoadFromFile(dir.WriteUtf8(QStringLiteral("b.txt"), QStringLiteral("ВСЁ\t-2\nосёл\t1")), true);
    // "ВСЁ" is already present, so only "осёл" is added (5), and the first level of "все" stays
    // "0".
    EXPECT_EQ(d.UniqueDualEWords().Count(), 5);
    EXPECT_EQ(d.DefaultReplaceLevel()[0], QStringLiteral("0"));
    d.LoadFromFile(dir.Path(QStringLiteral("b.txt")), false);
    // Loading afresh drops the earlier words: only "всё" and "осёл" remain.
    EXPECT_EQ(d.UniqueDualEWords().Count(), 2);
}

TEST(DualsDictionary, TabColumns) {
    struct Case {
        QString line;
        QStringList columns;
    };
    // At most three columns are kept, leading tabs are skipped, an inner empty column stays,
    // quotes protect a tab and a line of tabs gives none.
    const Case cases[] = {
        {QStringLiteral("a\tb\tc\td"), {"a", "b", "c"}},
        {QStringLiteral("\t\ta\t\tc\t"), {"a", "", "c"}},
        {QStringLiteral("\"x\ty\"\tz"), {"\"x\ty\"", "z"}},
        {QStringLiteral("\t\t"), {}},
        {QStringLiteral("one"), {"one"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitTabColumns(c.line), c.columns) << c.line.toStdString();
}

TEST(MorphologyBases, LinesWithATab) {
    TestFolder dir;
    TDMorphologyBases m;
    m.LoadFromFile(dir.WriteUtf8(QStringLiteral("m.txt"),
                                 QStringLiteral("без табуляции\nёлки\tёлк\nёлки\tдругая\nдлинная\t") +
                                     QString(300, QChar(0x0431))));
    // Three words: the line without a tab, "ёлки" and "длинная"; the second "ёлки" line is not
    // counted.
    EXPECT_EQ(m.YoWords().Count(), 3);
    // The first line of a word decides its base, "ёлк" rather than "другая".
    EXPECT_EQ(m.BaseOf(QStringLiteral("ЁЛКИ")), QStringLiteral("ёлк"));
    // A line without a tab is a word with no base.
    EXPECT_EQ(m.BaseOf(QStringLiteral("без табуляции")), QString());
    // A 300-character base is cut to 255.
    EXPECT_EQ(m.BaseOf(QStringLiteral("длинная")).size(), 255);
}

TEST(UserDictionary, KindFromFirstLine) {
    // ";CONTEXT" matches in any case and gives 3; the trailing space in the next line turns it
    // into a plain word list.
    EXPECT_EQ(DictionaryKindOfFirstLine(QStringLiteral(";CONTEXT")), 3);
    EXPECT_EQ(DictionaryKindOfFirstLine(QStringLiteral(";context ")), 1); // not exactly ";context"
    EXPECT_EQ(DictionaryKindOfFirstLine(QStringLiteral("всё\t0")), 2);
    EXPECT_EQ(DictionaryKindOfFirstLine(QStringLiteral("ёжик")), 1);
    // A file that cannot be read gives 0.
    EXPECT_EQ(DictionaryKindOfFile(QStringLiteral("/nonexistent")), 0);
}

namespace {

// A folder with the four standard files.
void WriteStandardFiles(const TestFolder& dir, const QString& sub, const QString& rules) {
    // With no subfolder the files go straight into the folder.
    const QString p = sub.isEmpty() ? QString() : sub + QLatin1Char('/');
    dir.WriteUtf8(p + QStringLiteral("словарь_однозначные.txt"), QStringLiteral("ещё\nёжик"));
    dir.WriteUtf8(p + QStringLiteral("словарь_неоднозначные.txt"), QStringLiteral("всё\t0"));
    dir.WriteUtf8(p + QStringLiteral("словарь_морфология.txt"), QStringLiteral("ёжик\tёжик"));
    dir.WriteUtf8(p + QStringLiteral("словарь_уточнения.txt"), rules);
}

} // namespace

TEST(LoadDictionaries, SequenceAndUserDictionaries) {
    TestFolder dir;
    WriteStandardFiles(dir, QString(), QStringLiteral("всё\tвсе\\s+равно\t2"));
    // Kinds 1, 2 and 3, an unticked list, an unknown kind 7, and a file that does not exist.
    const TDUserDictionaries users = {
        {dir.WriteUtf8(QStringLiteral("u1.txt"), QStringLiteral("пришёл")), 1, true, false},
        {dir.WriteUtf8(QStringLiteral("u2.txt"), QStringLiteral("нёбо\t1")), 2, true, false},
        {dir.WriteUtf8(QStringLiteral("u3.txt"), QStringLiteral(";context\nвсё\tвсе\\s+мы\t-2")), 3, true,
         false},
        {dir.WriteUtf8(QStringLiteral("off.txt"), QStringLiteral("берёза")), 1, false, false},
        {dir.WriteUtf8(QStringLiteral("odd.txt"), QStringLiteral("слёт")), 7, true, false},
        {dir.Path(QStringLiteral("gone.txt")), 1, true, true},
    };
    TDDictionarySet set;
    QStringList warnings;
    set.LoadDictionaries(dir.Dir(), users, [&](const QString& m) { warnings << m; });
    EXPECT_TRUE(set.Loaded());
    // The missing gone.txt raises no warning.
    EXPECT_TRUE(warnings.isEmpty());
    // Two standard words plus "пришёл": "берёза" is unticked and "слёт" has kind 7, so neither is
    // read.
    EXPECT_EQ(set.Dictionary.YoWords().Count(), 3);
    EXPECT_EQ(set.Duals.UniqueDualYoWords().Count(), 2);
    ASSERT_EQ(set.ContextRegs.Count(), 1);
    // The user rule for "всё" joins the standard entry, so its level -2 is at index 1.
    EXPECT_EQ(set.ContextRegs[0]->WordRegExes().size(), 2); // user rules come behind the standard ones
    EXPECT_EQ(set.ContextRegs[0]->ReplaceLevel()[1], -2);
    EXPECT_EQ(set.Morphology.YoWords().Count(), 1);

    // A second call changes nothing, even with another list.
    set.LoadDictionaries(dir.Dir(), {{dir.Path(QStringLiteral("off.txt")), 1, true, false}}, nullptr);
    EXPECT_EQ(set.Dictionary.YoWords().Count(), 3);

    // Unticked dictionaries are loaded when asked to.
    TDDictionarySet all;
    // With the fourth argument false the unticked "берёза" is read too (4); kind 7 still is not.
    all.LoadDictionaries(dir.Dir(), users, nullptr, false);
    EXPECT_EQ(all.Dictionary.YoWords().Count(), 4);
}

TEST(LoadDictionaries, MissingUnambiguousFileWarns) {
    TestFolder dir;
    TDDictionarySet set;
    QStringList warnings;
    set.LoadDictionaries(dir.Dir(), {}, [&](const QString& m) { warnings << m; });
    ASSERT_EQ(warnings.size(), 1);
    // Only the unambiguous file warns when missing; the message has two spaces before the native
    // path.
    EXPECT_EQ(warnings[0], QStringLiteral("Не удаётся найти файл  ") +
                               QDir::toNativeSeparators(dir.Path(QStringLiteral("словарь_однозначные.txt"))));
    // A missing file does not keep the set from counting as loaded.
    EXPECT_TRUE(set.Loaded());
}

TEST(LoadDictionaries, BadRuleLevelStopsTheSequence) {
    TestFolder dir;
    WriteStandardFiles(dir, QString(),
                       QStringLiteral("; комментарий\tс\tтабами\nвсё\tвсе\\s+равно\t2\nвсё\tвсе\t"
                                      "да\nвсё\tвсе\\s+мы\t-2"));
    const TDUserDictionaries users = {
        {dir.WriteUtf8(QStringLiteral("u1.txt"), QStringLiteral("пришёл")), 1, true, false}};
    TDDictionarySet set;
    try {
        set.LoadDictionaries(dir.Dir(), users, nullptr);
        FAIL() << "expected an error";
    } catch (const TDError& e) {
        // The error names the rules file and the line, "строка 3".
        EXPECT_TRUE(e.Message().contains(QStringLiteral("словарь_уточнения.txt"))) << e.what();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("строка 3"))) << e.what();
    }
    EXPECT_FALSE(set.Loaded());
    ASSERT_EQ(set.ContextRegs.Count(), 1);
    EXPECT_EQ(set.ContextRegs[0]->WordRegExes().size(), 1); // the rule before the bad line stays
    // Only the two standard words: loading stopped before the user dictionary.
    EXPECT_EQ(set.Dictionary.YoWords().Count(), 2);         // the user dictionary was not read
}

TEST(LoadDictionaries, FolderRule) {
    {
        TestFolder dir; // all four beside the programs
        WriteStandardFiles(dir, QString(), QString());
        // With all four files beside the programs, the folder itself is chosen, as an absolute
        // path.
        EXPECT_EQ(DictionaryFolder(dir.Dir()), QDir(dir.Dir()).absolutePath());
    }
    {
        TestFolder dir; // all four in the subfolder
        WriteStandardFiles(dir, QStringLiteral("Словари"), QString());
        EXPECT_EQ(DictionaryFolder(dir.Dir()), QDir(dir.Dir()).filePath(QStringLiteral("Словари")));
    }
    {
        // The unambiguous dictionary beside the programs wins; the other three are then not found.
        TestFolder dir;
        WriteStandardFiles(dir, QStringLiteral("Словари"), QString());
        dir.WriteUtf8(QStringLiteral("словарь_однозначные.txt"), QStringLiteral("ещё"));
        TDDictionarySet set;
        set.LoadDictionaries(DictionaryFolder(dir.Dir()), {}, nullptr);
        // Only the file beside the programs is read, so the other lists stay empty.
        EXPECT_EQ(set.Dictionary.YoWords().Count(), 1);
        EXPECT_EQ(set.Duals.UniqueDualEWords().Count(), 0);
        EXPECT_EQ(set.Morphology.YoWords().Count(), 0);
    }
    {
        // An installed copy: the programs in usr/bin, the dictionaries in usr/share/tarv/Словари; the
        // subfolder beside the programs still comes first (a build tree).
        TestFolder dir;
        WriteStandardFiles(dir, QStringLiteral("usr/share/tarv/Словари"), QString());
        QDir().mkpath(dir.Path(QStringLiteral("usr/bin")));
        const QString installed = QDir(dir.Dir()).absoluteFilePath(QStringLiteral("usr/share/tarv/Словари"));
        // From usr/bin the installed folder usr/share/tarv/Словари is found.
        EXPECT_EQ(DictionaryFolder(dir.Path(QStringLiteral("usr/bin"))), installed);
        WriteStandardFiles(dir, QStringLiteral("usr/bin/Словари"), QString());
        // Once usr/bin/Словари exists it wins over the installed folder.
        EXPECT_EQ(DictionaryFolder(dir.Path(QStringLiteral("usr/bin"))),
                  dir.Path(QStringLiteral("usr/bin/Словари")));
    }
}
