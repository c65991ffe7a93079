// The manual pages and the bash completion keep step with --help: every option, command and
// environment variable that the help of a program names, its page names too, and the other way round;
// the completion of tarv-cli offers exactly the options of its help.

#include "tests/cli/runcli.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

QString ReadSource(const QString& relative) {
    QFile f(QStringLiteral(TARV_SOURCE_DIR "/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString HelpOf(const QString& program) {
    QProcess p;
    p.start(program, {QStringLiteral("--help")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a manual page as it reads: "\-" is a hyphen, font changes are dropped.
QString PageText(const QString& troff) {
    QString text = troff;
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    return text;
}

// The options ("--search", "-o") and environment variables a text names.
QSet<QString> Names(const QString& text) {
    static const QRegularExpression name(
        QStringLiteral("(?<![\\w-])(--[a-z][a-z-]*[a-z]|-[a-zA-Z](?![\\w-])|TARV_[A-Z_]+)"),
        QRegularExpression::UseUnicodePropertiesOption);
    QSet<QString> names;
    for (auto it = name.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// The commands of tarv-cli that a text shows in its synopsis ("tarv-cli check").
QSet<QString> Commands(const QString& text) {
    static const QRegularExpression command(QStringLiteral("tarv-cli (check|apply|eval)\\b"));
    QSet<QString> commands;
    for (auto it = command.globalMatch(text); it.hasNext();)
        commands.insert(it.next().captured(1));
    return commands;
}

std::string Listed(const QSet<QString>& names) {
    QStringList list(names.begin(), names.end());
    list.sort();
    return list.join(QLatin1Char(' ')).toStdString();
}

} // namespace

TEST(ManualPages, NameWhatTheHelpOfEachProgramNames) {
    struct Case {
        QString program;
        QString page;
    };
    for (const Case& c : {Case{QStringLiteral(TARV_CLI), QStringLiteral("data/man/tarv-cli.1")},
                          Case{QStringLiteral(TARV_PROGRAM), QStringLiteral("data/man/tarv.1")}}) {
        SCOPED_TRACE(c.page.toStdString());
        const QString help = HelpOf(c.program);
        const QString page = PageText(ReadSource(c.page));
        ASSERT_FALSE(Names(help).isEmpty());
        EXPECT_EQ(Listed(Names(help)), Listed(Names(page)));
        EXPECT_EQ(Listed(Commands(help)), Listed(Commands(page)));
        // The version in the page's heading is the program's.
        EXPECT_TRUE(page.contains(QStringLiteral("\"tarv " TARV_VERSION "\"")));
    }
}

TEST(ManualPages, CompletionOffersTheOptionsOfTheHelp) {
    const QString help = HelpOf(QStringLiteral(TARV_CLI));
    const QString completion = ReadSource(QStringLiteral("data/completion/tarv-cli"));
    QSet<QString> offered;
    static const QRegularExpression words(QStringLiteral("compgen -W ['\"]([^'\"]*)['\"]"));
    for (auto it = words.globalMatch(completion); it.hasNext();) {
        const QString list = it.next().captured(1).replace(QStringLiteral("$common"), QString());
        offered.unite(Names(list));
    }
    static const QRegularExpression common(QStringLiteral("local common='([^']*)'"));
    offered.unite(Names(common.match(completion).captured(1)));
    EXPECT_EQ(Listed(Names(help)), Listed(offered));
    static const QRegularExpression commandList(QStringLiteral("compgen -W '([a-z ]+) --help"));
    const QStringList commands = commandList.match(completion).captured(1).split(QLatin1Char(' '));
    EXPECT_EQ(Listed(Commands(help)), Listed(QSet<QString>(commands.begin(), commands.end())));
}
