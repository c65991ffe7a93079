#pragma once

#include "core/runoptions.h"
#include "core/types.h"
#include "core/yosearchrec.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TDContextEntries;
class TDDictionarySet;
class TDWordOperations;
class TDWords2Replace;
class TDWords2ReplaceIndex;

// The system's way into Word: it connects, offers thin operations on Word's selection to the window,
// and analyses the active document with FindAllWordsA, letting Word's wildcard search walk it and
// filing every word the classification accepts, with its page, line, column and sentence.
// Everything goes through TDWordOperations.
class TDWordVarApplication : public QObject {
public:
    // Gives the Word application to work with (a running one, or a new one); throws TDWordError (or
    // another TDError) when there is none.
    using Connector = std::function<std::shared_ptr<TDWordOperations>()>;

    explicit TDWordVarApplication(Connector connector = {}, QObject* parent = nullptr);
    ~TDWordVarApplication() override;

    // Connects once: true when the connection stands. Failures of the connector reach the caller.
    bool Connect();
    // Drops the connection (the host went away); the next Connect asks the connector for a new one.
    void Disconnect();
    // The connection stands.
    bool ServerIsRunning() const { return fServerIsRunning; }
    // The Word application; throws TDWordError while not connected.
    TDWordOperations& wa() const;

    // Documents.Count, ActiveDocument.FullName, and the selection's page and the number of pages.
    int DocumentsCount();
    QString ActiveDocumentFullName();
    int CurrentPage();
    int NumberOfPages();

    // One Find.Execute from the selection, without wrap and replacement, letter case ignored.
    bool Find(const QString& FindWhat, bool WholeWord, bool AForward, bool AMatchWildcards);
    // Find-and-replace over the whole document (wrap on, whole words): every match is replaced
    // ("NULL" as replacement only finds). True when something was found.
    bool FindReplace(const QString& FindWhat, const QString& ReplaceBy, bool MatchCase, bool Wild);
    // Replaces only the first match from the selection on (no wrap, whole words).
    bool FindReplaceOne(const QString& FindWhat, const QString& ReplaceBy, bool MatchCase, bool Wild);
    // The selection's moves (Selection.HomeKey, Move, MoveLeft, MoveRight) and the window's SmallScroll.
    void Home(int unit, bool extend);
    void Move(int unit, int count);
    void MoveLeft(int unit, int count, bool extend);
    void MoveRight(int unit, int count, bool extend);
    void Scroll(int down, int up, int right, int left);

    // Search type 2: one wildcard search; the word found, the selection collapsed behind it.
    bool FindEWordEx(QString& AWordFound, const QString& AWideCardString);
    // Search type 1: finds a letter and widens it to its word; the selection ends behind the word. With
    // the pattern "[Ее]" a word that holds «ё» comes back empty.
    bool FindEWord(QString& AWordFound, const QString& AWideCardString);

    // Analyses the active document into the word-form list, the morphology groups (when given) and the
    // flat occurrence list (appended to). Raises OnFindWordE, lets events run and honours the stop
    // request before every search. Host errors end the run and reach the caller; what was found stays.
    void FindAllWordsA(const TDRunOptions& options, TDWords2Replace& AWords2Replace, TDWords2Replace* groups,
                       TDContextEntries& AEntries);
    // The same with the search type of WordSearchType and no morphology groups.
    void FindAllWordsA(bool SearchWordsWithYo, bool FromBegin, bool SearchRHyphen,
                       TDWords2Replace& AWords2Replace, TDContextEntries& AEntries);

    // The context of the word in hand, read between the bookmarks "temp_before" and "temp_after": the
    // cell text around the word's first place in its cell, or the sentence; a word that opens a sentence
    // or a paragraph, or stands at page 1, line 1, column 1 (atStart), gets an empty before-context.
    // Leaves the selection at "temp_after".
    void ReadContext(const QString& wordFound, bool atStart, QString& before, QString& after);

    // The progress event, raised with the adapter as sender.
    const TDOnFindWordE& OnFindWordE() const { return fOnFindWordE; }
    void SetOnFindWordE(TDOnFindWordE v) { fOnFindWordE = std::move(v); }
    // The stop request, polled before every search of a run.
    bool StopOperation() const { return fStopOperation; }
    void SetStopOperation(bool v) { fStopOperation = v; }
    // Lets pending window events run (the window sets it; unset, nothing runs).
    void SetProcessEvents(std::function<void()> v) { fProcessEvents = std::move(v); }
    // The search type of the description-style FindAllWordsA: 1 or 2.
    int WordSearchType() const { return fWordSearchType; }
    void SetWordSearchType(int v) { fWordSearchType = v; }
    // The dictionaries of the classification (the process-wide ones unless set).
    void SetDictionaries(const TDDictionarySet* dicts) { fDicts = dicts; }
    // The word in hand during a run (the window may show it in its title).
    const QString& CurrentWord() const { return fCurrentWord; }

    // The wildcard pattern of a pass.
    static QString WordWildcardPattern(bool withYo, TDSearchKind kind);

    // Names of the bookmarks a run adds.
    static const char16_t* const kSearchStartsFrom;
    static const char16_t* const kTempAfter;
    static const char16_t* const kTempBefore;

private:
    struct Run;

    bool NextSearchKind(Run& run, bool found, const QString& wordFound);
    void AddOccurrence(Run& run, const TDClassification& result);
    void RaiseProgress(const Run& run, int page, int line, int column);
    void DeleteBookmarkQuietly(const QString& name);

    Connector fConnector;
    std::shared_ptr<TDWordOperations> fWA;
    bool fServerIsRunning = false;
    TDOnFindWordE fOnFindWordE;
    bool fStopOperation = false;
    std::function<void()> fProcessEvents;
    int fWordSearchType = 2;
    const TDDictionarySet* fDicts = nullptr;
    TDYoSearchRec fYoSearchRec;
    QString fCurrentWord;
};
