#include "hosts/writer/writerdocumentparts.h"
#include "hosts/writer/writerscript.h"

#include <algorithm>

// Pages, lines and columns: Writer's view cursor walks the lines of the paragraphs once, up to the
// place asked for, by the office's module where it runs, call by call otherwise.

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using css::uno::XInterface;
using namespace TDWriterMirror;

namespace {

// How many paragraphs the office's module walks ahead of the one asked for, at least: fewer calls, and
// still short enough for the progress of a run to move on between them.
constexpr size_t kWalkAhead = 64;

// The items of an array the office's module answered with: Basic hands an array over as a sequence of
// its element type or of Any.
css::uno::Sequence<css::uno::Any> Items(const css::uno::Any& a) {
    css::uno::Sequence<css::uno::Any> items;
    a >>= items;
    return items;
}

bool Numbers(const css::uno::Any& a, std::vector<sal_Int32>& out) {
    out.clear();
    if (css::uno::Sequence<sal_Int32> ints; a >>= ints) {
        out.assign(ints.begin(), ints.end());
        return true;
    }
    css::uno::Sequence<css::uno::Any> items;
    if (!(a >>= items))
        return false;
    out.reserve(size_t(items.getLength()));
    for (const css::uno::Any& x : items) {
        sal_Int32 v = 0;
        double d = 0;
        if (x >>= v)
            out.push_back(v);
        else if (x >>= d)
            out.push_back(sal_Int32(d));
        else
            return false;
    }
    return true;
}

bool Strings(const css::uno::Any& a, std::vector<QString>& out) {
    out.clear();
    if (css::uno::Sequence<rtl::OUString> strings; a >>= strings) {
        for (const rtl::OUString& x : strings)
            out.push_back(ToQ(x));
        return true;
    }
    css::uno::Sequence<css::uno::Any> items;
    if (!(a >>= items))
        return false;
    for (const css::uno::Any& x : items) {
        rtl::OUString v;
        if (!(x >>= v))
            return false;
        out.push_back(ToQ(v));
    }
    return true;
}

// Unlocks the controllers however the scope is left.
class ControllerLock {
public:
    explicit ControllerLock(TDWriterDocument& d) : fDocument(d) { fDocument.LockControllers(true); }
    ~ControllerLock() {
        try {
            fDocument.LockControllers(false);
        } catch (...) {
            // The office went; nothing is locked any more.
        }
    }
    ControllerLock(const ControllerLock&) = delete;
    ControllerLock& operator=(const ControllerLock&) = delete;

private:
    TDWriterDocument& fDocument;
};

} // namespace

const TDWriterDocument::Line& TDWriterDocument::LineAt(qsizetype pos) {
    static const Line first;
    Story();
    WalkLines(pos);
    const auto it = std::upper_bound(fLines.begin(), fLines.end(), pos,
                                     [](qsizetype p, const Line& l) { return p < l.Start; });
    return it == fLines.begin() ? first : *(it - 1);
}

int TDWriterDocument::PageOf(qsizetype pos) {
    return LineAt(pos).Page;
}

int TDWriterDocument::LineOf(qsizetype pos) {
    return LineAt(pos).LineOnPage;
}

int TDWriterDocument::ColumnOf(qsizetype pos) {
    return int(pos - LineAt(pos).Start) + 1;
}

void TDWriterDocument::WalkLines(qsizetype pos) {
    auto covered = [&] {
        return fLinesBlocks >= fBlocks.size() || (fLinesBlocks > 0 && pos < fBlocks[fLinesBlocks].Start);
    };
    if (covered())
        return;
    ControllerLock lock(*this);
    if (!fWalker)
        fWalker = std::make_unique<LineWalker>();
    while (!covered()) {
        if (fScript) {
            // The office's module walks the paragraphs up to pos, and some more ahead, in one call.
            size_t last = fLinesBlocks;
            while (last < fBlocks.size() && (last < fLinesBlocks + kWalkAhead || fBlocks[last].Start <= pos))
                ++last;
            if (WalkLinesInOffice(last))
                continue;
        }
        WalkBlockLines(fBlocks[fLinesBlocks], *fWalker);
        ++fLinesBlocks;
    }
}

bool TDWriterDocument::WalkLinesInOffice(size_t last) {
    std::vector<size_t> walked; // the blocks that have a paragraph to walk
    for (size_t k = fLinesBlocks; k < last; ++k) {
        if (fBlocks[k].Paragraph.is())
            walked.push_back(k);
    }
    css::uno::Sequence<Reference<XInterface>> paragraphs(sal_Int32(walked.size()));
    css::uno::Sequence<sal_Int32> lengths(sal_Int32(walked.size()));
    for (size_t i = 0; i < walked.size(); ++i) {
        paragraphs.getArray()[i] = fBlocks[walked[i]].Paragraph;
        lengths.getArray()[i] = sal_Int32(fBlocks[walked[i]].Length);
    }
    if (!fWalker->View.is()) {
        fWalker->View = ViewCursor();
        fWalker->Pages.set(fWalker->View, UNO_QUERY_THROW);
        fWalker->Lines.set(fWalker->View, UNO_QUERY_THROW);
    }
    // The module moves the view cursor: the walk call by call no longer knows where it stands.
    fWalker->AtEndOf = -1;
    css::uno::Any answer;
    if (!walked.empty() && !fScript->Run("WalkLines",
                                         Arguments({css::uno::Any(fWalker->View), css::uno::Any(paragraphs),
                                                    css::uno::Any(lengths)}),
                                         answer))
        return false;
    // The answer: for each paragraph its steps, the page at its start and whether the pages of its lines
    // follow, then per step the length of the text up to the line's end (and the page one step on); and
    // the text up to the last line end. Anything else is not used.
    const css::uno::Sequence<css::uno::Any> items = Items(answer);
    sal_Int32 count = 0;
    std::vector<sal_Int32> numbers;
    std::vector<QString> texts;
    if (!walked.empty() && (items.getLength() != 3 || !(items[0] >>= count) || !Numbers(items[1], numbers) ||
                            !Strings(items[2], texts) || count < 0 || size_t(count) > numbers.size() ||
                            texts.size() != walked.size()))
        return false;
    struct Walk {
        int StartPage;
        bool Pages;          // the page one step on follows each step's length
        size_t First, Steps; // its steps' numbers in numbers
    };
    std::vector<Walk> walks;
    size_t at = 0;
    for (size_t i = 0; i < walked.size(); ++i) {
        if (at + 3 > size_t(count))
            return false;
        Walk w{numbers[at + 1], numbers[at + 2] != 0, at + 3, size_t(qMax(0, numbers[at]))};
        at = w.First + (w.Pages ? 2 : 1) * w.Steps;
        if (at > size_t(count))
            return false;
        walks.push_back(w);
    }
    const QString& text = fStory->Text();
    size_t i = 0;
    for (size_t k = fLinesBlocks; k < last; ++k) {
        Block& b = fBlocks[k];
        if (!b.Paragraph.is()) {
            AddLine(b.Start, fLines.empty() ? 1 : fLines.back().Page);
            continue;
        }
        const Walk& w = walks[i];
        const QString upto = MirrorForm(texts[i]);
        ++i;
        // As the walk call by call: where the layout does not fit the text read, the rest of the paragraph
        // counts as its line. A line lies on one page: the page at its end is the page at its start.
        const qsizetype end = b.Start + b.Length;
        const size_t width = w.Pages ? 2 : 1;
        std::vector<qsizetype> starts(1, b.Start);
        std::vector<int> linePages(1, w.StartPage);
        qsizetype p = b.Start;
        for (size_t step = 0; step < w.Steps; ++step) {
            const qsizetype length = numbers[w.First + width * step];
            const qsizetype lineEnd = b.Start + length;
            if (length > upto.size() || lineEnd < p || lineEnd > end ||
                !SameText(QStringView(text).mid(b.Start, length), QStringView(upto).left(length)))
                break;
            if (lineEnd == end)
                break;
            qsizetype next = lineEnd;
            if (text[next] == kLineBreak)
                ++next;
            const int nextPage = w.Pages ? numbers[w.First + width * step + 1] : w.StartPage;
            if (next >= end || nextPage < 0)
                break;
            starts.push_back(next);
            linePages.push_back(nextPage);
            p = next;
        }
        AddLines(starts, linePages, linePages.back());
    }
    fLinesBlocks = last;
    return true;
}

void TDWriterDocument::AddLine(qsizetype start, int page) {
    Line l;
    l.Start = start;
    l.Page = page;
    if (!fLines.empty() && fLines.back().Page == page)
        l.LineOnPage = fLines.back().LineOnPage + 1;
    fLines.push_back(l);
}

void TDWriterDocument::AddLines(const std::vector<qsizetype>& starts, const std::vector<int>& linePages,
                                int lastPage) {
    // A paragraph on one page has that page for every line: its pages are asked for at every line only
    // where its first and last differ.
    const int first = linePages.front();
    const int last = starts.size() > 1 ? lastPage : first;
    for (size_t i = 0; i < starts.size(); ++i)
        AddLine(starts[i], last == first || i >= linePages.size() ? first : linePages[i]);
}

void TDWriterDocument::WalkBlockLines(Block& b, LineWalker& walker) {
    const qsizetype index = &b - fBlocks.data();
    const qsizetype chainFrom = walker.AtEndOf;
    walker.AtEndOf = -1;
    if (!b.Paragraph.is()) {
        AddLine(b.Start, fLines.empty() ? 1 : fLines.back().Page);
        return;
    }
    if (!walker.View.is()) {
        walker.View = ViewCursor();
        walker.Pages.set(walker.View, UNO_QUERY_THROW);
        walker.Lines.set(walker.View, UNO_QUERY_THROW);
    }
    const Reference<css::text::XTextViewCursor>& view = walker.View;
    const Reference<css::text::XPageCursor>& pages = walker.Pages;
    const Reference<css::view::XLineCursor>& lines = walker.Lines;
    const QString& text = fStory->Text();
    const qsizetype end = b.Start + b.Length;
    // A paragraph of the body that follows the one just walked starts one character on from where the
    // cursor stands; if its text says otherwise, the cursor goes to it by its range.
    const bool chainable = chainFrom >= 0 && chainFrom + 1 == index && !b.OwnText.is() &&
                           !fBlocks[size_t(chainFrom)].OwnText.is();
    // Every call goes to the office: the cursor stays anchored at the paragraph's start and its end goes
    // from line end to line end, so that the text it spans tells where each line ends. The page is asked
    // for at the paragraph's first and last lines, and at every line only when they differ.
    std::vector<qsizetype> starts;
    std::vector<int> linePages;
    enum class Walked { ToItsEnd, NotFitting, Misplaced };
    auto walk = [&](bool chained, bool pagePerLine) {
        starts.assign(1, b.Start);
        if (chained) {
            view->goRight(1, false);
        } else {
            // Only the paragraph's range is needed here, not the text that holds it.
            if (!b.Range.is())
                b.Range.set(b.Paragraph, UNO_QUERY);
            if (!b.Range.is())
                Prepared(int(index)); // says why the place is out of reach
            view->gotoRange(b.Range->getStart(), false);
        }
        linePages.assign(1, pages->getPage());
        qsizetype p = b.Start; // where the current line starts
        for (qsizetype guard = 0; guard <= b.Length; ++guard) {
            lines->gotoEndOfLine(true);
            const QString upto = MirrorForm(ToQ(view->getString()));
            const qsizetype lineEnd = b.Start + upto.size();
            // A layout that does not fit the text read: the rest of the paragraph counts as this line.
            if (lineEnd < p || lineEnd > end || !SameText(QStringView(text).mid(b.Start, upto.size()), upto))
                return chained && starts.size() == 1 ? Walked::Misplaced : Walked::NotFitting;
            if (lineEnd == end)
                return Walked::ToItsEnd; // the last line of the paragraph
            qsizetype next = lineEnd;
            if (text[next] == kLineBreak)
                ++next; // the line ends with a manual line break, which no line shows
            if (next >= end)
                return Walked::NotFitting;
            // The end of a wrapped line is also the start of the next one, shown at the end of this one:
            // one character on is the next line.
            view->goRight(1, true);
            starts.push_back(next);
            if (pagePerLine)
                linePages.push_back(pages->getPage());
            p = next;
        }
        return Walked::NotFitting;
    };
    Walked walked = walk(chainable, false);
    if (walked == Walked::Misplaced)
        walked = walk(false, false);
    const int first = linePages.front();
    const int last = starts.size() > 1 ? pages->getPage() : first;
    if (last != first)
        walked = walk(false, true);
    AddLines(starts, linePages, last);
    if (walked == Walked::ToItsEnd)
        walker.AtEndOf = index;
}
