#pragma once

#include "core/dictionaryset.h"
#include "core/types.h"
#include "hosts/idml/storyfile.h"
#include "hosts/story/hostrunhooks.h"
#include "hosts/story/hostsyncinfo.h"
#include "hosts/story/storyapplication.h"

#include <functional>
#include <memory>

class TDContextEntries;
class TDHostAdapter;
class TICApplication;
class TIDApplication;
class TDWords2Replace;

// The InDesign and InCopy modes over document files, without widgets: an IDML package opens into the
// in-memory host as an InDesign document (analysed by TIDApplication, with morphology groups), an ICML
// file as an InCopy document (TICApplication, without). The session runs the analysis, writes the
// decided letters through the stories' characters and saves a new file.
class TDStoryFileHost {
public:
    // The totals of the stories a run will analyse.
    struct Totals {
        int Paragraphs = 0;
        qint64 Words = 0;
    };
    // What a replacement did.
    struct ReplaceResult {
        int Changed = 0;      // occurrences written
        int Skipped = 0;      // occurrences whose place no longer holds their word
        int WithoutPlace = 0; // occurrences that do not know their story (a list written without it)
        int LettersWritten = 0;
    };

    // A host that classifies with dicts (which must outlive it).
    explicit TDStoryFileHost(const TDDictionarySet& dicts = GlobalDictionaries());
    ~TDStoryFileHost();
    TDStoryFileHost(const TDStoryFileHost&) = delete;
    TDStoryFileHost& operator=(const TDStoryFileHost&) = delete;

    // The mode a file belongs to by its extension: osInDesign for .idml, osInCopy for .icml, else osNone.
    static TDOleServer ServerOf(const QString& fileName);

    // Opens a file as the host's only document (the one open before is closed). Throws TDError naming
    // the file and part when it cannot be read; the document open before then stays open.
    void Open(const QString& fileName, const TDStoryFile::Limits& limits = TDStoryFile::Limits());
    // Closes the document.
    void Close();
    bool IsOpen() const { return fFile != nullptr; }
    // The mode of the open document (osInDesign or osInCopy); osNone when none is open.
    TDOleServer Server() const;
    // The open document, or null.
    const std::shared_ptr<TDStoryFile>& File() const { return fFile; }
    // The host's application object (what the adapters drive).
    TDStoryApplication& Application() { return fApp; }
    // The adapter of the open document's mode; null when none is open.
    TDHostAdapter* Adapter() const;

    // Makes story index (from 0) the selected one, as if its first character were clicked: the
    // "current story" of a run. Throws TDError when there is no such story.
    void SelectStory(int index);
    // The stories of the open document as a list to choose from: each one's number and first words
    // ("2. Старые сосны стоят…"); empty when no document is open.
    QStringList StoryBeginnings() const;

    // Chooses the stories of the next run: the current story (the only one, or the selected one; when
    // nothing is selected the host's "does not exist" error, see RunErrorMessage) or all stories; with
    // allText also the texts of their table cells and footnotes, after the stories. Returns their
    // totals; the window shows them and sizes its progress bar by Paragraphs.
    Totals CollectStories(bool activeStoryOnly, bool allText = false);
    // Analyses the stories chosen last (all stories when none were chosen) into the containers
    // (appended to); an ICML document leaves groups untouched. hooks carry progress and the stop
    // request. Host errors are thrown as TDError (TDScriptError); what was added stays. Returns the
    // number of occurrences added.
    int Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries, bool searchWithYo,
                int searchOneTwo, bool allRules, const TDHostRunHooks& hooks = TDHostRunHooks());

    // Writes the decided letters of the visible occurrences into the document, each into its own story
    // whichever stories the runs went through (see TDStoryReplacer); progress gets (done, total) per
    // occurrence.
    ReplaceResult WriteLetters(const TDContextEntries& entries,
                               const std::function<void(int done, int total)>& progress = {});
    // After a replacement list was read over the document: sets IsYoInDoc from what the stories hold.
    void ReadYoInDoc(const TDContextEntries& entries);
    // Some letter differs from the file as opened.
    bool Modified() const;

    // The file a save writes by default: «Name (ё).idml» / «Name (ё).icml» beside the opened file.
    QString DefaultSaveName() const;
    // Writes the document to a new file (never the opened one). Throws TDError naming the file.
    void SaveAs(const QString& fileName) const;

    // The window's view of the document: story count, «все Stories [N]», the file name.
    TDHostSyncInfo Sync() const;

private:
    const TDDictionarySet& fDicts;
    TDStoryApplication fApp;
    std::shared_ptr<TDStoryFile> fFile;
    std::unique_ptr<TIDApplication> fID; // the adapter of an IDML document
    std::unique_ptr<TICApplication> fIC; // the adapter of an ICML document
    bool fCollected = false;
};
