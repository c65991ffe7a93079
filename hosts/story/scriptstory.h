#pragma once

#include "hosts/story/scriptcollection.h"
#include "hosts/story/scriptparagraph.h"
#include "hosts/story/scripttext.h"

// A story: a flow of text of a document.
class TDScriptStory {
public:
    virtual ~TDScriptStory() = default;

    // Its paragraphs (pars).
    virtual TDScriptCollection<TDScriptParagraph> pars() const = 0;
    // Its words (wrds).
    virtual TDScriptCollection<TDScriptText> wrds() const = 0;
    // Its characters (chrs), paragraph breaks included; character k is the one at pidx k.
    virtual TDScriptCollection<TDScriptText> chrs() const = 0;
    // The texts that stand in it at markers, in the order of their markers: the cells of its tables
    // (row by row) and its footnotes. Each is a flow of text with its own paragraphs and characters, and
    // may hold such texts in turn (a table in a cell). Its paragraphs are not among the story's.
    virtual TDScriptCollection<TDScriptStory> InnerTexts() const = 0;
    // Its number among the stories of its document (flos), from 1 (pidx): the story itself, whichever
    // way it was reached (the document's stories, or the selection's story).
    virtual int pidx() const = 0;
};
