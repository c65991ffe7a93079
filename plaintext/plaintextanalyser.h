#pragma once

#include "core/runcontrol.h"
#include "core/runoptions.h"
#include "core/types.h"

#include <QStringList>

class TDWords2Replace;
class TDContextEntries;
class TDDictionarySet;

// Finds every candidate word in the lines of a document and files it into the three containers
// (appended to; the caller empties them when it wants a fresh run). Progress goes out through control
// once per line, which also lets pending events run and ends the scan when a stop was asked for. Throws
// TDError when a context rule fails; what was found up to the failure stays in the containers.
void FindAllWordsInText(const QStringList& lines, TDWords2Replace& words, TDWords2Replace& groups,
                        TDContextEntries& entries, const TDRunOptions& options, const TDDictionarySet& dicts,
                        TDRunControl* control = nullptr);

// The same with the options spelled out, without progress or stop.
void FindAllWordsInText(const QStringList& lines, TDWords2Replace& words, TDWords2Replace& groups,
                        TDContextEntries& entries, bool searchWithYo, int restriction, bool allRules,
                        const TDDictionarySet& dicts);

// The same with the process-wide dictionaries.
void FindAllWordsInText(const QStringList& lines, TDWords2Replace& words, TDWords2Replace& groups,
                        TDContextEntries& entries, bool searchWithYo, int restriction, bool allRules);

// The word patterns: without and with the words that already hold "ё".
extern const char16_t* const kWordPattern;
extern const char16_t* const kWordPatternWithYo;
