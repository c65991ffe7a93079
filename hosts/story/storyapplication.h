#pragma once

#include "hosts/story/scriptapplication.h"
#include "hosts/story/storydocument.h"

#include <QList>
#include <memory>

// The InDesign or InCopy host on this platform: an application object that serves the scripting
// operations over documents held in memory. Tests fill it with documents made from text (with a
// selection, saved or unsaved); the document files of the hosts (IDML, ICML) load into it as well.
// Paragraph searches use the grep preferences through GrepToPcre and PCRE2.
class TDStoryApplication : public TDScriptApplication {
public:
    TDStoryApplication();
    ~TDStoryApplication() override;

    // Adds a document and makes it the active one.
    void AddDocument(std::shared_ptr<TDStoryDocument> document);
    // Closes document i (from 0); the active document becomes the first one left.
    void CloseDocument(int i);
    int DocumentCount() const { return int(fDocuments.size()); }
    std::shared_ptr<TDStoryDocument> Document(int i) const { return fDocuments[i]; }
    // Makes document i (from 0) the active one.
    void SetActiveDocument(int i);
    // The active document, or null when none is open.
    std::shared_ptr<TDStoryDocument> ActiveDocument() const;

    // The scripting operations. The collection of documents refers to the application and must not
    // outlive it; every other object handed out keeps what it needs.
    TDScriptCollection<TDScriptDocument> docs() const override;
    std::shared_ptr<TDScriptDocument> pacd() const override;
    TDScriptCollection<TDScriptText> Selection() const override;
    TDFindGrepPreferences& FindGrepPreferences() override;
    TDFindChangeGrepOptions& FindChangeGrepOptions() override;

    // The host's text when no document is open.
    static QString NoDocumentText();

    struct Context;

private:
    std::shared_ptr<Context> fContext; // grep settings, shared with the objects handed out
    QList<std::shared_ptr<TDStoryDocument>> fDocuments;
    int fActive = -1;
};
