#pragma once

#include "hosts/word/sim/wordsimlayout.h"
#include "hosts/word/wordfindargs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TDWordRegex;

// One document of the simulated Word, held the way Word holds a story: one string in which every
// paragraph ends with a paragraph mark (CR, "^p"), every table cell with an end-of-cell mark (U+0007)
// and a manual line break is U+000B ("^l"); the last paragraph mark ends the document. It has a
// selection (an anchor and an active end), bookmarks, a fixed layout, and Word's moves and find.
class TDWordSimDocument {
public:
    static constexpr QChar kParagraphMark = QChar(0x000D);
    static constexpr QChar kCellMark = QChar(0x0007);
    static constexpr QChar kLineBreak = QChar(0x000B);

    // A document of the given full name and story text (a final paragraph mark is added when missing).
    TDWordSimDocument(const QString& fullName, const QString& story, const TDWordSimLayout& layout = {});
    ~TDWordSimDocument();

    // A document from plain text: paragraphs are separated by blank lines, the other line breaks inside
    // a paragraph become manual line breaks; a line that begins with "|" is a table row whose cells are
    // separated by "|" ("| один | два |"; a leading "\|" is a plain "|"). With paragraphPerLine every
    // line is a paragraph of its own (blank lines are empty paragraphs), as in the corpus files.
    static std::unique_ptr<TDWordSimDocument> FromPlainText(const QString& fullName, const QString& text,
                                                            bool paragraphPerLine = false,
                                                            const TDWordSimLayout& layout = {});
    // Reads a UTF-8 text file (a byte-order mark is dropped) as FromPlainText does; the full name is the
    // file's absolute path. Throws TDWordError when the file cannot be read.
    static std::unique_ptr<TDWordSimDocument> Load(const QString& fileName, bool paragraphPerLine = false,
                                                   const TDWordSimLayout& layout = {});

    // The document's full path and its story text.
    const QString& FullName() const { return fFullName; }
    const QString& Text() const { return fText; }
    const TDWordSimLayout& Layout() const { return fLayout; }

    // The selection: [Start, End), with its anchor and active end (0-based positions in Text).
    qsizetype SelectionStart() const { return qMin(fAnchor, fActive); }
    qsizetype SelectionEnd() const { return qMax(fAnchor, fActive); }
    qsizetype Active() const { return fActive; }
    void Select(qsizetype anchor, qsizetype active);
    QString SelectionText() const;

    // Word counts: units of Word's word moves, and paragraphs (cells count as paragraphs).
    int WordsCount() const;
    int ParagraphsCount() const;

    // Layout of a position: page, line on the page and column, from 1.
    int PageOf(qsizetype pos) const;
    int LineOf(qsizetype pos) const;
    int ColumnOf(qsizetype pos) const;
    int PagesCount() const;
    // The position lies in a table cell; its cell's text range [start, end) without the end mark.
    bool InCell(qsizetype pos, qsizetype* start = nullptr, qsizetype* end = nullptr) const;

    // Unit boundaries: a unit starts at the position (words: a run of letters and digits, or one other
    // character, with the spaces behind it; each mark and line break is a unit of its own. Sentences:
    // end after ".", "!", "?" or "…" (and closing quotes or brackets) followed by spaces, or with the
    // paragraph; they hold their trailing spaces and paragraph mark).
    bool IsBoundary(int unit, qsizetype pos) const;
    qsizetype NextBoundary(int unit, qsizetype pos) const;
    qsizetype PreviousBoundary(int unit, qsizetype pos) const;

    // Word's selection moves (units 1, 2, 3 and 6); see TDWordOperations.
    void HomeKey(int unit, bool extend);
    void Move(int unit, int count);
    void MoveLeft(int unit, int count, bool extend);
    void MoveRight(int unit, int count, bool extend);
    void SelectCell();

    // Bookmarks (names ignore letter case), kept in step with edits.
    void AddBookmark(const QString& name);
    void SelectBookmark(const QString& name);
    void DeleteBookmark(const QString& name);
    bool HasBookmark(const QString& name) const;
    QStringList BookmarkNames() const;

    // Selection.Find.Execute.
    bool Execute(const TDWordFindArgs& args);

    // What the window did: view type set, small scrolls (down, up, right, left) in order.
    int ViewType() const { return fViewType; }
    void SetViewType(int type) { fViewType = type; }
    struct Scroll {
        int Down, Up, Right, Left;
    };
    const QList<Scroll>& Scrolls() const { return fScrolls; }
    void AddScroll(const Scroll& s) { fScrolls.append(s); }

    // Replaces the text [start, end) by text, keeping selection and bookmarks in step.
    void ReplaceRange(qsizetype start, qsizetype end, const QString& text);
    // One replacement of many made at once.
    struct Edit {
        qsizetype Start = 0;
        qsizetype End = 0;
        QString Text;
    };
    // Makes the replacements (in order of position, none overlapping another) as ReplaceRange would make
    // them one by one from the last to the first, in one pass over the text.
    void ReplaceRanges(const QList<Edit>& edits);
    // Called with every replacement before the text changes (a document that mirrors another one writes
    // it there first); when it throws, the text stays as it was (of many replacements, those written
    // before it are made).
    using EditHook = std::function<void(qsizetype start, qsizetype end, const QString& text)>;
    void SetEditHook(EditHook hook) { fEditHook = std::move(hook); }

private:
    struct Range {
        qsizetype Start = 0;
        qsizetype End = 0;
    };

    qsizetype Step(int unit, qsizetype pos, int count) const;
    void Collapse(int unit, int& count);
    qsizetype ClampInsertion(qsizetype pos) const;
    int LineIndexOf(qsizetype pos) const;
    void BuildLines() const;
    void BuildMarks() const;
    void ApplyEdits(const QList<Edit>& edits);
    const TDWordRegex& RegexFor(const QString& pattern, bool caseSensitive);
    QString ReplacementFor(const TDWordFindArgs& args, const QString& found) const;
    Range& BookmarkRange(const QString& name);

    QString fFullName;
    QString fText;
    TDWordSimLayout fLayout;
    qsizetype fAnchor = 0;
    qsizetype fActive = 0;
    QHash<QString, Range> fBookmarks; // by lower-case name
    QStringList fBookmarkOrder;       // names as given, in order of creation
    int fViewType = 0;
    QList<Scroll> fScrolls;
    mutable QList<qsizetype> fLineStarts; // start of every layout line; empty until needed
    mutable QList<qsizetype> fMarks;      // positions of the paragraph and cell marks, in order
    mutable bool fMarksBuilt = false;
    QList<std::shared_ptr<TDWordRegex>> fRegexCache;
    EditHook fEditHook;
};
