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
class TDSourceHost;
class TDSourceLists;
class TDSourceOpening;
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

    // What the source can do beyond the run, for the window to ask; null where it cannot: a document
    // laid out in pages (Word), stories (InDesign, InCopy), a text looked up again ("Найти снова"), an
    // occurrence shown in the host's own window, replacement lists read again over the document, a
    // document that lives in a host application, documents opened through the program.
    virtual TDSourcePages* Pages() { return nullptr; }
    virtual const TDSourceStories* Stories() const { return nullptr; }
    virtual TDSourceFindAgain* FindAgain() { return nullptr; }
    virtual TDSourceShowInHost* ShowInHost() { return nullptr; }
    virtual TDSourceLists* Lists() { return nullptr; }
    virtual TDSourceHost* Host() { return nullptr; }
    virtual TDSourceOpening* Opening() { return nullptr; }

    // Analyses the document into the three containers (appended to). Throws TDError.
    virtual void Analyse(TDWords2Replace& words, TDWords2Replace& groups, TDContextEntries& entries,
                         const TDRunOptions& options, const TDDictionarySet& dicts,
                         TDRunControl& control) = 0;

    // Where an occurrence of this document stands.
    virtual TDOccurrencePlace PlaceOf(const TDContextEntry& entry) const { return ::PlaceOf(entry, Kind()); }

    // Writes the decided letters of the visible occurrences into the document; progress gets the number
    // done and the count before every occurrence, and may throw to end the replacement there (a stop
    // request): each occurrence written before stays written and marked (IsYoInDoc). Throws TDError.
    virtual TDReplaceReport Replace(TDContextEntries& entries,
                                    const std::function<void(int, int)>& progress) = 0;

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
};
