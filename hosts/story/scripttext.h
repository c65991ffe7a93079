#pragma once

#include <QString>
#include <memory>

class TDScriptStory;

// A stretch of a story's text as the scripting interface hands it out: a paragraph, a found text, a
// word, a character or a selection. Positions are 1-based character numbers of its text (for a story
// the story's characters, so a found text's pidx + i is the number of its i-th character in chrs).
class TDScriptText {
public:
    virtual ~TDScriptText() = default;

    // The number of its first character (pidx).
    virtual int pidx() const = 0;
    // Its text (pcnt, get).
    virtual QString pcnt() const = 0;
    // Replaces its text (pcnt, put). Throws TDScriptError when the host refuses.
    virtual void SetPcnt(const QString& text) = 0;
    // The story that holds it (strp).
    virtual std::shared_ptr<TDScriptStory> strp() const = 0;
};
