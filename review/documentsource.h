#pragma once

#include "core/occurrenceplace.h"
#include "core/runcontrol.h"
#include "core/runoptions.h"
#include "core/types.h"
#include "review/replacereport.h"
#include "review/saverequest.h"

#include <QString>
#include <QStringList>

#include <functional>

class TDContextEntries;
class TDContextEntry;
class TDDictionarySet;
class TDFileDetails;
class TDSourceFindAgain;
class TDSourcePages;
class TDSourceShowInHost;
class TDSourceStories;
class TDWords2Replace;

// Where the text of a review comes from and where its decided letters go: a file that the program
// holds itself, or a document open in a host application. The review session and the window ask the
// source; what differs between the sources lives in their implementations.
class TDDocumentSource {
public:
    virtual ~TDDocumentSource() = default;

    // Which source this is.
    virtual TDOleServer Kind() const = 0;
    // A document is there to analyse.
    virtual bool HasDocument() const = 0;
    // The window's caption for the document.
    virtual QString Caption() const = 0;
    // The document's file name; empty when it has none.
    virtual QString FileName() const = 0;
    // The number of steps a run goes through (lines, paragraphs), for the progress bar.
    virtual int StepCount() const = 0;

    // Connects to the host when the window is created; returns the message to show when that fails (the
    // program goes on without a document). Files need no connection.
    virtual QString Connect() { return QString(); }
    // What the window shows while Connect runs, when the connection can take a while (an office that
    // starts); empty when it is instant. Connect may then run on another thread while the window waits.
    virtual QString ConnectingText() const { return QString(); }
    // The application that holds the document ("LibreOffice Writer"); empty when the program reads the
    // file itself.
    virtual QString HostName() const { return QString(); }

    // What the source can do beyond the run, for the window to ask; null where it cannot: a document
    // laid out in pages (Word), stories (InDesign, InCopy), a text looked up again ("Найти снова"), an
    // occurrence shown in the host's own window.
    virtual TDSourcePages* Pages() { return nullptr; }
    virtual const TDSourceStories* Stories() const { return nullptr; }
    virtual TDSourceFindAgain* FindAgain() { return nullptr; }
    virtual TDSourceShowInHost* ShowInHost() { return nullptr; }

    // Whether the window shows the word and paragraph counts of a run.
    virtual bool ReportsStatistics() const { return true; }
    // Whether the source's documents hold text apart from their main text (table cells, footnotes) that
    // a run takes in only when asked (TDRunOptions::SearchAllText).
    virtual bool HasTablesAndNotes() const { return false; }
    // Whether replacement lists keep the places of their occurrences in this source's documents, so that
    // a list can be read again over the document and replaced ("Сохранить/Открыть список замен").
    virtual bool HasReplacementLists() const { return false; }
    // Whether an occurrence that does not know its place (a list written without places) can still be
    // replaced: Word finds it by its context where that context occurs once.
    virtual bool ReplacesWithoutPlace() const { return false; }

    // Whether documents are opened through the program ("Открыть", a drop, recent files).
    virtual bool OpensFiles() const { return false; }
    // The file types of the open dialog, "Name (*.ext)" each, the first one selected.
    virtual QStringList OpenFilters() const { return {QStringLiteral("все файлы (*)")}; }
    // Whether a file of this name can be opened through the source.
    virtual bool CanOpen(const QString& fileName) const = 0;
    // Opens a document; throws TDError with the text to show, and then keeps the document it had.
    virtual void Open(const QString& fileName, const std::function<void(qint64, qint64)>& progress) = 0;

    // Analyses the document into the three containers (appended to). Throws TDError.
    virtual void Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                         const TDRunOptions& options, const TDDictionarySet& dicts,
                         TDRunControl& control) = 0;

    // Where an occurrence of this document stands.
    virtual TDOccurrencePlace PlaceOf(const TDContextEntry& entry) const { return ::PlaceOf(entry, Kind()); }
    // The text before an occurrence's own line, shown on request above its context; empty when the
    // source has none.
    virtual QString PreviousText(const TDContextEntry& entry) const;
    // Whether the source can show previous text at all.
    virtual bool HasPreviousText() const { return false; }

    // Writes the decided letters of the visible occurrences into the document; progress gets the number
    // done and the count before every occurrence, and may throw to end the replacement there (a stop
    // request): each occurrence written before stays written and marked (IsYoInDoc). Throws TDError.
    virtual TDReplaceReport Replace(TDContextEntries& entries,
                                    const std::function<void(int, int)>& progress) = 0;
    // After a replacement list was read over the document: sets IsYoInDoc from what the document holds.
    virtual void ReadYoInDoc(const TDContextEntries& entries);

    // The program became active again: the host's document may have changed.
    virtual void Synchronise() {}

    // Whether "Сохранить как..." can write the document to a new file now.
    virtual bool CanSave() const { return false; }
    // What file mode shows of its document (type, encoding, lines); null for the hosts.
    virtual const TDFileDetails* FileDetails() const { return nullptr; }
    // A host document's and a package's new file: the name offered ("Name (ё).ext") and the file types of
    // the save dialog. A plain file of file mode is named through the save dialog of file mode.
    virtual QString DefaultSaveName() const { return QString(); }
    virtual QStringList SaveFilters() const { return QStringList(); }
    // Writes the document to the new file the request names (never over the opened file). Throws TDError.
    virtual void SaveAs(const TDSaveRequest& request);
    // The name offered for the document's replacement list; empty when the document has none.
    virtual QString ListFileName() const { return QString(); }
};
