#pragma once

#include "core/runoptions.h"

#include <QCommandLineParser>
#include <QStringList>

// The options of one tarv-cli command: a QCommandLineParser with the options every command shares and
// messages in Russian. Errors are thrown as TDError.
class TDCliParser {
public:
    // command names the command in messages ("check"); help is printed for -h/--help.
    TDCliParser(const QString& command, const char* help);

    // --search 1|2|3, --yo-words, --all-text, --threads N, --jobs N, --dictionaries ПАПКА; with allRules
    // also --all-rules.
    void AddRunOptions(bool allRules);
    // An option with a value / a flag.
    void AddValue(const QStringList& names, const QString& valueName);
    void AddFlag(const QStringList& names);

    // Parses the arguments after the command's name; false when help was asked for (and printed).
    // Throws TDError for an unknown option, a missing value, no file, or a second file unless
    // severalFiles.
    bool Parse(const QStringList& args, const QString& missingFile, bool severalFiles = false);

    // The first file argument, and all of them in the order given.
    const QString& File() const { return fFiles.first(); }
    const QStringList& Files() const { return fFiles; }
    // --jobs N: how many files are worked on at once (by default the number of cores).
    int Jobs() const;
    // Throws TDError naming option when more than one file is given: the option names one output.
    void RefuseWithSeveralFiles(const QString& option) const;
    bool IsSet(const QString& name) const { return fParser.isSet(name); }
    QString Value(const QString& name) const { return fParser.value(name); }
    // The value of a number option from lo to hi, or def when it is not given.
    int IntValue(const QString& name, int lo, int hi, int def) const;
    // The run options given (search, words with «ё», tables and footnotes, all rules).
    TDRunOptions RunOptions() const;

private:
    QString fCommand;
    const char* fHelp;
    QCommandLineParser fParser;
    QStringList fFiles;
};
