#pragma once

#include <QList>
#include <memory>

class TDSourcedStory;
class TDXmlPart;

// Reads the stories of an XML part: every <Story> element, in order (one in a story file of an IDML
// package; usually one in an ICML file). A story's text is the text of its <Content> elements, inside
// paragraph and character style ranges (and XML elements, hyperlink sources and tracked changes), in
// document order, so a word may be split over several of them. <Br/> is a paragraph break; a
// processing instruction <?ACE n?> in <Content> is the special character n; a footnote is a marker
// U+0004 in the story with its own text beside it; a table is a marker U+0016 with the text of each
// <Cell> beside it (TDStoryModel::TableCells); an anchored object (frame, rectangle, group ...) is a
// marker U+FFFC, its contents are not part of the story. Entities
// and line ends are read as XML reads them. Throws TDError naming the part (with line and column)
// when the XML is broken.
QList<std::shared_ptr<TDSourcedStory>> ReadStories(const std::shared_ptr<TDXmlPart>& part);
