#pragma once

#include "core/runoptions.h"
#include "core/types.h"

#include <QList>
#include <QString>
#include <functional>

class TDContextEntries;
class TDContextEntry;
class TDWordVarApplication;
class TDWords2Replace;

// The window's Word steps as plain functions over the adapter: connecting at start-up, keeping the
// caption and page labels in step, the analysis run, showing an occurrence in Word, the replacement,
// "Найти снова" and opening a file in Word. They hold no widgets: the window shows what they return.

// Texts the window shows.
extern const char16_t* const
    kWordConnectErrorMessage; // "MS Word — ошибка соединения.\rПерезапустите и попробуйте снова"
extern const char16_t* const kWriterConnectNote; // shown below it where LibreOffice Writer stands in for Word
extern const char16_t* const kWordConnectErrorCaption; // "Tarv"
extern const char16_t* const kNoDocumentsCaption;      // "нет открытых документов"
extern const char16_t* const kWordOpenErrorMessage; // "Не удаётся установить связь с MS
                                                    // Word.\r\nПерезапустите программу и попробуйте ещё раз."
extern const char16_t* const kWordOpenErrorCaption; // "е -> ё"

// What the connection at window creation found.
struct TDWordConnection {
    bool Connected = false; // false: show kWordConnectErrorMessage (warning, caption "Tarv") and go on
    QString Error;          // the host's text of the failure
    int DocumentsCount = 0; // fDocumentsCount
    QString FileNameOpened; // the active document's full name, empty without a document
};
// Hooks progress to the adapter, then connects and reads the document count and the active document's
// name. Failures are caught and reported in the result.
TDWordConnection ConnectWord(TDWordVarApplication& app, TDOnFindWordE progress);

// What the window shows about Word's active document when the program becomes active again.
struct TDWordDocumentState {
    bool Connected = false;
    int DocumentsCount = 0;
    QString FileNameOpened; // full name of the active document, empty without a document
    QString Caption; // the window caption: the document's file name, or "нет открытых документов"
    bool HasPages = false; // the page labels have values (a document is open)
    int PageCurrent = 0;   // lbl_PageCurrent
    int PagesTotal = 0;    // lbl_PagesTotal
};
// The activation handler with SyncWithAppication. Without a connection nothing is asked of Word; without
// a document only the count is asked. Host errors reach the caller.
TDWordDocumentState WordDocumentState(TDWordVarApplication& app);

// How a Word analysis run went.
struct TDWordRunResult {
    bool Failed = false;   // a host error ended it (the window then clears the lists without asking)
    QString Error;         // its text
    bool HostLost = false; // the error was Word going away (closed or crashed)
    bool Stopped = false;  // a stop request ended it
    int EntriesAdded = 0;  // occurrences it filed
    int PagesTotal = 0;    // pages of the document (the progress bar runs to PagesTotal × 4)
    int ParagraphsCount = 0;
    int WordsCount = 0;
};
// The run of "Анализ текста" in Word mode: Word's window minimised for the run and restored afterwards
// (also after a failure), the normal view, the counts (reported through onCounts before the analysis
// starts), FindAllWordsA, then the word forms sorted by name. Host errors are caught into the result.
TDWordRunResult RunWordAnalysis(TDWordVarApplication& app, TDWords2Replace& words, TDWords2Replace* groups,
                                TDContextEntries& entries, const TDRunOptions& options,
                                const std::function<void(const TDWordRunResult& counts)>& onCounts = {});
// The progress bar's position for a progress event of a run over a document of pagesTotal pages.
int WordProgressPosition(int page, int pagesTotal, TDSearchKind kind);

// The plain find text that finds an occurrence in Word: its sentence with the word as the document now
// spells it, or, when that is longer than 255 characters, the 33 characters before the word, the word
// and the 33 behind it; line breaks as "^p", "^" doubled. Empty when even that is too long for Word.
QString OccurrenceFindText(const TDContextEntry& entry);
// Focus on an occurrence: when Word's window is not minimised and a document is open, the selection goes
// to the occurrence's word (found at its page, line and column; when that place no longer holds it, in the
// first place of its sentence), and the window scrolls. True when it was found.
bool ShowOccurrenceInWord(TDWordVarApplication& app, const TDContextEntry& entry);

// What a Word replacement did.
struct TDWordReplaceResult {
    int Changed = 0;                       // occurrences written
    int LettersWritten = 0;                // the letters «е»/«ё» they changed
    int Skipped = 0;                       // occurrences whose text Word did not find at their place
    int WithoutPlace = 0;                  // occurrences without a place whose text occurs more than once
    QList<TDContextEntry*> SkippedEntries; // the occurrences of both kinds
};
// "Заменить " in Word mode: sorts entries by position, then walks the document once from the top: every
// visible occurrence that needs a change is looked for at its page, line and column, and its word is
// written there only when the place still holds it as the occurrence found it (else it is skipped);
// IsYoInDoc then flips, and the contexts of its neighbours in the list follow the new spelling. An
// occurrence without a place (a list saved without them) is written by its short context, and only
// where that context occurs once. No place is searched twice, whatever the document holds. onProgress
// is called before every occurrence; processEvents also while a place is searched for.
TDWordReplaceResult ReplaceInWord(TDWordVarApplication& app, TDContextEntries& entries,
                                  const std::function<void(int done, int total)>& onProgress = {},
                                  const std::function<void()>& processEvents = {});

// Sets IsYoInDoc of every occurrence that knows its place from what the document holds there now (after a
// document was opened again). Returns the number of occurrences whose word is not at their place; they
// stay as they were.
int ReadYoInWord(TDWordVarApplication& app, const TDContextEntries& entries,
                 const std::function<void()>& processEvents = {});

// "Найти снова" (F3): looks for text (the selection of the details pane) from Word's selection on and
// scrolls when found. Empty text finds nothing.
bool FindAgainInWord(TDWordVarApplication& app, const QString& text);

// What opening a file in Word mode did.
struct TDWordOpened {
    bool Connected = false; // false: show kWordOpenErrorMessage (caption "е -> ё") and stop
    int DocumentsCount = 0; // fDocumentsCount after the open
    QString FileNameOpened; // the active document's full name (add the file to the opened-documents list)
    int PageCurrent = 0;
    int PagesTotal = 0;
};
// Opens fileName in Word, connecting first when needed. Errors of the open itself reach the caller.
TDWordOpened OpenInWord(TDWordVarApplication& app, const QString& fileName);
