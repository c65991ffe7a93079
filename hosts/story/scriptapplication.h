#pragma once

#include "hosts/story/grepoptions.h"
#include "hosts/story/scriptcollection.h"
#include "hosts/story/scriptdocument.h"
#include "hosts/story/scripttext.h"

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
