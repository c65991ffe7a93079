#pragma once

#include <QString>

class TDContextEntries;

// A source whose replacement lists keep the places of their occurrences in its documents, so that a
// list can be read again over the document and replaced ("Сохранить/Открыть список замен").
class TDSourceLists {
public:
    virtual ~TDSourceLists() = default;

    // The name offered for the document's replacement list; empty when the document has none.
    virtual QString ListFileName() const = 0;
    // After a replacement list was read over the document: sets IsYoInDoc from what the document holds.
    virtual void ReadYoInDoc(const TDContextEntries& entries) = 0;
    // Whether an occurrence that does not know its place (a list written without places) can still be
    // replaced: Word finds it by its context where that context occurs once.
    virtual bool ReplacesWithoutPlace() const { return false; }
};
