#pragma once

#include "hosts/story/storymodel.h"

#include <memory>
#include <vector>

class TDXmlPart;

// A story (or the text of a footnote or a table cell) read from an XML part of a host document. Every
// character that came from the text of a <Content> element remembers where it stands in the part, so a
// changed character is written there and nowhere else. Only such characters can change, and only one for one:
// the document's structure (paragraph breaks, markers, lengths) stays as it was loaded.
class TDSourcedStory : public TDStoryModel {
public:
    explicit TDSourcedStory(std::shared_ptr<TDXmlPart> part);

    // The part it was read from.
    const std::shared_ptr<TDXmlPart>& Part() const { return fPart; }

    // While reading: appends a character of <Content> text that stands at sourceLength characters
    // from sourcePos in the part (more than one for an entity or a line end "\r\n"); inCData when it
    // stands in a CDATA section.
    void AppendSourced(QChar c, qsizetype sourcePos, qsizetype sourceLength, bool inCData);
    // While reading: appends a character with no place of its own in the text of the part (a
    // paragraph break, a marker of a footnote, table, anchored object or special character).
    void AppendMarker(QChar c);
    // Ends reading: the appended characters become the story's text.
    void FinishReading();
    // The number of characters appended so far.
    qsizetype ReadLength() const { return fBuilding.size(); }

    // Writes each character that differs into the part. Throws TDScriptError naming the part when the
    // length would change or a character has no place of its own or cannot stand there.
    void ReplaceText(qsizetype pos, qsizetype len, const QString& text) override;

private:
    // Characters that come from consecutive places of the part, each from sourceLength characters.
    struct Run {
        qsizetype TextPos = 0;
        qsizetype SourcePos = 0;
        qsizetype Count = 0;
        qsizetype SourceLength = 1; // per character; runs of more than one character have 1
        bool InCData = false;
    };
    const Run* RunAt(qsizetype pos) const;

    std::shared_ptr<TDXmlPart> fPart;
    std::vector<Run> fRuns;
    QString fBuilding;
    QString fOriginal; // the text as read
};
