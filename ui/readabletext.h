#pragma once

#include <QString>

// A context as a reader sees it, for the window's displays only (the stored contexts keep their text):
// tags of FB2, HTML and XML give the text they stand for (nothing for inline markup, a paragraph mark
// between blocks and for line breaks, an anchor mark for images), entities the character they name;
// in every document, line and paragraph breaks show as "¶" and anchors and other invisible control
// characters as "◊" instead of empty boxes.
class TDReadableText {
public:
    // The mark of a line or paragraph break, and of an anchor (an image, an embedded object).
    static const QChar kBreakMark;
    static const QChar kAnchorMark;

    // The text in front of the word and the text behind it, as the analyser cut them out of their line
    // (with markup, their tags and entities are read as such): a break between blocks shows where text
    // stands on both sides, the word counting as text; a piece shortened at its far end may end in part
    // of a tag, which is dropped.
    static QString Before(const QString& text, bool markup) { return Of(text, markup, false, true); }
    static QString After(const QString& text, bool markup) { return Of(text, markup, true, false); }
    // A whole line (the line before an occurrence's).
    static QString Line(const QString& text, bool markup) { return Of(text, markup, false, false); }

private:
    // wordBefore: the word stands right before the text (its start is whole); wordAfter: right after it
    // (its end is whole).
    static QString Of(const QString& text, bool markup, bool wordBefore, bool wordAfter);
};
