#pragma once

#include "core/contextentries.h"
#include "core/decisions.h"
#include "core/runcontrol.h"
#include "core/runoptions.h"
#include "core/words2replace.h"
#include "review/documentsource.h"
#include "review/filtercontroller.h"
#include "review/replacereport.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class TDDictionarySet;
class TDWord2Replace;

// How an analysis run ended.
struct TDRunResult {
    bool Failed = false; // an error ended it; Error holds its text and the review was emptied
    QString Error;
    bool Stopped = false; // a stop request ended it early
    bool Refused = false; // it did not start: another run was going on, or there was no document
    qint64 ElapsedMs = 0; // its length
    int EntriesAdded = 0; // occurrences it found
};

// One review of one document, without widgets: the candidate containers it owns, the document source,
// the analysis run, decisions, replacement, replacement lists, the filter and what has not been saved.
// The window shows it and passes commands on; the command-line tool drives the same session, so both
// decide and write alike.
class TDReviewSession : public QObject {
    Q_OBJECT
public:
    // A session over a source; dicts are the dictionaries the runs classify with (the process-wide set
    // when null).
    explicit TDReviewSession(std::unique_ptr<TDDocumentSource> source, const TDDictionarySet* dicts = nullptr,
                             QObject* parent = nullptr);
    ~TDReviewSession() override;

    // The document source.
    TDDocumentSource& Source() { return *fSource; }
    const TDDocumentSource& Source() const { return *fSource; }

    // The containers: word forms (owning the occurrences), morphology groups, every occurrence.
    TDWords2Replace& Words2Replace() { return fWords2Replace; }
    TDWords2Replace& Morfs2Replace() { return fMorfs2Replace; }
    TDContextEntries& Entries() { return fEntries; }
    const TDContextEntries& Entries() const { return fEntries; }
    // The list the review shows: the morphology groups when grouped, else the word forms.
    TDWords2Replace& ShownList() { return fGrouped ? fMorfs2Replace : fWords2Replace; }
    bool Grouped() const { return fGrouped; }
    // Groups or ungroups and filters the list to show again.
    void SetGrouped(bool grouped);

    // --- The run
    // A run is going on: an analysis or a replacement.
    bool Running() const { return fRunning; }
    // Analyses the source's document into the containers (added to what they hold). A failed run
    // empties the review. Pending events run between steps unless processEvents is false.
    TDRunResult Analyse(const TDRunOptions& options, bool processEvents = true);
    // Asks the run in progress to stop before its next step.
    void RequestStop();
    // Runs command now when no run is going on and returns true; during a run asks the run to stop and
    // runs command once the run has ended, returning false. Commands that change the containers go
    // through here, so that none of them pulls the model from under a run.
    bool WhenIdle(const std::function<void()>& command);

    // --- The document
    // Opens a document through the source; a new document starts a new review. Throws TDError (the
    // source's text; a missing file; a file of another mode, naming the mode that reads it; or
    // "Неизвестный тип файла"), and then the document and the review stay as they were.
    void OpenDocument(const QString& fileName, const std::function<void(qint64, qint64)>& progress = {});
    // Why the source would not open fileName (the texts above); empty when it would try.
    QString OpenRefusal(const QString& fileName) const;
    // Empties the review.
    void Clear();

    // --- Decisions
    // The popup menu's decisions for the given occurrences.
    void ApplyBulkDecision(const QList<TDContextEntry*>& entries, TDBulkDecision decision);
    // The list menu's "Согласиться с предложенным" for one word form: each visible occurrence as its
    // rating suggests; one without a suggestion stays as it is.
    void AgreeWithSuggestion(TDWord2Replace& word);
    // The same for every visible occurrence, with minLevel as the lowest level that takes «ё» (the
    // command-line tool's automatic decisions).
    void AgreeWithSuggestions(int minLevel = 1);
    // Decides an occurrence by a click on its rating icon: «ё» for 1 and 2, «е» for -1 and -2. False
    // when the level suggests nothing.
    bool AcceptRating(TDContextEntry& entry);

    // --- Replacement
    // Writes the decided letters of the visible occurrences into the document through the source, each
    // only where its word still stands; the report counts what was left alone and why. progress gets the
    // number done and the count at a steady pace. A replacement is a run: Running() holds, commands wait
    // for it (WhenIdle), a stop request ends it before its next occurrence (the report says Stopped), and
    // pending events run unless processEvents is false. Throws TDError when nothing can be replaced (no
    // document, no occurrence knows its place and the source cannot find one without it, a run is going
    // on), and when the source failed part-way: then the text says how many were written, and those are
    // marked as written (IsYoInDoc) and count as a change of the document.
    TDReplaceReport Replace(const std::function<void(int, int)>& progress = {}, bool processEvents = true);

    // --- Replacement lists
    // Writes the review to a list file. Throws TDError.
    void SaveList(const QString& fileName);
    // Reads a list file into the review, replacing it; false when the file holds no list. Throws TDError.
    bool LoadList(const QString& fileName);
    // The developer's export of the ambiguous occurrences. Throws TDError.
    void ExportDuals(const QString& fileName) const;

    // --- The filter
    TDFilterController& Filter() { return fFilter; }
    // Applies the filter to the shown list; returns the visible occurrences.
    int ApplyFilter();
    // Shows everything again and resets the filter.
    void ClearFilter();
    // Sorts the shown word forms (1 by word, 2 by number of occurrences) or the occurrences of each
    // (1 by rule, 2 by context), then filters again.
    void SortWords(int kind);
    void SortEntries(int kind);

    // --- What has not been saved
    // Decisions that no replacement list holds.
    bool NeedToSave() const { return fNeedToSave; }
    void SetNeedToSave(bool value) { fNeedToSave = value; }
    // Replacements that no "Сохранить как..." has written.
    bool DocumentChanged() const { return fDocumentChanged; }
    void SetDocumentChanged(bool value) { fDocumentChanged = value; }

Q_SIGNALS:
    // The containers are about to be emptied or replaced: views let go of them.
    void ListAboutToReset();
    // The containers were emptied or replaced.
    void ListReset();
    // A run started with steps steps.
    void RunStarted(int steps);
    // The source found out how many steps the run takes.
    void RunStepCount(int steps);
    // The source counted the words and paragraphs of what the run covers (hosts that count them).
    void RunDocumentCounts(qint64 words, qint64 paragraphs);
    // Progress of a run: the step in hand, the number of steps, occurrences found, milliseconds elapsed,
    // and the page (hosts that lay out pages; 0 otherwise).
    void RunProgress(int step, int steps, int added, qint64 elapsedMs, int page);
    // The run ended.
    void RunFinished(const TDRunResult& result);
    // Decisions changed.
    void DecisionsChanged();
    // A command is waiting for the run to end.
    void CommandDeferred();

private:
    void RunDeferred();

    std::unique_ptr<TDDocumentSource> fSource;
    const TDDictionarySet* fDicts;
    TDWords2Replace fWords2Replace;
    TDWords2Replace fMorfs2Replace;
    TDContextEntries fEntries;
    TDFilterController fFilter;
    bool fGrouped = false;
    bool fNeedToSave = false;
    bool fDocumentChanged = false;
    bool fRunning = false;
    TDRunControl* fRun = nullptr;
    QList<std::function<void()>> fDeferred;
};
