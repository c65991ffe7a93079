#include "tests/core/testfiles.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The dictionaries of the tests' fixture.
const QString kFixtureDictionaries = QStringLiteral(TARV_SOURCE_DIR "/tests/data/dicts");

// Writes truth into a folder of its own and runs eval on it with the dictionaries in the folder named
// (the fixture's by default; the program's own when empty) and extra options first; the standard
// output. The command must succeed.
QString Eval(const QString& truth, const QStringList& extra = {},
             const QString& dictionaries = kFixtureDictionaries) {
    TestFolder dir;
    const QString file = dir.WriteUtf8(QStringLiteral("truth.txt"), truth);
    QStringList args = QStringList{QStringLiteral("eval")} << extra;
    if (!dictionaries.isEmpty())
        args << QStringLiteral("--dictionaries") << dictionaries;
    args << file;
    QProcess p;
    p.start(QStringLiteral(TARV_CLI), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number after a label of eval's report («полнота:     0.9694»); -1 when it is missing.
double Figure(const QString& report, const QString& label) {
    const qsizetype at = report.indexOf(label);
    if (at < 0)
        return -1;
    bool ok = false;
    const double value =
        report.mid(at + label.size()).section(QLatin1Char('\n'), 0, 0).trimmed().toDouble(&ok);
    return ok ? value : -1;
}

} // namespace

TEST(CliEval, CountsRestoredMissedAndWrong) {
    // «всё ясно» has no rule and stays undecided (missed); «нёбо» is not in the fixture dictionaries.
    const QString out = Eval(QStringLiteral("Он пришёл. Мне всё равно.\nВсе мы тут, всё ясно, нёбо."));
    EXPECT_TRUE(out.contains(QStringLiteral("восстановлено:      2\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("пропущено:          2\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("лишних:             0\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("полнота:            0.5000"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("нерешённых вхождений: 2"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("      1 всё"))) << out.toStdString();
}

TEST(CliEval, DetailsNameEachMissWithItsReason) {
    // «всё ясно» stays undecided; «нёбо» leans to «е» by its default level; «зелёный» is in no
    // fixture dictionary; «пришёл» is restored and not listed.
    const QString out = Eval(QStringLiteral("Он пришёл. Мне всё равно.\nВсе мы тут, всё ясно, нёбо зелёный."),
                             {QStringLiteral("--details")});
    for (const char16_t* line :
         {u"      1 пропущено, не решено\n", u"      1 пропущено, уровень по умолчанию\n",
          u"      1 пропущено, нет в словарях\n", u"      1 пропущено, нет в словарях: зелёный\n",
          u"2:15  пропущено  всё  не решено  …Все мы тут, всё ясно, нёбо зелёный.…\n",
          u"2:24  пропущено  нёбо  уровень по умолчанию  …"})
        EXPECT_TRUE(out.contains(QString::fromUtf16(line))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("пришёл"))) << out.toStdString();
}

TEST(CliEval, ShortSayingsKeepTheirPrecisionAndRecall) {
    // Short sayings give a word few neighbours; with the program's own dictionaries and the grammar
    // of the neighbours, the restored «ё» of the sayings text stay at least this right and complete.
    QFile f(QStringLiteral(TARV_SOURCE_DIR "/tests/data/eval/sayings.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString out = Eval(QString::fromUtf8(f.readAll()), {}, QString());
    EXPECT_GE(Figure(out, QStringLiteral("точность:")), 0.94) << out.toStdString();
    EXPECT_GE(Figure(out, QStringLiteral("полнота:")), 0.968) << out.toStdString();
}
