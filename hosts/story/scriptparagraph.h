#pragma once

#include "hosts/story/scriptcollection.h"
#include "hosts/story/scripttext.h"

// A paragraph of a story. Its text (pcnt) does not include the paragraph break that ends it; the break
// still takes one character number in the story.
class TDScriptParagraph : public TDScriptText {
public:
    // Searches the paragraph with the application's current grep preferences (FGrp) and returns the
    // found texts in order. The argument is the host's "reverse order" switch; the system passes false.
    virtual TDScriptCollection<TDScriptText> FGrp(bool reverseOrder) const = 0;
};
