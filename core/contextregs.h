#pragma once

#include "core/contextreg.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>

// The rule list: one rule set per word, in the order the words first appear in the loaded files.
class TDContextRegs {
public:
    TDContextRegs() = default;
    ~TDContextRegs();
    TDContextRegs(const TDContextRegs&) = delete;
    TDContextRegs& operator=(const TDContextRegs&) = delete;

    // Loads a rule file; Append false empties the list first. A missing file is skipped. A level that
    // is not an integer, or a pattern that can match the empty string, stops the load there with a
    // TDError naming the file and line; rules read before it stay. A rule keeps the comment that
    // explains it: the «;@» line above it, which covers the rule lines below it up to an empty line.
    void LoadFromFile(const QString& AFileName, bool Append);
    // Adds one line of a rule file (file and lineNumber say where it stands, for messages; note is the
    // explanation of its rule); throws TDError when its level is not an integer or its pattern can
    // match the empty string (such a match would sit inside the word).
    void AddLine(const QString& line, const QString& file = QString(), int lineNumber = 0,
                 const QString& note = QString());

    // Where warnings of the analysis go (a rule skipped for an occurrence because its search gave
    // up). Without a handler they are collected, the first kMaxWarnings of them. Analyses on several
    // threads hand their warnings over one at a time; the handler must not call back into this list.
    void SetOnWarning(std::function<void(const QString& message)> onWarning) {
        fOnWarning = std::move(onWarning);
    }
    static constexpr int kMaxWarnings = 1000;
    // Hands over the collected warnings and forgets them.
    QStringList TakeWarnings() const;
    // Passes a warning on (SetOnWarning) or collects it; on a thread that has a warning sink set, the
    // warning goes into the sink instead.
    void Warn(const QString& message) const;
    // Sets (or, with nullptr, clears) the calling thread's warning sink: an analyser on several threads
    // collects each piece's warnings there and passes them on (Warn) in document order, so that they
    // come out in the same order however the work was shared.
    static void SetThreadWarningSink(QStringList* sink);
    // The set whose Word equals AWord exactly, or null; with ACreateIfNil a new set is appended.
    TDContextReg* RegExByWord(const QString& AWord, bool ACreateIfNil);
    // The set whose Word equals AWord exactly, or null.
    const TDContextReg* Find(const QString& AWord) const { return fByWord.value(AWord, nullptr); }

    int Count() const { return int(fItems.size()); }
    TDContextReg* operator[](int i) const { return fItems[i]; }
    void Clear();

private:
    QList<TDContextReg*> fItems;
    QHash<QString, TDContextReg*> fByWord;
    std::function<void(const QString&)> fOnWarning;
    mutable std::mutex fWarningsMutex; // guards fWarnings and the calls of fOnWarning
    mutable QStringList fWarnings;
};
