#pragma once

#include <QString>

// Word operations on the active document's file that the system needs only where it opens documents
// itself and the host has no window for the user to save them (the command line, a headless office).
// A Word implementation offers them beside TDWordOperations when it can; failures are TDWordError.
class TDWordFileOperations {
public:
    virtual ~TDWordFileOperations() = default;

    // Writes a copy of the active document to fileName in the format it was opened in (a new document:
    // in the format its name asks for); the active document stays the one it was.
    virtual void SaveCopyAs(const QString& fileName) = 0;
    // ActiveDocument.Close(SaveChanges := False).
    virtual void CloseActiveDocument() = 0;
};
