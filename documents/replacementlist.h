#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

class TDContextEntries;
class TDContextEntry;
class TDWords2Replace;

// Replacement-list files ("*.wtr"): the word forms of a review with all their occurrences, decisions
// and filter state, so that a review can be continued later. A windows-1251 text with CR LF line ends
// ("?" for what windows-1251 cannot hold). Each word form is a header line "word TAB kind TAB count"
// (kind 1 unambiguous, 2 otherwise) followed by count records of five lines: "TextYo|CheckedState|
// IsYoInDoc|Visible|ReplaceLevel|Line|ChID|TextYoPure|Page|Column|StoryID|IDID", then BeforeShort,
// AfterShort, Before and After, escaped. The fields from the sixth on place the occurrence in the
// document it was found in, so that a review can be replaced after the document is opened again: a
// line and the position in it (file mode), a page, line and column (Word), a story, its paragraph and
// the character index (InDesign, InCopy). Readers that know only the first five or eight fields ignore
// the rest; a list of five fields loads with no place (ChID 0), one of eight without page, column and
// story (StoryID -1).
// In an office document or e-book, Line counts the paragraphs of its text parts in reading order.

// Splits a line into columns at delimiter. Every delimiter ends a column (two neighbours give an
// empty column, a trailing one an empty last column); nothing is trimmed. A double quote switches a
// quoted state on and off, delimiters inside quotes do not split, and the quotes stay in the text.
// An empty line gives no columns.
QStringList String2Columns(const QString& line, QChar delimiter);

// A context as stored: every "^" becomes "^^", then every CR LF, and every other CR or LF, "^p".
QString EscapeContext(const QString& text);
// A context as read, left to right: "^p" or "^P" becomes a CR, "^^" a "^"; any other caret stays.
QString UnescapeContext(const QString& text);

// The bytes of the list file of words, in the list's order: windows-1251, or UTF-8 with a byte-order
// mark when the windows-1251 bytes would begin with a mark that counts (a first word «п»ї…»).
QByteArray ReplacementListBytes(const TDWords2Replace& words);
// Writes the list file (whole or not at all); throws TDError naming the file.
void SaveReplacementList(const TDWords2Replace& words, const QString& fileName);

// Reads a list file into the candidate model: the word forms go to words, every occurrence to entries,
// and the morphology groups are emptied. Each occurrence's decision is assigned through SetCheckedState,
// so the list's OnChangeCheckState hears of it. Returns false, changing nothing, when the file does not
// exist. A malformed file (too few columns, a number that is not an integer, a file that ends inside a
// record) throws TDError naming the file and line, and the model stays as it was. Occurrence lines with only
// the first five fields load without a place in the document; columns beyond the twelfth are ignored.
bool WTRFileOpen(const QString& AFileName, TDWords2Replace& words, TDWords2Replace& groups,
                 TDContextEntries& entries);
// The same for the bytes of a list file; shownName goes into messages.
void ReadReplacementList(const QByteArray& bytes, const QString& shownName, TDWords2Replace& words,
                         TDWords2Replace& groups, TDContextEntries& entries);

// Whether the export of ambiguous occurrences writes an entry: not for level 777 nor for the pure texts
// "перед", "нем", "чем", "далеко", "щеки", "щеку" (letter case significant).
bool IsExportedDual(const TDContextEntry& entry);
// The export line of an entry: TextEPure, BeforeShort, TextE, AfterShort and ReplaceLevel separated by
// TAB, contexts as they are.
QString ExportDualsLine(const TDContextEntry& entry);
// The export file of the ambiguous occurrences of entries, in order: windows-1251, CR LF.
QByteArray ExportDualsBytes(const TDContextEntries& entries);
// Writes the export file; throws TDError naming the file.
void ExportDuals(const TDContextEntries& entries, const QString& fileName);
