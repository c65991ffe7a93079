/*
 * Runs the tarv-cli binary through RunCli and checks what it prints and returns. The tests cover
 * the linter-style report of check, the exit codes, errors in a rule file, and the default
 * dictionaries on a corpus novel. Most tests pass the fixture dictionaries with --dictionaries.
 * The calls that omit that option run with the program's own dictionaries.
 */
#include "tests/cli/runcli.h"
#include "tests/core/testfiles.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Folder of fixture dictionaries whose rules the expected levels and counts below depend on.
const QString kFixtureDicts = QStringLiteral(TARV_SOURCE_DIR "/tests/data/dicts");

} // namespace

TEST(Cli, CheckListsOccurrencesLikeALinter) {
    TestFolder dir;
    const QString file =
        dir.Write1251(QStringLiteral("t.txt"), QStringLiteral("Мне все равно.\nОн пришел еще раз."));
    const CliResult r =
        RunCli({QStringLiteral("check"), QStringLiteral("--dictionaries"), kFixtureDicts, file});
    EXPECT_EQ(r.code, 1) << r.err.toStdString();
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1:5  все равно → всё равно  2  1")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2:4  пришел → пришёл  777  -")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2:11  еще → ещё  777"))) << lines[2].toStdString();
    // The report lines go to standard output, and the summary with the total goes to standard
    // error.
    EXPECT_TRUE(r.err.contains(QStringLiteral("Найдено вхождений: 3"))) << r.err.toStdString();
}

TEST(Cli, ExitCodes) {
    TestFolder dir;
    const QString clean = dir.WriteUtf8(QStringLiteral("clean.txt"), QStringLiteral("Кот спит."));
    EXPECT_EQ(RunCli({QStringLiteral("check"), QStringLiteral("--dictionaries"), kFixtureDicts, clean}).code,
              0);
    // The file name «-» makes check read standard input, here the bytes given as RunCli's second
    // argument. One «еще» among them is enough for exit code 1.
    EXPECT_EQ(RunCli({QStringLiteral("check"), QStringLiteral("--dictionaries"), kFixtureDicts,
                      QStringLiteral("-")},
                     QByteArray("ещё и еще"))
                  .code,
              1);
    // A file that is not there ends with exit code 2 and an error naming it. An unknown command
    // and a --search value of 7 end the same way.
    const CliResult missing = RunCli({QStringLiteral("check"), dir.Path(QStringLiteral("нет.txt"))});
    EXPECT_EQ(missing.code, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("нет.txt"))) << missing.err.toStdString();
    EXPECT_EQ(RunCli({QStringLiteral("frobnicate")}).code, 2);
    EXPECT_EQ(RunCli({QStringLiteral("check"), QStringLiteral("--search"), QStringLiteral("7"), clean}).code,
              2);
    const CliResult help = RunCli({QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("tarv-cli check")));
}

TEST(Cli, BrokenRuleFileIsAnError) {
    TestFolder dir;
    for (const char* name :
         {"словарь_однозначные.txt", "словарь_неоднозначные.txt", "словарь_морфология.txt"})
        QFile::copy(kFixtureDicts + QLatin1Char('/') + QString::fromUtf8(name),
                    dir.Path(QString::fromUtf8(name)));
    dir.WriteUtf8(QStringLiteral("словарь_уточнения.txt"), QStringLiteral("всё\tвсе\\s+равно\tдва"));
    const QString text = dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("еще"));
    const CliResult r = RunCli({QStringLiteral("check"), QStringLiteral("--dictionaries"), dir.Dir(), text});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("строка 1"))) << r.err.toStdString();

    // The pattern «все(» has an unmatched parenthesis. The text becomes «все», and the error must
    // name the rule's word «всё».
    dir.WriteUtf8(QStringLiteral("словарь_уточнения.txt"), QStringLiteral("всё\tвсе(\t2"));
    dir.WriteUtf8(QStringLiteral("t.txt"), QStringLiteral("все"));
    const CliResult bad =
        RunCli({QStringLiteral("check"), QStringLiteral("--dictionaries"), dir.Dir(), text});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("всё"))) << bad.err.toStdString();
}

TEST(Cli, DefaultDictionariesOnTheNovel) {
    const QString novel = QStringLiteral(TARV_SOURCE_DIR "/../shared/corpus/novel.e.txt");
    if (!QFile::exists(novel))
        GTEST_SKIP() << "the corpus is not beside the project";
    const CliResult r = RunCli({QStringLiteral("check"), novel});
    ASSERT_EQ(r.code, 1) << r.err.toStdString();
    auto has = [&](const QString& needle) {
        return r.out.contains(needle);
    };
    EXPECT_TRUE(has(QStringLiteral("  еще → ещё  777")));
    EXPECT_TRUE(has(QStringLiteral("  ее → её  777")));
    EXPECT_TRUE(has(QStringLiteral("  пришел → пришёл  777")));
    // все/всё is ambiguous: never rated as unambiguous.
    EXPECT_FALSE(has(QStringLiteral("  все → всё  777")));
    // The ambiguous pair must still be reported, with a single level from -2 to 2.
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("  все → всё  (-?[0-2])  "))));
}
