#pragma once

#include "core/types.h"

#include <QString>
#include <QStringList>

class TDContextEntry;

// What the window and the command line show of a document that the program reads itself (file mode),
// asked of a source through TDDocumentSource::FileDetails.
class TDFileDetails {
public:
    virtual ~TDFileDetails() = default;

    // The type the document was opened as, and the encoding it was read in.
    virtual TDFileType FileType() const = 0;
    virtual TDFileEncoding FileEncoding() const = 0;
    // Whether the document is a package (docx, odt, epub, fb2.zip): it is saved in its own type and
    // encodings, without the save dialog's choice of either.
    virtual bool IsPackage() const = 0;
    // The folder the document was opened from.
    virtual QString LastFolderOpened() const = 0;
    // What the user should know about the document once it is open; empty when nothing.
    virtual QString Note() const = 0;
    // The document's text, line by line.
    virtual const QStringList& Lines() const = 0;
    // The text before an occurrence's own line, shown on request above its context.
    virtual QString PreviousText(const TDContextEntry& entry) const = 0;
};
