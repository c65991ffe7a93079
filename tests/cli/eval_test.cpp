#include "tests/core/testfiles.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Writes truth into a folder of its own and runs eval on it with the fixture dictionaries (and extra
// options first); the standard output. The command must succeed.
QString Eval(const QString& truth, const QStringList& extra = {}) {
    TestFolder dir;
    const QString file = dir.WriteUtf8(QStringLiteral("truth.txt"), truth);
    QProcess p;
    p.start(QStringLiteral(TARV_CLI),
            QStringList{QStringLiteral("eval")}
                << extra
                << QStringList{QStringLiteral("--dictionaries"),
                               QStringLiteral(TARV_SOURCE_DIR "/tests/data/dicts"), file});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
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
