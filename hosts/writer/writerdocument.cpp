#include "hosts/writer/writerdocument.h"

#include "hosts/word/sim/wordsimdocument.h"
#include "hosts/word/worderror.h"
#include "hosts/writer/writerdocumentparts.h"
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
using namespace TDWriterMirror;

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

// How many letters are kept back before they are written into the office together.
constexpr size_t kLettersKept = 512;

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
