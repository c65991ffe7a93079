#pragma once

#include <QList>
#include <QString>
#include <memory>

// The text of a story as the in-memory host holds it: its characters in one string, paragraph breaks
// included as "\r", and the footnotes and tables anchored in it. Character k (from 1) of the scripting
// interface is Text()[k - 1]; a paragraph is the text between two breaks, without its break. A footnote
// takes one marker character (U+0004) in the story, a table one (U+0016) for all its cells; the text of
// a footnote and of each cell is a story model of its own.
class TDStoryModel {
public:
    // A footnote: the position of its marker in the story (0-based) and its text.
    struct Footnote {
        qsizetype Anchor = 0;
        std::shared_ptr<TDStoryModel> Text;
    };

    // A table cell: the position of its table's marker in the story (0-based) and the cell's text.
    struct TableCell {
        qsizetype Anchor = 0;
        std::shared_ptr<TDStoryModel> Text;
    };

    // The paragraph break, the footnote marker and the table marker as they stand in Text().
    static constexpr char16_t kParagraphBreak = u'\r';
    static constexpr char16_t kFootnoteMarker = 0x0004;
    static constexpr char16_t kTableMarker = 0x0016;

    explicit TDStoryModel(const QString& text = QString());
    virtual ~TDStoryModel() = default;
    TDStoryModel(const TDStoryModel&) = delete;
    TDStoryModel& operator=(const TDStoryModel&) = delete;

    // All characters of the story.
    const QString& Text() const { return fText; }

    // The number of paragraphs: the breaks plus one, without an empty last paragraph (a break that ends
    // the text ends the last paragraph); 0 for an empty story.
    int ParagraphCount() const { return int(fParagraphStarts.size()); }
    // Where paragraph i (from 0) begins in Text(), and its length without its break.
    qsizetype ParagraphStart(int i) const { return fParagraphStarts[i]; }
    qsizetype ParagraphLength(int i) const;
    // The paragraph (from 0) that holds character pos (0-based), or -1 when pos is outside the text.
    int ParagraphAt(qsizetype pos) const;

    // The words: maximal runs of letters and digits (combining marks included), as 0-based start and
    // length.
    struct Word {
        qsizetype Start;
        qsizetype Length;
    };
    QList<Word> Words() const;
    int WordCount() const;

    // The footnotes, in order of their markers.
    const QList<Footnote>& Footnotes() const { return fFootnotes; }
    // Appends a footnote whose marker stands at anchor.
    void AddFootnote(qsizetype anchor, std::shared_ptr<TDStoryModel> text);
    // The cells of the tables, table by table in order of their markers, each table's row by row.
    const QList<TableCell>& TableCells() const { return fTableCells; }
    // Appends a cell of the table whose marker stands at anchor.
    void AddTableCell(qsizetype anchor, std::shared_ptr<TDStoryModel> text);

    // Replaces len characters at pos (0-based) by text. The in-memory story takes any change; a story
    // read from a document file takes only what it can write back and throws TDScriptError otherwise.
    virtual void ReplaceText(qsizetype pos, qsizetype len, const QString& text);

protected:
    // Sets the whole text (while a story is being built).
    void SetText(const QString& text);

private:
    void FindParagraphs();

    QString fText;
    QList<qsizetype> fParagraphStarts;
    QList<Footnote> fFootnotes;
    QList<TableCell> fTableCells;
};
