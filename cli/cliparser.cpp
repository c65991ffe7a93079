/*
 * Wraps QCommandLineParser for one command. It registers flags and valued options, parses the
 * arguments into positional files, and turns problems into TDError messages that point at the
 * command's help. Integer options are range-checked when read, through IntValue, on which Jobs and
 * RunOptions build.
 */
#include "cli/cliparser.h"

#include "core/error.h"

#include <QThread>

#include <algorithm>
#include <cstdio>

TDCliParser::TDCliParser(const QString& command, const char* help) : fCommand(command), fHelp(help) {
    // With this, -quiet is read as --quiet rather than as a bundle of single letters; the next
    // mode lets options follow the files.
    fParser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    fParser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    AddFlag({QStringLiteral("h"), QStringLiteral("help")});
}

void TDCliParser::AddRunOptions(bool allRules) {
    AddValue({QStringLiteral("search")}, QStringLiteral("1|2|3"));
    AddFlag({QStringLiteral("yo-words")});
    AddFlag({QStringLiteral("all-text")});
    AddValue({QStringLiteral("threads")}, QStringLiteral("N"));
    AddValue({QStringLiteral("jobs")}, QStringLiteral("N"));
    AddValue({QStringLiteral("dictionaries")}, QStringLiteral("ПАПКА"));
    if (allRules)
        AddFlag({QStringLiteral("all-rules")});
}

void TDCliParser::AddValue(const QStringList& names, const QString& valueName) {
    fParser.addOption(QCommandLineOption(names, QString(), valueName));
}

void TDCliParser::AddFlag(const QStringList& names) {
    fParser.addOption(QCommandLineOption(names));
}

bool TDCliParser::Parse(const QStringList& args, const QString& missingFile, bool severalFiles) {
    const QString see = QStringLiteral(" (см. tarv-cli %1 --help)").arg(fCommand);
    // parse treats the first element as the program name, so one is prepended.
    if (!fParser.parse(QStringList{QStringLiteral("tarv-cli")} + args)) {
        const QStringList unknown = fParser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.first();
            throw TDError(
                QStringLiteral("Неизвестный параметр %1%2")
                    .arg((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name, see));
        }
        // The parser's other complaint is a value missing after an option.
        QString option;
        // The last argument that looks like an option is named, except the lone "-" for standard
        // input; for "check f.txt --jobs" it names --jobs.
        for (const QString& a : args) {
            if (a.startsWith(QLatin1Char('-')) && a != QLatin1String("-"))
                option = a;
        }
        throw TDError(QStringLiteral("Не указано значение параметра %1%2").arg(option, see));
    }
    if (fParser.isSet(QStringLiteral("help"))) {
        std::fputs(fHelp, stdout);
        return false;
    }
    const QStringList files = fParser.positionalArguments();
    // Only the second positional argument is named: for "a b c" the message names b.
    if (files.size() > 1 && !severalFiles)
        throw TDError(QStringLiteral("Лишний аргумент %1%2").arg(files[1], see));
    if (files.isEmpty())
        throw TDError(missingFile + see);
    fFiles = files;
    return true;
}

int TDCliParser::Jobs() const {
    // The default follows the core count, clamped to 1..256 like an explicit value; an explicit
    // value outside that range is an error.
    return IntValue(QStringLiteral("jobs"), 1, 256, std::clamp(QThread::idealThreadCount(), 1, 256));
}

void TDCliParser::RefuseWithSeveralFiles(const QString& option) const {
    if (fFiles.size() > 1)
        throw TDError(QStringLiteral("%1 — только для одного файла, а указано файлов: %2 (см. tarv-cli %3 "
                                     "--help)")
                          .arg(option)
                          .arg(fFiles.size())
                          .arg(fCommand));
}

int TDCliParser::IntValue(const QString& name, int lo, int hi, int def) const {
    // An unset option returns def unchecked, so a default may lie outside lo..hi, as the threads
    // default of 0 does.
    if (!fParser.isSet(name))
        return def;
    bool ok = false;
    const int v = fParser.value(name).toInt(&ok);
    // Non-numbers and out-of-range values both fail: --search 4 gives the message for 1 to 3.
    if (!ok || v < lo || v > hi)
        throw TDError(QStringLiteral("--%1 принимает число от %2 до %3").arg(name).arg(lo).arg(hi));
    return v;
}

TDRunOptions TDCliParser::RunOptions() const {
    TDRunOptions options;
    options.SearchOneTwo = IntValue(QStringLiteral("search"), 1, 3, 3);
    options.SearchWordsWithYo = fParser.isSet(QStringLiteral("yo-words"));
    options.SearchAllText = fParser.isSet(QStringLiteral("all-text"));
    options.Threads = IntValue(QStringLiteral("threads"), 1, 64, 0);
    // Only check knows --all-rules; asking the parser about an option it lacks would warn.
    options.AllRules = fParser.optionNames().contains(QStringLiteral("all-rules"));
    return options;
}
