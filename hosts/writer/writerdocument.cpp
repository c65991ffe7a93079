#include "hosts/writer/writerdocument.h"

#include "hosts/word/sim/wordsimdocument.h"
#include "hosts/word/worderror.h"
#include "hosts/writer/writerscript.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/NoSuchElementException.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/lang/EventObject.hpp>
#include <com/sun/star/text/XEndnotesSupplier.hpp>
#include <com/sun/star/text/XFootnotesSupplier.hpp>
#include <com/sun/star/text/XPageCursor.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextRangeCompare.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>
#include <com/sun/star/text/XTextViewCursorSupplier.hpp>
#include <com/sun/star/util/XModifyBroadcaster.hpp>
#include <com/sun/star/util/XSearchDescriptor.hpp>
#include <com/sun/star/util/XSearchable.hpp>
#include <com/sun/star/view/XLineCursor.hpp>
#include <com/sun/star/view/XViewCursor.hpp>
#include <cppuhelper/implbase1.hxx>

#include <algorithm>
#include <atomic>

using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;
using css::uno::XInterface;

namespace {

// The footnotes, then the endnotes of a document (those it has).
std::vector<Reference<css::container::XIndexAccess>>
NoteLists(const Reference<css::uno::XInterface>& document) {
    std::vector<Reference<css::container::XIndexAccess>> lists;
    if (const Reference<css::text::XFootnotesSupplier> f(document, UNO_QUERY); f.is())
        lists.push_back(f->getFootnotes());
    if (const Reference<css::text::XEndnotesSupplier> e(document, UNO_QUERY); e.is())
        lists.push_back(e->getEndnotes());
    return lists;
}

constexpr QChar kParagraphMark = TDWordSimDocument::kParagraphMark;
constexpr QChar kCellMark = TDWordSimDocument::kCellMark;
constexpr QChar kLineBreak = TDWordSimDocument::kLineBreak;
// Where a footnote or endnote is anchored Word's story holds this mark, Writer's text the note's label.
constexpr QChar kNoteMark = QChar(0x0002);

// A paragraph's text as Writer gives it, in the mirror's form: a manual line break is "^l".
QString MirrorForm(QString s) {
    for (QChar& c : s) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = kLineBreak;
        else if (c == kCellMark)
            c = QLatin1Char(' ');
    }
    return s;
}

// Mirror text as Writer gives it: every mark and line break is a line feed.
QString WriterForm(QString s) {
    for (QChar& c : s) {
        if (c == kParagraphMark || c == kCellMark || c == kLineBreak)
            c = QLatin1Char('\n');
    }
    return s;
}

bool IsMarkOrBreak(QChar c) {
    return c == kParagraphMark || c == kCellMark || c == kLineBreak;
}

// Mirror text against Writer's text of the same place (in the mirror's form): the same, a note's mark
// standing for whatever label the note shows.
bool SameText(QStringView mirror, QStringView writer) {
    if (mirror.size() != writer.size())
        return false;
    for (qsizetype i = 0; i < mirror.size(); ++i) {
        if (mirror[i] != writer[i] && mirror[i] != kNoteMark)
            return false;
    }
    return true;
}

// Moves a cursor by any number of characters (one call moves at most 32767).
bool GoRight(const Reference<css::text::XTextCursor>& cursor, qsizetype count, bool expand) {
    while (count > 0) {
        const sal_Int16 n = sal_Int16(qMin<qsizetype>(count, 30000));
        if (!cursor->goRight(n, expand))
            return false;
        count -= n;
    }
    return true;
}

// How many paragraphs the office's module walks ahead of the one asked for, at least: fewer calls, and
// still short enough for the progress of a run to move on between them.
constexpr size_t kWalkAhead = 64;
// How many letters are kept back before they are written into the office together.
constexpr size_t kLettersKept = 512;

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

// The arguments of a call of the office's module.
css::uno::Sequence<css::uno::Any> Arguments(std::initializer_list<css::uno::Any> list) {
    css::uno::Sequence<css::uno::Any> s(sal_Int32(list.size()));
    std::copy(list.begin(), list.end(), s.getArray());
    return s;
}

// Takes a document's modify listener off for a while: the edits made meanwhile are the program's own,
// and each would call back over the connection.
class ListenerOff {
public:
    ListenerOff(const Reference<css::frame::XModel>& model, const Reference<css::util::XModifyListener>& l)
        : fBroadcaster(model, UNO_QUERY), fListener(l) {
        if (fBroadcaster.is())
            fBroadcaster->removeModifyListener(fListener);
    }
    ~ListenerOff() {
        try {
            if (fBroadcaster.is())
                fBroadcaster->addModifyListener(fListener);
        } catch (const css::uno::Exception&) {
            // The document or the office went.
        }
    }
    ListenerOff(const ListenerOff&) = delete;
    ListenerOff& operator=(const ListenerOff&) = delete;

private:
    Reference<css::util::XModifyBroadcaster> fBroadcaster;
    Reference<css::util::XModifyListener> fListener;
};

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

// The document's modify events: a change that the mirror did not make itself means it must read again.
class TDWriterDocument::Listener : public cppu::WeakImplHelper1<css::util::XModifyListener> {
public:
    std::atomic<bool> Changed{false};
    std::atomic<bool> Gone{false};
    std::atomic<int> Own{0}; // edits of the mirror under way

    void SAL_CALL modified(const css::lang::EventObject&) override {
        if (Own.load() == 0)
            Changed = true;
    }
    void SAL_CALL disposing(const css::lang::EventObject&) override { Gone = true; }
};

struct TDWriterDocument::Block {
    qsizetype Start = 0;                    // where it starts in the mirror
    qsizetype Length = 0;                   // its characters, without the mark that ends it
    Reference<XInterface> Paragraph;        // its paragraph in Writer; null when out of reach
    Reference<css::text::XText> OwnText;    // the table cell or note it belongs to, null in the body
    Reference<css::text::XTextRange> Range; // the paragraph as a range (asked for on first use)
    Reference<css::text::XText> Text;       // the text that holds the paragraph (body, cell or note)
    std::vector<int> Steps;                 // cursor steps to each offset where they differ from it
};

// Writer's view cursor and its page and line sides, asked for once while the text stays as read: every
// call goes to the office, and a walk makes thousands of them.
struct TDWriterDocument::LineWalker {
    Reference<css::text::XTextViewCursor> View;
    Reference<css::text::XPageCursor> Pages;
    Reference<css::view::XLineCursor> Lines;
    // The block at whose end the view cursor stands (its text as read); -1 when none.
    qsizetype AtEndOf = -1;
};

TDWriterDocument::TDWriterDocument(const Reference<css::frame::XModel>& model, bool withNotes,
                                   std::shared_ptr<TDWriterScript> script)
    : fModel(model), fScript(std::move(script)), fWithNotes(withNotes) {
    fDocument.set(model, UNO_QUERY);
    if (!fDocument.is())
        throw TDWordError(QStringLiteral("LibreOffice Writer: документ не текстовый"));
    fListener = new Listener;
    fListenerRef = fListener;
    Reference<css::util::XModifyBroadcaster>(model, UNO_QUERY_THROW)->addModifyListener(fListenerRef);
    Read();
}

TDWriterDocument::~TDWriterDocument() {
    try {
        if (!fListener->Gone)
            FlushEdits();
    } catch (...) {
        // The letters kept back cannot be written any more.
    }
    try {
        while (fLocks > 0)
            LockControllers(false);
        if (!fListener->Gone)
            Reference<css::util::XModifyBroadcaster>(fModel, UNO_QUERY_THROW)
                ->removeModifyListener(fListenerRef);
    } catch (const css::uno::Exception&) {
        // The office or the document is gone.
    }
}

bool TDWriterDocument::Disposed() const {
    return fListener->Gone;
}

TDWordSimDocument& TDWriterDocument::Story() {
    if (fListener->Changed.exchange(false))
        Reread();
    return *fStory;
}

void TDWriterDocument::SetNotesIncluded(bool include) {
    if (include == fWithNotes)
        return;
    fWithNotes = include;
    try {
        Reread();
    } catch (...) {
        fWithNotes = !include;
        throw;
    }
}

void TDWriterDocument::Read() {
    ++fReads;
    fPending.clear();
    fWrite = WriteCursor();
    fWalker.reset();
    fBlocks.clear();
    fLines.clear();
    fLinesBlocks = 0;
    fBody = fDocument->getText();
    fFull = ToQ(fBody->getString());
    // One piece of text split at its line feeds gives the paragraphs, unless manual line breaks (also
    // line feeds there) stand in them: then every paragraph is asked for its own text.
    bool fast = true;
    try {
        Reference<css::util::XSearchable> searchable(fDocument, UNO_QUERY_THROW);
        Reference<css::util::XSearchDescriptor> d = searchable->createSearchDescriptor();
        d->setSearchString(rtl::OUString("\\n"));
        Reference<css::beans::XPropertySet>(d, UNO_QUERY_THROW)
            ->setPropertyValue(rtl::OUString("SearchRegularExpression"), css::uno::Any(true));
        const Reference<css::container::XIndexAccess> breaks = searchable->findAll(d);
        fast = !breaks.is() || breaks->getCount() == 0;
    } catch (const css::uno::Exception&) {
        fast = false;
    }
    ReadBody(fast);
    if (fast && !fFullFits) {
        fBlocks.clear();
        ReadBody(false);
    }
    fFull.clear();
    QString story = std::move(fReadText);
    fReadText.clear();
    MarkNoteAnchors(story);
    if (story.isEmpty() || story.back() != kParagraphMark)
        story += kParagraphMark;
    if (fWithNotes) {
        fReadText = std::move(story);
        ReadNotes();
        story = std::move(fReadText);
        fReadText.clear();
    }
    fStory = std::make_unique<TDWordSimDocument>(QString(), story);
    fStory->SetEditHook(
        [this](qsizetype start, qsizetype end, const QString& text) { OnEdit(start, end, text); });
}

void TDWriterDocument::ReadBody(bool fast) {
    fReadText.clear();
    fFullPos = 0;
    fFullFits = true;
    // Every call goes to the office: a document without tables is not asked of each paragraph whether it
    // is one, and the enumeration is not asked whether more follow (its end says so).
    bool tables = true;
    try {
        const Reference<css::text::XTextTablesSupplier> supplier(fDocument, UNO_QUERY);
        tables = !supplier.is() || supplier->getTextTables()->hasElements();
    } catch (const css::uno::RuntimeException&) {
        tables = true;
    }
    const Reference<css::container::XEnumeration> en =
        Reference<css::container::XEnumerationAccess>(fBody, UNO_QUERY_THROW)->createEnumeration();
    for (;;) {
        css::uno::Any next;
        try {
            next = en->nextElement();
        } catch (const css::container::NoSuchElementException&) {
            break;
        }
        const Reference<XInterface> element(next, UNO_QUERY);
        if (tables && Reference<css::text::XTextTable>(element, UNO_QUERY).is()) {
            ReadTable(element);
            continue;
        }
        QString text;
        if (fast) {
            qsizetype next = fFull.indexOf(QLatin1Char('\n'), fFullPos);
            if (next < 0)
                next = fFull.size();
            text = fFull.mid(fFullPos, next - fFullPos);
        } else if (const Reference<css::text::XTextRange> range(element, UNO_QUERY); range.is()) {
            text = ToQ(range->getString());
        }
        AddBlock(MirrorForm(text), kParagraphMark, element, {});
    }
    if (fast && fFullPos != fFull.size() + 1 && !(fFull.isEmpty() && fFullPos == 0))
        fFullFits = false;
}

void TDWriterDocument::ReadTable(const Reference<XInterface>& element) {
    const Reference<css::text::XTextTable> table(element, UNO_QUERY_THROW);
    const css::uno::Sequence<rtl::OUString> names = table->getCellNames();
    for (sal_Int32 i = 0; i < names.getLength(); ++i) {
        const Reference<css::text::XText> cell(table->getCellByName(names[i]), UNO_QUERY);
        if (!cell.is())
            continue;
        // The cell's paragraphs; a table inside a cell is out of the mirror's reach.
        std::vector<std::pair<QString, Reference<XInterface>>> paragraphs;
        const Reference<css::container::XEnumeration> en =
            Reference<css::container::XEnumerationAccess>(cell, UNO_QUERY_THROW)->createEnumeration();
        while (en->hasMoreElements()) {
            const Reference<XInterface> p(en->nextElement(), UNO_QUERY);
            const Reference<css::text::XTextRange> range(p, UNO_QUERY);
            if (Reference<css::text::XTextTable>(p, UNO_QUERY).is() || !range.is()) {
                fFullFits = false;
                continue;
            }
            paragraphs.emplace_back(MirrorForm(ToQ(range->getString())), p);
        }
        if (paragraphs.empty())
            paragraphs.emplace_back(QString(), Reference<XInterface>());
        for (size_t k = 0; k < paragraphs.size(); ++k)
            AddBlock(paragraphs[k].first, k + 1 == paragraphs.size() ? kCellMark : kParagraphMark,
                     paragraphs[k].second, cell);
    }
}

void TDWriterDocument::AppendBlock(const QString& text, QChar end, const Reference<XInterface>& paragraph,
                                   const Reference<css::text::XText>& ownText) {
    Block b;
    b.Start = fReadText.size();
    b.Length = text.size();
    b.Paragraph = paragraph;
    b.OwnText = ownText;
    fBlocks.push_back(std::move(b));
    fReadText += text;
    fReadText += end;
}

void TDWriterDocument::AddBlock(const QString& text, QChar end, const Reference<XInterface>& paragraph,
                                const Reference<css::text::XText>& ownText) {
    AppendBlock(text, end, paragraph, ownText);
    // Writer's text in one piece holds every block followed by a line feed (the last one without).
    const QString writer = WriterForm(text);
    if (fFull.mid(fFullPos, writer.size()) != writer ||
        (fFullPos + writer.size() < fFull.size() && fFull[fFullPos + writer.size()] != QLatin1Char('\n')))
        fFullFits = false;
    fFullPos += writer.size() + 1;
}

void TDWriterDocument::MarkNoteAnchors(QString& story) {
    for (const auto& notes : NoteLists(fDocument)) {
        const sal_Int32 count = notes.is() ? notes->getCount() : 0;
        for (sal_Int32 i = 0; i < count; ++i) {
            const Reference<css::text::XTextContent> note(notes->getByIndex(i), UNO_QUERY);
            if (!note.is())
                continue;
            const Reference<css::text::XTextRange> anchor = note->getAnchor();
            const qsizetype pos = PositionOf(anchor);
            const qsizetype n = ToQ(anchor->getString()).size();
            for (qsizetype k = 0; pos >= 0 && k < n && pos + k < story.size(); ++k) {
                if (!IsMarkOrBreak(story[pos + k]))
                    story[pos + k] = kNoteMark;
            }
        }
    }
}

void TDWriterDocument::ReadNotes() {
    for (const auto& notes : NoteLists(fDocument)) {
        const sal_Int32 count = notes.is() ? notes->getCount() : 0;
        for (sal_Int32 i = 0; i < count; ++i) {
            const Reference<css::text::XText> note(notes->getByIndex(i), UNO_QUERY);
            const Reference<css::container::XEnumerationAccess> access(note, UNO_QUERY);
            if (!access.is())
                continue;
            // The note's paragraphs; a table in a note is out of the mirror's reach.
            bool any = false;
            const Reference<css::container::XEnumeration> en = access->createEnumeration();
            while (en->hasMoreElements()) {
                const Reference<XInterface> p(en->nextElement(), UNO_QUERY);
                const Reference<css::text::XTextRange> range(p, UNO_QUERY);
                if (Reference<css::text::XTextTable>(p, UNO_QUERY).is() || !range.is())
                    continue;
                AppendBlock(MirrorForm(ToQ(range->getString())), kParagraphMark, p, note);
                any = true;
            }
            if (!any)
                AppendBlock(QString(), kParagraphMark, Reference<XInterface>(), note);
        }
    }
}

void TDWriterDocument::Reread() {
    FlushEdits();
    TDWordSimDocument& old = *fStory;
    const qsizetype anchor = old.Active() == old.SelectionStart() ? old.SelectionEnd() : old.SelectionStart();
    const qsizetype active = old.Active();
    struct Mark {
        QString Name;
        qsizetype Start, End;
    };
    std::vector<Mark> marks;
    for (const QString& name : old.BookmarkNames()) {
        old.SelectBookmark(name);
        marks.push_back({name, old.SelectionStart(), old.SelectionEnd()});
    }
    std::unique_ptr<TDWordSimDocument> keep = std::move(fStory);
    try {
        Read();
    } catch (...) {
        fStory = std::move(keep);
        fStory->Select(anchor, active);
        throw;
    }
    // Bookmarks and the selection stay where they were, as near as the new text allows.
    for (const Mark& m : marks) {
        fStory->Select(m.Start, m.End);
        fStory->AddBookmark(m.Name);
    }
    fStory->Select(anchor, active);
}

int TDWriterDocument::BlockAt(qsizetype pos) const {
    const auto it = std::upper_bound(fBlocks.begin(), fBlocks.end(), pos,
                                     [](qsizetype p, const Block& b) { return p < b.Start; });
    return it == fBlocks.begin() ? 0 : int(it - fBlocks.begin()) - 1;
}

TDWriterDocument::Block& TDWriterDocument::Prepared(int index) {
    Block& b = fBlocks[size_t(index)];
    if (!b.Text.is()) {
        if (!b.Range.is())
            b.Range.set(b.Paragraph, UNO_QUERY);
        if (!b.Range.is())
            throw TDWordError(QStringLiteral("LibreOffice Writer: это место документа недоступно (таблица в "
                                             "ячейке таблицы)"));
        b.Text = b.Range->getText();
    }
    return b;
}

int TDWriterDocument::StepsTo(Block& b, qsizetype offset) {
    offset = std::clamp<qsizetype>(offset, 0, b.Length);
    return b.Steps.empty() ? int(offset) : b.Steps[size_t(offset)];
}

void TDWriterDocument::BuildSteps(Block& b) {
    // Fields and similar stand in Writer's text as several characters but are one step of a cursor:
    // walk the paragraph once and note the steps to every offset.
    b.Steps.assign(size_t(b.Length) + 1, 0);
    const Reference<css::text::XTextCursor> cursor = b.Text->createTextCursorByRange(b.Range->getStart());
    qsizetype pos = 0;
    int step = 0;
    while (pos < b.Length) {
        if (!cursor->goRight(1, true))
            break;
        ++step;
        const qsizetype n = ToQ(cursor->getString()).size();
        cursor->collapseToEnd();
        for (qsizetype k = 1; k < n && pos + k <= b.Length; ++k)
            b.Steps[size_t(pos + k)] = step - 1;
        pos += n;
        if (pos <= b.Length)
            b.Steps[size_t(pos)] = step;
    }
    for (qsizetype k = pos + 1; k <= b.Length; ++k)
        b.Steps[size_t(k)] = step;
}

Reference<css::text::XTextCursor> TDWriterDocument::CursorFor(qsizetype start, qsizetype end,
                                                              const QString* expectedText) {
    const int index = BlockAt(start);
    Block& b = Prepared(index);
    if (end > b.Start + b.Length)
        throw TDWordError(QStringLiteral("LibreOffice Writer: замена через границу абзаца или ячейки не "
                                         "поддерживается"));
    const qsizetype from = start - b.Start;
    const qsizetype to = end - b.Start;
    const QString expected = expectedText ? *expectedText : fStory->Text().mid(start, end - start);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int s1 = StepsTo(b, from);
        const int s2 = StepsTo(b, to);
        const Reference<css::text::XTextCursor> cursor = b.Text->createTextCursorByRange(b.Range->getStart());
        bool moved = GoRight(cursor, s1, false);
        moved = moved && GoRight(cursor, s2 - s1, true);
        if (moved && (end == start || SameText(expected, MirrorForm(ToQ(cursor->getString())))))
            return cursor;
        if (!b.Steps.empty())
            break;
        BuildSteps(b);
    }
    throw TDWordError(QStringLiteral("LibreOffice Writer: текст документа на этом месте не тот, что был "
                                     "прочитан («%1»)")
                          .arg(WriterForm(expected)));
}

qsizetype TDWriterDocument::PositionOf(const Reference<css::text::XTextRange>& range) {
    const Reference<css::text::XText> text = range->getText();
    const Reference<css::text::XTextRange> at = range->getStart();
    const bool inBody = text == fBody;
    std::vector<int> candidates;
    for (size_t i = 0; i < fBlocks.size(); ++i) {
        const Block& b = fBlocks[i];
        if (!b.Paragraph.is())
            continue;
        if (inBody ? !b.OwnText.is() : b.OwnText == text)
            candidates.push_back(int(i));
    }
    if (candidates.empty())
        return -1;
    const Reference<css::text::XTextRangeCompare> compare(text, UNO_QUERY_THROW);
    // The last block that starts at or before the position.
    size_t lo = 0;
    size_t hi = candidates.size();
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        Block& b = Prepared(candidates[mid]);
        if (compare->compareRegionStarts(b.Range, at) >= 0)
            lo = mid;
        else
            hi = mid;
    }
    Block& b = Prepared(candidates[lo]);
    const Reference<css::text::XTextCursor> cursor = b.Text->createTextCursorByRange(b.Range->getStart());
    cursor->gotoRange(at, true);
    const qsizetype offset = ToQ(cursor->getString()).size();
    return b.Start + qMin(offset, b.Length);
}

Reference<css::text::XTextViewCursor> TDWriterDocument::ViewCursor() {
    // Whoever asks for the view cursor may move it: the walk of the lines no longer knows where it stands.
    if (fWalker)
        fWalker->AtEndOf = -1;
    const Reference<css::text::XTextViewCursorSupplier> supplier(fModel->getCurrentController(), UNO_QUERY);
    if (!supplier.is())
        throw TDWordError(QStringLiteral("LibreOffice Writer: у документа нет окна"));
    return supplier->getViewCursor();
}

void TDWriterDocument::TakeSelectionFromView() {
    TDWordSimDocument& story = Story();
    const Reference<css::text::XTextViewCursor> view = ViewCursor();
    try {
        const qsizetype start = PositionOf(view->getStart());
        const qsizetype end = PositionOf(view->getEnd());
        if (start >= 0)
            story.Select(start, qMax(start, end));
    } catch (const css::lang::IllegalArgumentException&) {
        // A selection Word has no counterpart for (several table cells, a frame): the mirror's stays.
    }
}

void TDWriterDocument::ShowSelection() {
    FlushEdits();
    TDWordSimDocument& story = Story();
    const qsizetype last = story.Text().size() - 1;
    const qsizetype start = qMin(story.SelectionStart(), last);
    const qsizetype end = qMin(story.SelectionEnd(), last);
    const Reference<css::text::XTextViewCursor> view = ViewCursor();
    view->gotoRange(CursorFor(start, start)->getStart(), false);
    if (end > start) {
        try {
            view->gotoRange(CursorFor(end, end)->getStart(), true);
        } catch (const css::uno::RuntimeException&) {
            // Out of a table cell into the text beside it: the start is shown.
        }
    }
}

int TDWriterDocument::ViewPage() {
    return Reference<css::text::XPageCursor>(ViewCursor(), UNO_QUERY_THROW)->getPage();
}

int TDWriterDocument::PagesCount() {
    const Reference<css::beans::XPropertySet> controller(fModel->getCurrentController(), UNO_QUERY);
    sal_Int32 pages = 0;
    if (controller.is() && (controller->getPropertyValue(rtl::OUString("PageCount")) >>= pages) && pages > 0)
        return pages;
    WalkLines(fStory->Text().size());
    return fLines.empty() ? 1 : fLines.back().Page;
}

void TDWriterDocument::LockControllers(bool lock) {
    if (lock) {
        if (fLocks++ == 0)
            fModel->lockControllers();
    } else if (fLocks > 0 && --fLocks == 0) {
        fModel->unlockControllers();
    }
}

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

void TDWriterDocument::ReplaceKeepingFormat(qsizetype start, qsizetype end, const QString& text) {
    // Text typed behind a character takes that character's formatting; text put in place of it would take
    // the formatting of the one before it. So the new text goes in behind the old, and the old goes.
    const Reference<css::text::XTextCursor> old = CursorFor(start, end);
    const Block& b = fBlocks[size_t(BlockAt(start))];
    if (!text.isEmpty()) {
        old->collapseToEnd();
        b.Text->insertString(Reference<css::text::XTextRange>(old, UNO_QUERY_THROW), ToOU(text), false);
    }
    if (end > start) {
        // The old text still stands where it stood, the new one right behind it.
        const Reference<css::text::XTextCursor> gone = CursorFor(start, end);
        gone->setString(rtl::OUString());
    }
}

void TDWriterDocument::ReplaceLetter(qsizetype pos, QChar old, QChar letter) {
    // As ReplaceKeepingFormat, with the fewest calls to the office: letters written one after another in a
    // paragraph go on from where the cursor of the one before stands.
    const int index = BlockAt(pos);
    Block& b = Prepared(index);
    const qsizetype offset = pos - b.Start;
    const QString expected(old);
    int target = StepsTo(b, offset);
    int next = StepsTo(b, offset + 1);
    Reference<css::text::XTextCursor> cursor;
    if (fWrite.Block == index && fWrite.Cursor.is() && target >= fWrite.Step && next > target) {
        cursor = fWrite.Cursor;
        if (!GoRight(cursor, target - fWrite.Step, false) || !GoRight(cursor, next - target, true) ||
            !SameText(expected, MirrorForm(ToQ(cursor->getString()))))
            cursor.clear();
    }
    fWrite = WriteCursor();
    if (!cursor.is()) {
        cursor = CursorFor(pos, pos + 1, &expected);
        // The paragraph's steps may have been counted on the way.
        target = StepsTo(b, offset);
        next = StepsTo(b, offset + 1);
    }
    // The new letter goes in behind the old one (a collapsed cursor then stands behind it); back over it,
    // over the old one, which goes; the cursor stays where the old letter stood.
    cursor->collapseToEnd();
    b.Text->insertString(Reference<css::text::XTextRange>(cursor, UNO_QUERY_THROW), ToOU(QString(letter)),
                         false);
    cursor->goLeft(1, false);
    cursor->goLeft(sal_Int16(qMax(1, next - target)), true);
    cursor->setString(rtl::OUString());
    fWrite.Block = index;
    fWrite.Cursor = cursor;
    fWrite.Step = target;
}

void TDWriterDocument::OnEdit(qsizetype start, qsizetype end, const QString& text) {
    const QString old = fStory->Text().mid(start, end - start);
    // Only what differs is written, so that the formatting of the characters around it stays.
    qsizetype prefix = 0;
    while (prefix < old.size() && prefix < text.size() && old[prefix] == text[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < old.size() - prefix && suffix < text.size() - prefix &&
           old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
        ++suffix;
    const qsizetype a = start + prefix;
    const qsizetype b = end - suffix;
    const QString middle = text.mid(prefix, text.size() - prefix - suffix);
    if (a == b && middle.isEmpty())
        return;
    for (QChar c : QStringView(old).mid(prefix, b - a)) {
        if (IsMarkOrBreak(c))
            throw TDWordError(QStringLiteral("LibreOffice Writer: замена через границу абзаца или ячейки не "
                                             "поддерживается"));
    }
    for (QChar c : middle) {
        if (IsMarkOrBreak(c))
            throw TDWordError(QStringLiteral("LibreOffice Writer: вставка знаков абзаца и разрывов строки не "
                                             "поддерживается"));
    }
    ++fListener->Own;
    try {
        if (middle.size() == b - a) {
            // Letter for letter: each changed letter keeps its own formatting.
            for (qsizetype i = 0; i < middle.size(); ++i) {
                if (old[prefix + i] == middle[i])
                    continue;
                // With the office's module the letter is kept back and written with others.
                if (fScript && old[prefix + i] != kNoteMark)
                    fPending.push_back({a + i, old[prefix + i], middle[i]});
                else
                    ReplaceLetter(a + i, old[prefix + i], middle[i]);
            }
        } else {
            FlushEdits();
            fWrite = WriteCursor();
            ReplaceKeepingFormat(a, b, middle);
        }
    } catch (...) {
        --fListener->Own;
        fWrite = WriteCursor();
        fBlocks[size_t(BlockAt(a))].Steps.clear();
        throw;
    }
    --fListener->Own;
    const qsizetype delta = middle.size() - (b - a);
    if (delta == 0) {
        // Letters in place of letters: every block, step and line stays where it was.
        if (fPending.size() >= kLettersKept)
            FlushEdits();
        return;
    }
    fWrite = WriteCursor();
    Block& block = fBlocks[size_t(BlockAt(a))];
    block.Length += delta;
    block.Steps.clear();
    for (Block& later : fBlocks) {
        if (later.Start > block.Start)
            later.Start += delta;
    }
    for (Line& l : fLines) {
        if (l.Start > a)
            l.Start += delta;
    }
}

void TDWriterDocument::FlushEdits() {
    if (fPending.empty())
        return;
    const std::vector<Letter> letters = std::move(fPending);
    fPending.clear();
    // The letters go to the office's module in one call, up to the first one kept in a place out of its
    // reach; what it did not write is written call by call.
    size_t done = 0;
    try {
        size_t n = 0;
        while (n < letters.size() && fBlocks[size_t(BlockAt(letters[n].Pos))].Paragraph.is())
            ++n;
        const sal_Int32 count = sal_Int32(n);
        css::uno::Sequence<Reference<css::text::XText>> texts(count);
        css::uno::Sequence<Reference<XInterface>> paragraphs(count);
        css::uno::Sequence<sal_Int32> blocks(count), from(count), steps(count);
        css::uno::Sequence<rtl::OUString> olds(count), news(count);
        for (size_t i = 0; i < n; ++i) {
            const int index = BlockAt(letters[i].Pos);
            Block& b = fBlocks[size_t(index)];
            const qsizetype offset = letters[i].Pos - b.Start;
            const int s1 = StepsTo(b, offset);
            const int s2 = StepsTo(b, offset + 1);
            // The text that holds the paragraph: its cell or note, else the body.
            texts.getArray()[i] = b.OwnText.is() ? b.OwnText : fBody;
            paragraphs.getArray()[i] = b.Paragraph;
            blocks.getArray()[i] = index;
            from.getArray()[i] = s1;
            steps.getArray()[i] = s2 - s1;
            olds.getArray()[i] = ToOU(QString(letters[i].Old));
            news.getArray()[i] = ToOU(QString(letters[i].New));
        }
        css::uno::Any answer;
        sal_Int32 written = 0;
        bool ran = false;
        if (n > 0) {
            ++fListener->Own;
            try {
                ListenerOff off(fModel, fListenerRef);
                ran =
                    fScript &&
                    fScript->Run("WriteLetters",
                                 Arguments({css::uno::Any(texts), css::uno::Any(paragraphs),
                                            css::uno::Any(blocks), css::uno::Any(from), css::uno::Any(steps),
                                            css::uno::Any(olds), css::uno::Any(news)}),
                                 answer);
            } catch (...) {
                --fListener->Own;
                throw;
            }
            --fListener->Own;
        }
        fWrite = WriteCursor();
        if (ran && (answer >>= written)) {
            if (written < 0)
                throw TDWordError(QStringLiteral("LibreOffice Writer: буква не записана («%1» вместо «%2»)")
                                      .arg(letters[size_t(-1 - written)].New)
                                      .arg(letters[size_t(-1 - written)].Old));
            done = qMin(size_t(written), n);
        }
        ++fListener->Own;
        try {
            for (size_t i = done; i < letters.size(); ++i)
                ReplaceLetter(letters[i].Pos, letters[i].Old, letters[i].New);
        } catch (...) {
            --fListener->Own;
            throw;
        }
        --fListener->Own;
    } catch (...) {
        // The mirror holds letters that Writer may not: it is read again.
        fWrite = WriteCursor();
        fListener->Changed = true;
        throw;
    }
}
