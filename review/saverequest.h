#pragma once

#include "core/types.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// What "Сохранить как.." (or the command line's apply) asks a source to write. The source writes a new
// file and never the opened one.
struct TDSaveRequest {
    // The new file. A host document and a package of file mode keep their own type: the name gets the
    // document's extension, unless ExactName.
    QString FileName;
    // The name is written as given (the command line's -o), whatever it ends in.
    bool ExactName = false;
    // A plain file of file mode: the encoding to write (unset: the document's own) and the save dialog's
    // file type (1 fb2, 2 html, 3 xml, 4 txt, 5 rtf, 6 all files), which together decide what is written
    // and the XML declaration (NewStyleSavePlan).
    std::optional<TDFileEncoding> Encoding;
    int TypeIndex = 6;
    // File mode: takes the bytes piece by piece instead of a file (standard output); FileName is then
    // not written.
    std::function<void(QByteArrayView)> Output;
};
