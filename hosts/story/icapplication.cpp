/*
 * Passes the run to TDHostAdapter::Run with a null group list, so accepted words go into words and
 * entries only.
 */
#include "hosts/story/icapplication.h"

TICApplication::TICApplication(TDScriptApplication& app, const TDDictionarySet& dicts)
    : TDHostAdapter(app, dicts) {}

int TICApplication::FindAllWordsEx(TDWords2Replace& words, TDContextEntries& entries, bool searchWithYo,
                                   int searchOneTwo, const TDScriptStories& stories, bool allRules,
                                   const TDHostRunHooks& hooks) {
    return Run(words, nullptr, entries, searchWithYo, searchOneTwo, stories, allRules, hooks);
}
