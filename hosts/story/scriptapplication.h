#pragma once

#include "hosts/grepoptions.h"
#include "hosts/scriptcollection.h"
#include "hosts/scriptdocument.h"
#include "hosts/scripttext.h"

// The application object of InDesign or InCopy, as the system drives it: only the members it uses.
class TDScriptApplication {
public:
    virtual ~TDScriptApplication() = default;

    // The open documents (docs).
    virtual TDScriptCollection<TDScriptDocument> docs() const = 0;
    // The active document (pacd). Throws TDScriptError when no document is open.
    virtual std::shared_ptr<TDScriptDocument> pacd() const = 0;
    // The current selection of the active document; Item(1) is its first object.
    virtual TDScriptCollection<TDScriptText> Selection() const = 0;
    // The grep preferences (findWhat) that paragraph searches use.
    virtual TDFindGrepPreferences& FindGrepPreferences() = 0;
    // The grep options (IncludeFootnotes).
    virtual TDFindChangeGrepOptions& FindChangeGrepOptions() = 0;
};
