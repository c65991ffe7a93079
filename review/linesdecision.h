#pragma once

#include "core/runoptions.h"
#include "core/types.h"

#include <QList>
#include <QString>
#include <QStringList>

class TDDictionarySet;

// One occurrence of a decided text held as lines, with what rated it (the evaluation's account of
// its misses and wrong letters).
struct TDLineOccurrence {
    int Line = 0;          // 0-based line
    qsizetype Pos = 0;     // 0-based position of the found text in its line
    qsizetype Length = 0;  // length of the found text (a word, or the stretch a rule matched)
    int Level = 0;         // the replace level: 777 unambiguous, 2 .. -2
    int RuleN = kRuleNone; // the deciding rule, kRuleNone when none decided
    QString Agreement;     // the agreement's note when the grammar decided, else empty
    QString Word;          // the word as found, without the rest of a rule's stretch
};

// Decides the words of a text held as lines, without a document or a window (the command line's
// evaluation): analyses the lines, agrees with the suggestions of level options.MinLevel and above, and
// writes the decided letters into the lines. Returns the number of occurrences left undecided; with
// occurrences, also lists every occurrence found.
int DecideLines(QStringList& lines, const TDRunOptions& options, const TDDictionarySet& dicts,
                QList<TDLineOccurrence>* occurrences = nullptr);
