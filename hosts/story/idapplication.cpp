/*
 * Passes the run to TDHostAdapter::Run with the address of groups, so accepted words are also
 * filed into the morphology-group list.
 */
#include "hosts/story/idapplication.h"

TIDApplication::TIDApplication(TDScriptApplication& app, const TDDictionarySet& dicts)
    : TDHostAdapter(app, dicts) {}

int TIDApplication::FindAllWordsEx(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                                   bool searchWithYo, int searchOneTwo, const TDScriptStories& stories,
                                   bool allRules, const TDHostRunHooks& hooks) {
    return Run(words, &groups, entries, searchWithYo, searchOneTwo, stories, allRules, hooks);
}
