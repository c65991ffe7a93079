#pragma once

#include "core/dictionaryset.h"
#include "hosts/story/hostadapter.h"

// The InCopy adapter: the InDesign adapter's twin without morphology groups. Its run files every
// accepted word under its word form and into the flat list only.
class TICApplication : public TDHostAdapter {
public:
    // The adapter for the InCopy application object app.
    explicit TICApplication(TDScriptApplication& app, const TDDictionarySet& dicts = GlobalDictionaries());

    // As TIDApplication::FindAllWordsEx, without the morphology-group list.
    int FindAllWordsEx(TDWords2Replace& words, TDContextEntries& entries, bool searchWithYo, int searchOneTwo,
                       const TDScriptStories& stories, bool allRules, const TDHostRunHooks& hooks = {});
};
