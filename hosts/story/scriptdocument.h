#pragma once

#include "hosts/story/scriptcollection.h"
#include "hosts/story/scriptstory.h"

#include <QString>

// A document open in the host.
class TDScriptDocument {
public:
    virtual ~TDScriptDocument() = default;

    // Its stories (flos).
    virtual TDScriptCollection<TDScriptStory> flos() const = 0;
    // Its number among the open documents, from 1 (pidx).
    virtual int pidx() const = 0;
    // It has been saved to a file (isvd).
    virtual bool isvd() const = 0;
    // Its full file name (fnam).
    virtual QString fnam() const = 0;
};
