#pragma once

#include "hosts/writer/writeruno.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>
#include <com/sun/star/text/XTextViewCursor.hpp>
#include <com/sun/star/util/XModifyListener.hpp>

#include <QString>

#include <memory>
#include <vector>

class TDWordSimDocument;
class TDWriterScript;

// One Writer document as Word's operations see it. Its main text is mirrored as a Word story
// (TDWordSimDocument: a paragraph ends with "^p", a table cell with the end-of-cell mark, a manual line
// break is "^l", a footnote's or endnote's anchor is Word's note mark, U+0002) whose blocks (the
// paragraphs of the body and of the table cells) stay tied to their paragraphs in Writer. With the notes
// taken in, the paragraphs of every footnote and then every endnote follow the main text as blocks of
// their own, each note's last paragraph ended with "^p" too. The selection,
// the moves, the bookmarks and the finds work on the mirror; every replacement is written into Writer
// first; pages, lines and columns come from Writer's layout; the selection is shown with Writer's view
// cursor on request. A change made in Writer by someone else (the document's modify events say so)
// makes the mirror read again, the selection and bookmarks kept at their places.
//
// Where Writer differs from Word, and how the mirror bridges it:
// - Writer's word and sentence boundaries are not Word's ("пришли." is one word there): moves follow
//   Word's rules on the mirror, so contexts come out as with Word.
// - Writer's search has no wildcards and no match over a paragraph mark (Word's "^p", "[^l^0013]"):
//   finds run on the mirror through the same translator as the simulated Word.
// - Writer has no line numbers in its API: its view cursor walks the lines once, line by line, up to
//   where a place is asked for, and the lines are kept (a table cell's lines count in the order of the
//   cells, not side by side as Word counts them).
// - A field shows as its text but is one step of a cursor: a paragraph with fields is walked once to
//   map its characters to cursor steps; a note's anchor shows its label and becomes Word's note mark.
// - Text put in place of a character takes the formatting of the character before it: a new letter is
//   written behind the old one, which then goes, so that it keeps the old letter's formatting.
// - Writer's own bookmarks are not touched: the run's bookmarks live in the mirror.
//
// Every call into Writer is a round trip to the office: with the program's Basic module in the office
// (TDWriterScript) the lines are walked there for many paragraphs at a time, and letters written in place
// of letters are kept back and written there together (when many have gathered, and whenever the system
// looks at Writer again: FlushEdits). Without the module the same work goes call by call.
class TDWriterDocument {
public:
    // Reads the document's text, with the notes after it when withNotes; script, when given, does bulk
    // work inside the office. Throws TDWordError.
    explicit TDWriterDocument(const css::uno::Reference<css::frame::XModel>& model, bool withNotes = false,
                              std::shared_ptr<TDWriterScript> script = nullptr);
    ~TDWriterDocument();
    TDWriterDocument(const TDWriterDocument&) = delete;
    TDWriterDocument& operator=(const TDWriterDocument&) = delete;

    const css::uno::Reference<css::frame::XModel>& Model() const { return fModel; }
    // The document was closed in the office.
    bool Disposed() const;
    // The mirror, read again first when the document changed in Writer.
    TDWordSimDocument& Story();
    // Whether the notes follow the main text in the mirror.
    bool NotesIncluded() const { return fWithNotes; }
    // Takes the notes in or leaves them out: the mirror is read again when that changes, the selection
    // and bookmarks kept (the main text keeps its places).
    void SetNotesIncluded(bool include);

    // Where Writer's view cursor (the user's selection) is: taken into the mirror's selection.
    void TakeSelectionFromView();
    // Shows the mirror's selection with Writer's view cursor (Writer scrolls to it).
    void ShowSelection();
    // The page of Writer's view cursor.
    int ViewPage();
    // The number of pages of the document.
    int PagesCount();

    // Layout of a mirror position: its page, its line on that page and its column, from 1. The lines
    // are walked once up to the position and kept until the text changes in Writer.
    int PageOf(qsizetype pos);
    int LineOf(qsizetype pos);
    int ColumnOf(qsizetype pos);

    // Locks and unlocks the document's controllers (no repainting while the mirror is worked on).
    void LockControllers(bool lock);
    // Writes the letters kept back into Writer. Throws TDWordError when a place no longer holds the letter
    // that was read there.
    void FlushEdits();

    // How often the mirror was read (tests, benchmarks).
    int Reads() const { return fReads; }

private:
    struct Block;
    struct Line {
        qsizetype Start = 0; // mirror position where the line starts
        int Page = 1;
        int LineOnPage = 1;
    };
    class Listener;

    void Read();
    void ReadBody(bool fast);
    void ReadTable(const css::uno::Reference<css::uno::XInterface>& table);
    void AddBlock(const QString& text, QChar end, const css::uno::Reference<css::uno::XInterface>& paragraph,
                  const css::uno::Reference<css::text::XText>& ownText);
    void AppendBlock(const QString& text, QChar end,
                     const css::uno::Reference<css::uno::XInterface>& paragraph,
                     const css::uno::Reference<css::text::XText>& ownText);
    void MarkNoteAnchors(QString& story);
    void ReadNotes();
    void Reread();
    void OnEdit(qsizetype start, qsizetype end, const QString& text);
    void ReplaceKeepingFormat(qsizetype start, qsizetype end, const QString& text);
    void ReplaceLetter(qsizetype pos, QChar old, QChar letter);
    bool WalkLinesInOffice(size_t last);

    int BlockAt(qsizetype pos) const;
    Block& Prepared(int index);
    int StepsTo(Block& b, qsizetype offset);
    void BuildSteps(Block& b);
    // A cursor over [start, end) of the mirror, which must hold expectedText there (by default the mirror's).
    css::uno::Reference<css::text::XTextCursor> CursorFor(qsizetype start, qsizetype end,
                                                          const QString* expectedText = nullptr);
    // The mirror position of a place in Writer; -1 when it lies outside the mirror's text.
    qsizetype PositionOf(const css::uno::Reference<css::text::XTextRange>& range);
    css::uno::Reference<css::text::XTextViewCursor> ViewCursor();

    const Line& LineAt(qsizetype pos);
    struct LineWalker;
    void WalkLines(qsizetype pos);
    void WalkBlockLines(Block& b, LineWalker& walker);
    void AddLine(qsizetype start, int page);
    void AddLines(const std::vector<qsizetype>& starts, const std::vector<int>& linePages, int lastPage);

    css::uno::Reference<css::frame::XModel> fModel;
    css::uno::Reference<css::text::XTextDocument> fDocument;
    css::uno::Reference<css::text::XText> fBody;
    css::uno::Reference<css::util::XModifyListener> fListenerRef;
    Listener* fListener = nullptr;
    std::unique_ptr<TDWordSimDocument> fStory;
    std::vector<Block> fBlocks;
    QString fReadText; // the mirror's text (during a read)
    QString fFull;     // the body's text as Writer gives it in one piece (during a read)
    qsizetype fFullPos = 0;
    bool fFullFits = true;
    // The cursor of the last letter written: collapsed at the cursor step where it stands in its block.
    struct WriteCursor {
        int Block = -1;
        css::uno::Reference<css::text::XTextCursor> Cursor;
        int Step = 0;
    };
    WriteCursor fWrite;
    std::vector<Line> fLines;
    std::unique_ptr<LineWalker> fWalker; // the view cursor the lines are walked with
    size_t fLinesBlocks = 0;             // blocks whose lines are walked
    // Letters in place of letters not yet written into Writer (the mirror has them), in the order made.
    struct Letter {
        qsizetype Pos;
        QChar Old, New;
    };
    std::vector<Letter> fPending;
    std::shared_ptr<TDWriterScript> fScript;
    int fReads = 0;
    int fLocks = 0;
    bool fWithNotes = false;
};
