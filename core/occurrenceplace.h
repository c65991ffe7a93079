#pragma once

#include "core/types.h"

#include <QString>

#include <variant>

class TDContextEntry;

// A place in a document held as lines: the 0-based line and the 1-based position of the word in it.
struct TDLinePlace {
    int Line = 0;
    int Position = 0;
    bool operator==(const TDLinePlace&) const = default;
};

// A place in a Word document as the host lays it out: page, line and column, all 1-based.
struct TDPagePlace {
    int Page = 0;
    int Line = 0;
    int Column = 0;
    bool operator==(const TDPagePlace&) const = default;
};

// A place in an InDesign or InCopy story: the story (its index among the document's stories, from 0),
// the paragraph in it (from 1) and the found text's index (from 1).
struct TDStoryPlace {
    int Story = 0;
    int Paragraph = 0;
    int Character = 0;
    bool operator==(const TDStoryPlace&) const = default;
};

// A place in an office document or e-book read as a package: the text part ("word/document.xml"), the
// 1-based paragraph in it and the 1-based position of the word in that paragraph.
struct TDPartPlace {
    QString Part;
    int Paragraph = 0;
    int Position = 0;
    bool operator==(const TDPartPlace&) const = default;
};

// Where an occurrence stands; empty when it does not know (a list read without places).
using TDOccurrencePlace = std::variant<std::monostate, TDLinePlace, TDPagePlace, TDStoryPlace, TDPartPlace>;

// The place of an occurrence found in a document of the given source. The occurrence keeps the
// fields that replacement lists store (Line, ChID, IDID, StoryID, Page, Column); this gives them
// their meaning for that source. Empty when the fields do not place it (a list written without them).
TDOccurrencePlace PlaceOf(const TDContextEntry& entry, TDOleServer source);
