#pragma once

#include "core/yosearchrec.h"
#include "hosts/story/hostrunhooks.h"
#include "hosts/story/hostsyncinfo.h"
#include "hosts/story/scriptapplication.h"
#include "hosts/story/scriptstories.h"

#include <optional>

class TDContextEntries;
class TDDictionarySet;
class TDWords2Replace;

// What the InDesign and InCopy adapters share: the story collection, the analysis run (paragraph by
// paragraph with the host's grep search) and the window's view of the active document. The twins
// differ only in whether the run files occurrences into morphology groups.
class TDHostAdapter {
public:
    // The grep patterns a run sets as findWhat: words with "е", and with "е" or "ё".
    static const QString& GrepPatternE();
    static const QString& GrepPatternEYo();

    // An adapter driving the host application app with the dictionaries dicts; both must outlive it.
    TDHostAdapter(TDScriptApplication& app, const TDDictionarySet& dicts);
    virtual ~TDHostAdapter() = default;
    TDHostAdapter(const TDHostAdapter&) = delete;
    TDHostAdapter& operator=(const TDHostAdapter&) = delete;

    TDScriptApplication& Application() const { return fApp; }

    // Fills Stories(): with activeStoryOnly the one story of the active document when it has exactly
    // one, else the story of the first selected object (the host's "does not exist" error when nothing
    // is selected); otherwise every story of the active document in the host's order. With allText the
    // texts of their table cells and footnotes follow, as flows of their own (see
    // TDScriptStory::InnerTexts): story by story, each text followed by those that stand in it, so the
    // stories keep their places in the list. Returns the totals of paragraphs and words of everything
    // collected. On failure Stories() stays as it was.
    void CollectStories(bool activeStoryOnly, int& paragraphCount, qint64& wordCount);
    void CollectStories(bool activeStoryOnly, bool allText, int& paragraphCount, qint64& wordCount);
    // Every text of a document by its number (pidx): its stories, then the table cells and footnotes that
    // stand in them, in the order a run over everything meets them. Replacement finds an occurrence's
    // text here by its StoryID, whichever stories the run collected.
    static TDScriptCollection<TDScriptStory> DocumentTexts(const TDScriptDocument& document);
    // The stories collected last (what the window's next run goes through).
    const TDScriptStories& Stories() const { return fStories; }

    // The found texts of the paragraph searched last.
    const std::optional<TDScriptCollection<TDScriptText>>& SearchObjects() const { return fSearchObjects; }

    // The host's active document as the window shows it. With no document open only DocumentCount is
    // filled (the host is not asked for an active document it does not have).
    TDHostSyncInfo SyncWithApplication() const;

protected:
    // The analysis run; groups null files no morphology groups. Returns the occurrences added.
    int Run(TDWords2Replace& words, TDWords2Replace* groups, TDContextEntries& entries, bool searchWithYo,
            int searchOneTwo, const TDScriptStories& stories, bool allRules, const TDHostRunHooks& hooks);

private:
    TDScriptApplication& fApp;
    const TDDictionarySet& fDicts;
    TDScriptStories fStories;
    std::optional<TDScriptCollection<TDScriptText>> fSearchObjects;
    TDYoSearchRec fRec; // the found word in hand
};
