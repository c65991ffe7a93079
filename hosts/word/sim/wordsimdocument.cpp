/*
 * Implements the simulated Word document: a story string that always ends in a paragraph mark, a
 * selection held as anchor and active positions, bookmarks, and two lazily built caches (layout
 * line starts and mark positions). Selection moves all rest on IsBoundary, which defines
 * character, word, sentence and story units; NextBoundary, PreviousBoundary and Step walk those
 * units, and Move, MoveLeft and MoveRight place the selection from them. Find runs from Execute
 * through a small compiled-pattern cache to ReplacementFor, then into ReplaceRanges. Every text
 * change goes through ReplaceRanges, which first offers each edit to the edit hook and then calls
 * ApplyEdits; ApplyEdits rewrites the text, remaps the selection, bookmarks and marks, and drops
 * any cache the change may have made stale. Rejections throw TDWordError with Word-style messages.
 */
#include "hosts/word/sim/wordsimdocument.h"

#include "core/letters.h"
#include "hosts/word/worderror.h"
#include "hosts/word/wordoperations.h"
#include "hosts/word/wordregex.h"
#include "hosts/word/wordwildcards.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

const char16_t* const kNoSuchMember = u"Запрошенный элемент набора не существует.";
const char16_t* const kNotInTable =
    u"Этот метод или свойство недоступны, так как объект не находится в таблице.";
const char16_t* const kBadParameter = u"Неверное значение параметра.";
const char16_t* const kTooLong = u"Слишком длинный параметр строки.";

// Every rejection in this file comes through here, so callers always see a TDWordError that
// carries one of the messages above.
[[noreturn]] void Fail(const char16_t* message) {
    throw TDWordError(QString::fromUtf16(message));
}

// Only these two characters end a paragraph-like unit. The line break ends a layout line and a
// word unit, but it is not a mark.
bool IsMark(QChar c) {
    return c == TDWordSimDocument::kParagraphMark || c == TDWordSimDocument::kCellMark;
}

bool IsBreak(QChar c) {
    return IsMark(c) || c == TDWordSimDocument::kLineBreak;
}

// Carriage return and the line-break character count as whitespace for QChar, so they are excluded
// here. That way a mark or break is never taken for a trailing space of a word or sentence.
bool IsSpace(QChar c) {
    return !IsBreak(c) && c.isSpace();
}

// Closing quotes and brackets that may stand between a sentence terminator and the spaces after
// it, as in `Yes.) No`.
bool IsCloser(QChar c) {
    return c == QChar(0x00BB) || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char(')') ||
           c == QLatin1Char(']') || c == QChar(0x201D) || c == QChar(0x2019);
}

bool IsTerminator(QChar c) {
    return c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('?') || c == QChar(0x2026);
}

// Only the character, word, sentence and story units are accepted; any other unit number throws
// the bad-parameter error.
void CheckUnit(int unit) {
    if (unit != wdCharacter && unit != wdWord && unit != wdSentence && unit != wdStory)
        Fail(kBadParameter);
}

// The cells of a table row line "| a | b |".
QStringList RowCells(const QString& line) {
    QString body = line.mid(1);
    if (body.endsWith(QLatin1Char('|')))
        body.chop(1);
    QStringList cells = body.split(QLatin1Char('|'));
    for (QString& c : cells)
        c = c.trimmed();
    return cells;
}

} // namespace

TDWordSimDocument::TDWordSimDocument(const QString& fullName, const QString& story,
                                     const TDWordSimLayout& layout)
    : fFullName(fullName), fText(story), fLayout(layout) {
    // Both values are forced to at least 1. LinesPerPage is a divisor in PageOf and LineOf, and
    // each layout line needs room for at least one character.
    if (fLayout.CharsPerLine < 1)
        fLayout.CharsPerLine = 1;
    if (fLayout.LinesPerPage < 1)
        fLayout.LinesPerPage = 1;
    // This establishes the invariant that the text is never empty and ends in a paragraph mark.
    // ClampInsertion, LineIndexOf, ColumnOf and PagesCount all index `size() - 1` on the strength
    // of it.
    if (fText.isEmpty() || fText.back() != kParagraphMark)
        fText += kParagraphMark;
}

TDWordSimDocument::~TDWordSimDocument() = default;

std::unique_ptr<TDWordSimDocument> TDWordSimDocument::FromPlainText(const QString& fullName,
                                                                    const QString& text,
                                                                    bool paragraphPerLine,
                                                                    const TDWordSimLayout& layout) {
    QString t = text;
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A cell mark already in the input becomes a space, so only `|` rows can create cells.
    t.replace(kCellMark, QLatin1Char(' ')); // the mark has a meaning of its own here
    QStringList lines = t.split(QLatin1Char('\n'));
    // A trailing newline would leave an empty last line. With paragraphPerLine, that line would
    // otherwise become an extra empty paragraph.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    QString story;
    QString paragraph;
    bool open = false; // a paragraph is being gathered
    // A paragraph is added only if one is open. As a result, runs of blank lines add no empty
    // paragraphs in the default mode, and a table row right after a paragraph closes it first.
    auto flush = [&]() {
        if (open)
            story += paragraph + kParagraphMark;
        paragraph.clear();
        open = false;
    };
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('|'))) {
            flush();
            // Each cell gets its own end-of-cell mark, and a row adds no paragraph mark. For
            // example, `| x | y |` adds `x`, cell mark, `y`, cell mark.
            for (const QString& cell : RowCells(line))
                story += cell + kCellMark;
            continue;
        }
        // The row test above looks at the raw line, so `\|text` is not a row; only the backslash
        // is dropped here.
        const QString plain = line.startsWith(QStringLiteral("\\|")) ? line.mid(1) : line;
        if (paragraphPerLine) {
            story += plain + kParagraphMark;
            continue;
        }
        if (line.trimmed().isEmpty()) {
            flush();
            continue;
        }
        // Lines of one paragraph are joined with manual line breaks. For example, `a`, `b`, blank
        // line, `c` gives `a`, line break, `b`, paragraph mark, `c`, paragraph mark.
        if (open)
            paragraph += kLineBreak;
        paragraph += plain;
        open = true;
    }
    // This closes a paragraph still open at the end of the input. After a final table row nothing
    // is open, and the constructor then adds the closing paragraph mark.
    flush();
    // Word keeps a paragraph after a table at the end of a document.
    return std::make_unique<TDWordSimDocument>(fullName, story, layout);
}

std::unique_ptr<TDWordSimDocument> TDWordSimDocument::Load(const QString& fileName, bool paragraphPerLine,
                                                           const TDWordSimLayout& layout) {
    QFile file(fileName);
    // On failure, the error names the file and carries Qt's description of the cause.
    if (!file.open(QIODevice::ReadOnly))
        throw TDWordError(
            QStringLiteral("Не удается открыть файл «%1»: %2.").arg(fileName, file.errorString()));
    const QString text = QString::fromUtf8(file.readAll());
    // The full name is the absolute path, which is the form DocumentsOpen compares against to find
    // an already open document.
    return FromPlainText(QFileInfo(fileName).absoluteFilePath(), text, paragraphPerLine, layout);
}

void TDWordSimDocument::Select(qsizetype anchor, qsizetype active) {
    // Both ends may reach `size()`, the position behind the final mark. Moves that collapse the
    // selection stop one short of that point through ClampInsertion.
    fAnchor = std::clamp<qsizetype>(anchor, 0, fText.size());
    fActive = std::clamp<qsizetype>(active, 0, fText.size());
}

QString TDWordSimDocument::SelectionText() const {
    return fText.mid(SelectionStart(), SelectionEnd() - SelectionStart());
}

// This counts every position where a word unit starts, and position 0 always counts. For `ab cd`
// followed by a paragraph mark, the unit starts are 0, 3 and 5 (the mark is a unit of its own),
// which gives 3.
int TDWordSimDocument::WordsCount() const {
    int n = 0;
    for (qsizetype i = 0; i < fText.size(); ++i) {
        if (IsBoundary(wdWord, i))
            ++n;
    }
    return n;
}

int TDWordSimDocument::ParagraphsCount() const {
    BuildMarks();
    // Each paragraph mark and each cell mark counts as one, so every table cell counts as a
    // paragraph.
    return int(fMarks.size());
}

void TDWordSimDocument::BuildMarks() const {
    // The flag, not an empty list, tells whether the cache is current. ApplyEdits clears the flag
    // when marks may have moved.
    if (fMarksBuilt)
        return;
    fMarks.clear();
    for (qsizetype i = 0; i < fText.size(); ++i) {
        if (IsMark(fText[i]))
            fMarks.append(i);
    }
    fMarksBuilt = true;
}

void TDWordSimDocument::BuildLines() const {
    // An empty list means not yet built or cleared by ApplyEdits. A built list always holds 0
    // because the text is never empty.
    if (!fLineStarts.isEmpty())
        return;
    fLineStarts.append(0);
    int col = 0;
    for (qsizetype i = 0; i < fText.size(); ++i) {
        const QChar c = fText[i];
        // A full line wraps only before a character that is not a break, so a mark or line break
        // stays on the line it ends. With CharsPerLine 3, `abc` plus a mark is one line, while
        // `abcd` plus a mark starts a second line at position 3.
        if (col == fLayout.CharsPerLine && !IsBreak(c)) {
            fLineStarts.append(i);
            col = 0;
        }
        ++col;
        // A break starts a new line after itself. The final mark is excluded, so no empty line
        // follows the end of the document.
        if (IsBreak(c) && i + 1 < fText.size()) {
            fLineStarts.append(i + 1);
            col = 0;
        }
    }
}

int TDWordSimDocument::LineIndexOf(qsizetype pos) const {
    BuildLines();
    // The clamp maps the position behind the final mark (reachable through Select) onto the last
    // line. upper_bound minus one gives the last line start not greater than pos.
    pos = std::clamp<qsizetype>(pos, 0, fText.size() - 1);
    const auto it = std::upper_bound(fLineStarts.cbegin(), fLineStarts.cend(), pos);
    return int(it - fLineStarts.cbegin()) - 1;
}

int TDWordSimDocument::PageOf(qsizetype pos) const {
    return LineIndexOf(pos) / fLayout.LinesPerPage + 1;
}

int TDWordSimDocument::LineOf(qsizetype pos) const {
    return LineIndexOf(pos) % fLayout.LinesPerPage + 1;
}

int TDWordSimDocument::ColumnOf(qsizetype pos) const {
    pos = std::clamp<qsizetype>(pos, 0, fText.size() - 1);
    return int(pos - fLineStarts[LineIndexOf(pos)]) + 1;
}

int TDWordSimDocument::PagesCount() const {
    // The document has as many pages as the page holding its last character, the final paragraph
    // mark.
    return PageOf(fText.size() - 1);
}

bool TDWordSimDocument::InCell(qsizetype pos, qsizetype* start, qsizetype* end) const {
    // The first mark at or behind the position ends its paragraph or cell; the one before it (if any)
    // ends the one before.
    BuildMarks();
    const auto next = std::lower_bound(fMarks.cbegin(), fMarks.cend(), qMax<qsizetype>(pos, 0));
    // For `x`, cell mark, `y`, cell mark, paragraph mark, the marks are at 1, 3 and 4. Position 2
    // finds 3, a cell mark, and gives the range [2, 3). Position 4 finds the paragraph mark and
    // gives false.
    if (next == fMarks.cend() || fText[*next] != kCellMark)
        return false;
    if (start)
        *start = next == fMarks.cbegin() ? 0 : *(next - 1) + 1;
    if (end)
        *end = *next;
    return true;
}

bool TDWordSimDocument::IsBoundary(int unit, qsizetype pos) const {
    const qsizetype n = fText.size();
    // Both ends of the text are boundaries for every unit, before the unit is looked at.
    if (pos <= 0 || pos >= n)
        return true;
    const QChar b = fText[pos - 1];
    const QChar c = fText[pos];
    switch (unit) {
    case wdCharacter:
        return true;
    case wdWord:
        if (IsBreak(b) || IsBreak(c))
            return true;
        if (IsSpace(c))
            return false; // spaces belong to the unit before them
        if (IsWordChar(c))
            return !IsWordChar(b);
        return true; // any other character is a unit of its own
    case wdSentence: {
        // A position right after a paragraph or cell mark always starts a sentence.
        if (IsMark(b))
            return true;
        // Apart from that case, a sentence can only start at a visible character that follows a
        // space. A line break is not a space, so text after a manual line break continues the
        // sentence.
        if (IsSpace(c) || IsBreak(c) || !IsSpace(b))
            return false;
        // This walks back over the spaces, then over any closers, and requires a terminator. In
        // `Yes.) No`, the position of `N` passes the space and `)` and reaches `.`, so it is a
        // boundary.
        qsizetype j = pos - 1;
        while (j >= 0 && IsSpace(fText[j]))
            --j;
        while (j >= 0 && IsCloser(fText[j]))
            --j;
        return j >= 0 && IsTerminator(fText[j]);
    }
    case wdStory:
        return false;
    default:
        Fail(kBadParameter);
    }
}

qsizetype TDWordSimDocument::NextBoundary(int unit, qsizetype pos) const {
    const qsizetype n = fText.size();
    if (unit == wdStory)
        return n;
    // The search starts one past pos, so the result is always beyond pos unless pos is already at
    // the end. IsBoundary is true at `n`, so the loop stops there at the latest.
    qsizetype p = pos + 1;
    while (p < n && !IsBoundary(unit, p))
        ++p;
    return qMin(p, n);
}

qsizetype TDWordSimDocument::PreviousBoundary(int unit, qsizetype pos) const {
    if (unit == wdStory)
        return 0;
    qsizetype p = pos - 1;
    // This mirrors NextBoundary: it moves back at least one position and never goes below 0.
    while (p > 0 && !IsBoundary(unit, p))
        --p;
    return qMax<qsizetype>(p, 0);
}

qsizetype TDWordSimDocument::Step(int unit, qsizetype pos, int count) const {
    // A positive count steps forward and a negative count steps back; a count of 0 returns pos
    // unchanged.
    for (int i = 0; i < count; ++i)
        pos = NextBoundary(unit, pos);
    for (int i = 0; i < -count; ++i)
        pos = PreviousBoundary(unit, pos);
    return pos;
}

qsizetype TDWordSimDocument::ClampInsertion(qsizetype pos) const {
    // The insertion point cannot stand behind the final paragraph mark.
    return std::clamp<qsizetype>(pos, 0, fText.size() - 1);
}

void TDWordSimDocument::Collapse(int unit, int& count) {
    // A collapsed selection or a zero count leaves everything as it is.
    if (fAnchor == fActive || count == 0)
        return;
    // The selection shrinks to its end in the direction of the move. For example, with [2, 5)
    // selected and a one-word move right where 5 is a word boundary, the selection collapses to 5,
    // the count drops to 0, and Move stays at 5.
    const qsizetype p = count > 0 ? SelectionEnd() : SelectionStart();
    fAnchor = fActive = p;
    // Collapsing onto a unit boundary is the first unit of the move.
    if (IsBoundary(unit, p))
        count += count > 0 ? -1 : 1;
}

void TDWordSimDocument::HomeKey(int unit, bool extend) {
    // Only the story unit is supported here. Extend keeps the anchor and moves only the active end
    // to the start.
    if (unit != wdStory)
        Fail(kBadParameter);
    fActive = 0;
    if (!extend)
        fAnchor = 0;
}

void TDWordSimDocument::Move(int unit, int count) {
    CheckUnit(unit);
    // A zero count returns before Collapse, so an extended selection stays extended.
    if (count == 0)
        return;
    Collapse(unit, count);
    // The clamp keeps the collapsed insertion point off the position behind the final paragraph
    // mark.
    const qsizetype p = ClampInsertion(Step(unit, fActive, count));
    fAnchor = fActive = p;
}

void TDWordSimDocument::MoveLeft(int unit, int count, bool extend) {
    CheckUnit(unit);
    if (!extend) {
        Move(unit, -count);
        return;
    }
    // An extended move shifts only the active end. Going back it cannot pass 0.
    fActive = Step(unit, fActive, -count);
}

void TDWordSimDocument::MoveRight(int unit, int count, bool extend) {
    CheckUnit(unit);
    if (!extend) {
        Move(unit, count);
        return;
    }
    // This extended move is not passed through ClampInsertion, so the active end may reach the
    // position behind the final mark.
    fActive = Step(unit, fActive, count);
}

void TDWordSimDocument::SelectCell() {
    qsizetype start = 0;
    qsizetype end = 0;
    // Only the selection start decides whether the selection lies in a table; outside one, the
    // not-in-table error is thrown.
    if (!InCell(SelectionStart(), &start, &end))
        Fail(kNotInTable);
    fAnchor = start;
    // The selection covers the cell's text and its end-of-cell mark.
    fActive = end + 1;
}

TDWordSimDocument::Range& TDWordSimDocument::BookmarkRange(const QString& name) {
    // The lookup uses the lower-cased name, so `Top` and `TOP` find the same bookmark. An unknown
    // name throws the no-such-member error.
    const auto it = fBookmarks.find(name.toLower());
    if (it == fBookmarks.end())
        Fail(kNoSuchMember);
    return *it;
}

void TDWordSimDocument::AddBookmark(const QString& name) {
    if (name.isEmpty())
        Fail(kBadParameter);
    const QString key = name.toLower();
    // A name already present in any letter case keeps its place and first spelling in the order
    // list, and only its range is replaced. For example, adding `Top` and then `TOP` leaves the
    // names as `Top`.
    if (!fBookmarks.contains(key))
        fBookmarkOrder.append(name);
    fBookmarks.insert(key, Range{SelectionStart(), SelectionEnd()});
}

void TDWordSimDocument::SelectBookmark(const QString& name) {
    const Range r = BookmarkRange(name);
    fAnchor = r.Start;
    fActive = r.End;
}

void TDWordSimDocument::DeleteBookmark(const QString& name) {
    // Called for its throw on an unknown name, so the two removals below run only for an existing
    // bookmark.
    BookmarkRange(name);
    fBookmarks.remove(name.toLower());
    fBookmarkOrder.removeIf([&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

bool TDWordSimDocument::HasBookmark(const QString& name) const {
    return fBookmarks.contains(name.toLower());
}

QStringList TDWordSimDocument::BookmarkNames() const {
    return fBookmarkOrder;
}

void TDWordSimDocument::ReplaceRange(qsizetype start, qsizetype end, const QString& text) {
    ReplaceRanges({Edit{start, end, text}});
}

void TDWordSimDocument::ReplaceRanges(const QList<Edit>& edits) {
    // The mirrored document is told of every replacement from the last to the first (the positions of
    // those before it stay valid there); the ones it took are made here even when a later one fails.
    qsizetype first = edits.size();
    // `first` counts the edits the hook has not yet accepted. If the hook throws on edit 0 of
    // three, `first` is 1 and edits 1 and 2 are applied. If it throws on the last edit, nothing is
    // applied. With no hook, all edits reach ApplyEdits below.
    try {
        while (first > 0) {
            const Edit& e = edits[first - 1];
            if (fEditHook)
                fEditHook(e.Start, e.End, e.Text);
            --first;
        }
    } catch (...) {
        if (first < edits.size())
            ApplyEdits(edits.mid(first));
        throw;
    }
    ApplyEdits(edits);
}

void TDWordSimDocument::ApplyEdits(const QList<Edit>& edits) {
    if (edits.isEmpty())
        return;
    // Where each replacement starts in the new text: the changes in length of those before it added up.
    QList<qsizetype> newStarts(edits.size());
    qsizetype shift = 0;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        // For example, the edits [2, 4) to `x` and [6, 6) to `yy` get new starts 2 and 5: the
        // first edit shortens the text by one before the second.
        newStarts[i] = edits[i].Start + shift;
        shift += edits[i].Text.size() - (edits[i].End - edits[i].Start);
    }
    // A position inside a replaced range goes to the start of its replacement (the end of a range to the
    // replacement's end); one behind a replacement moves with the text, one at its start stays.
    auto map = [&](qsizetype p, bool isEnd) -> qsizetype {
        // This needs the edits sorted by Start. `k` is the number of edits that start before p,
        // and only the last of them can contain or precede p.
        const auto it = std::lower_bound(edits.cbegin(), edits.cend(), p,
                                         [](const Edit& e, qsizetype q) { return e.Start < q; });
        // Edits before it all start before p.
        const qsizetype k = it - edits.cbegin();
        if (k == 0)
            return p;
        const Edit& e = edits[k - 1];
        if (p < e.End)
            return isEnd ? newStarts[k - 1] + e.Text.size() : newStarts[k - 1];
        // Continuing the example, p = 6 maps to 5 because an insertion at p stays behind it, p = 7
        // maps to 8, and p = 3 inside [2, 4) maps to 2 as a start or to 3 as an end.
        return newStarts[k - 1] + e.Text.size() + (p - e.End);
    };
    // This keeps the direction of the selection: an anchor before the active end stays before it.
    const bool anchorFirst = fAnchor <= fActive;
    const qsizetype s = map(SelectionStart(), false);
    // qMax keeps the selection and each bookmark from ending before they start once both ends fall
    // into one replaced range.
    const qsizetype e = qMax(s, map(SelectionEnd(), true));
    fAnchor = anchorFirst ? s : e;
    fActive = anchorFirst ? e : s;
    for (Range& r : fBookmarks) {
        r.Start = map(r.Start, false);
        r.End = qMax(r.Start, map(r.End, true));
    }
    // The layout follows the breaks: replacements of the same length that leave them as they stand
    // (a letter for a letter) keep every line where it was. The marks stay where they are unless one
    // is replaced or written.
    bool sameLayout = true;
    bool sameMarks = true;
    for (const Edit& ed : edits) {
        const qsizetype n = ed.End - ed.Start;
        sameLayout = sameLayout && ed.Text.size() == n;
        for (qsizetype i = 0; i < n; ++i) {
            const QChar was = fText[ed.Start + i];
            sameMarks = sameMarks && !IsMark(was);
            if (sameLayout && i < ed.Text.size()) {
                const QChar now = ed.Text[i];
                // Line starts stay valid only if no edit changes length and, at every index, the
                // old and new characters are equal or neither is a break.
                sameLayout = was == now || (!IsBreak(was) && !IsBreak(now));
            }
        }
        for (const QChar c : ed.Text)
            sameMarks = sameMarks && !IsMark(c);
    }
    if (edits.size() == 1) {
        // One edit is replaced in place; several are rebuilt in one pass, with the buffer reserved
        // at the final length.
        fText.replace(edits[0].Start, edits[0].End - edits[0].Start, edits[0].Text);
    } else {
        QString text;
        text.reserve(fText.size() + shift);
        qsizetype from = 0;
        for (const Edit& ed : edits) {
            text += QStringView(fText).mid(from, ed.Start - from);
            text += ed.Text;
            from = ed.End;
        }
        text += QStringView(fText).mid(from);
        fText = std::move(text);
    }
    // If the edits removed the final paragraph mark, it is restored to keep the invariant, and the
    // mark cache is then rebuilt.
    if (fText.isEmpty() || fText.back() != kParagraphMark) {
        fText += kParagraphMark;
        sameMarks = false;
    }
    if (!sameLayout)
        fLineStarts.clear();
    if (!sameMarks) {
        fMarks.clear();
        fMarksBuilt = false;
    } else if (shift != 0 || edits.size() > 1) {
        for (qsizetype& m : fMarks)
            m = map(m, false);
    }
}

const TDWordRegex& TDWordSimDocument::RegexFor(const QString& pattern, bool caseSensitive) {
    // This is a most-recently-used list of at most 8 compiled patterns: a hit moves to the front,
    // and a miss compiles the pattern and drops the least recently used one. Moving entries does
    // not move the compiled objects, since each is held through a shared pointer.
    for (qsizetype i = 0; i < fRegexCache.size(); ++i) {
        const auto& r = fRegexCache[i];
        if (r->CaseSensitive() == caseSensitive && r->Pattern() == pattern) {
            fRegexCache.move(i, 0);
            return *fRegexCache.front();
        }
    }
    fRegexCache.prepend(std::make_shared<TDWordRegex>(pattern, caseSensitive));
    if (fRegexCache.size() > 8)
        fRegexCache.removeLast();
    return *fRegexCache.front();
}

QString TDWordSimDocument::ReplacementFor(const TDWordFindArgs& args, const QString& found) const {
    const QString& r = args.ReplaceWith;
    QString out;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r[i];
        // With wildcards, a backslash takes the next character literally. A backslash at the very
        // end, or any backslash without wildcards, is kept as typed.
        if (c == QLatin1Char('\\') && args.MatchWildcards && i + 1 < r.size()) {
            out += r[++i];
        } else if (c == QLatin1Char('^')) {
            // A trailing `^` or an unknown `^` code throws the bad-parameter error. `^&` inserts
            // the found text, and the other codes insert the marks and characters above.
            if (i + 1 >= r.size())
                Fail(kBadParameter);
            const QChar k = r[++i];
            if (k == QLatin1Char('&'))
                out += found;
            else if (k == QLatin1Char('p'))
                out += kParagraphMark;
            else if (k == QLatin1Char('l'))
                out += kLineBreak;
            else if (k == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else if (k == QLatin1Char('s'))
                out += QChar(0x00A0);
            else if (k == QLatin1Char('^'))
                out += QLatin1Char('^');
            else
                Fail(kBadParameter);
        } else {
            out += c;
        }
    }
    if (args.MatchCase || args.MatchWildcards)
        return out;
    // Without match case Word carries the found text's capitals over to the replacement when the
    // typed text was in lower case: all capitals, or a capital first letter.
    auto firstLetter = [](const QString& s) -> QChar {
        for (QChar ch : s) {
            if (ch.isLetter())
                return ch;
        }
        return QChar();
    };
    const QChar typed = firstLetter(args.FindText);
    const QChar foundFirst = firstLetter(found);
    // Case is carried over only when the find text starts with a lower-case letter. For example,
    // finding `cat` and replacing with `dog` gives `DOG` for `CAT` and `Dog` for `Cat`, while
    // finding `Cat` leaves `dog` as typed.
    if (typed.isNull() || foundFirst.isNull() || !typed.isLower())
        return out;
    bool allUpper = true;
    int letters = 0;
    for (QChar ch : found) {
        if (ch.isLetter()) {
            ++letters;
            allUpper = allUpper && ch.isUpper();
        }
    }
    // A single capital letter counts as a capital first letter, not as all capitals, because at
    // least two letters are needed here.
    if (allUpper && letters > 1)
        return out.toUpper();
    if (foundFirst.isUpper()) {
        for (QChar& ch : out) {
            if (ch.isLetter()) {
                ch = ch.toUpper();
                break;
            }
        }
    }
    return out;
}

bool TDWordSimDocument::Execute(const TDWordFindArgs& args) {
    // Both strings are limited to 255 characters, and the replace mode and wrap value must be in
    // range; otherwise an error is thrown before any search.
    if (args.FindText.size() > 255 || args.ReplaceWith.size() > 255)
        Fail(kTooLong);
    if (args.Replace < wdReplaceNone || args.Replace > wdReplaceAll || args.Wrap < 0 || args.Wrap > 2)
        Fail(kBadParameter);
    const QString pattern = args.MatchWildcards ? WordWildcardsToPcre(args.FindText)
                                                : WordTextToPcre(args.FindText, args.MatchWholeWord);
    // Wildcard patterns always match case, as does a search with MatchCase set.
    const TDWordRegex& re = RegexFor(pattern, args.MatchWildcards || args.MatchCase);
    const bool wrap = args.Wrap == wdFindContinue;
    qsizetype start = 0;
    qsizetype length = 0;

    if (args.Replace == wdReplaceAll) {
        // Every match from the selection on (with wrap: in the whole document), replaced back to front
        // so that earlier positions stay valid.
        QList<std::pair<qsizetype, qsizetype>> matches;
        // Without wrap, replace-all starts at the selection start. Every replacement is worked out
        // from the text as it was before any change, and afterwards the selection is only
        // remapped, not moved to a match.
        qsizetype from = wrap ? 0 : SelectionStart();
        while (from < fText.size() && re.Match(fText, from, start, length)) {
            matches.append({start, length});
            from = start + length;
        }
        QList<Edit> edits;
        edits.reserve(matches.size());
        for (const auto& [s, l] : matches)
            edits.append(Edit{s, s + l, ReplacementFor(args, fText.mid(s, l))});
        ReplaceRanges(edits);
        return !matches.isEmpty();
    }

    bool found = false;
    if (args.Forward) {
        // The search starts at the selection end, so a match that is already selected is passed
        // over. With wrap, a second search runs from the top and may find that same match again.
        found = re.Match(fText, SelectionEnd(), start, length);
        if (!found && wrap)
            found = re.Match(fText, 0, start, length);
    } else {
        // The last match that ends before the selection (with wrap: the last one of all).
        const qsizetype limit = SelectionStart();
        qsizetype from = 0;
        qsizetype s = 0;
        qsizetype l = 0;
        qsizetype lastAll = -1;
        qsizetype lastAllLength = 0;
        // The scan advances one character past each match start, so overlapping matches are seen
        // too. The last match that ends at or before the selection start wins.
        while (from < fText.size() && re.Match(fText, from, s, l)) {
            if (s + l <= limit) {
                start = s;
                length = l;
                found = true;
            }
            lastAll = s;
            lastAllLength = l;
            from = s + 1;
        }
        if (!found && wrap && lastAll >= 0) {
            start = lastAll;
            length = lastAllLength;
            found = true;
        }
    }
    if (!found)
        return false;
    // With a single replacement, the selection covers the inserted text; otherwise it covers the
    // match.
    if (args.Replace == wdReplaceOne) {
        const QString replacement = ReplacementFor(args, fText.mid(start, length));
        ReplaceRange(start, start + length, replacement);
        Select(start, start + replacement.size());
    } else {
        Select(start, start + length);
    }
    return true;
}
