#pragma once

#include "core/dictionaryset.h"
#include "hosts/story/hostadapter.h"

// The InDesign adapter: analyses stories of the active InDesign document with the host's grep search
// and files every accepted word under its word form, its morphology group and into the flat list.
class TIDApplication : public TDHostAdapter {
public:
    // The adapter for the InDesign application object app.
    explicit TIDApplication(TDScriptApplication& app, const TDDictionarySet& dicts = GlobalDictionaries());

    // Walks the stories paragraph by paragraph and adds what it finds to the three containers.
    // searchOneTwo: 1 unambiguous words only, 2 ambiguous words only, anything else both; allRules:
    // try every rule for «всё». Host errors end the run as exceptions; what was added stays. Returns
    // the number of occurrences added.
    int FindAllWordsEx(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                       bool searchWithYo, int searchOneTwo, const TDScriptStories& stories, bool allRules,
                       const TDHostRunHooks& hooks = {});
};
