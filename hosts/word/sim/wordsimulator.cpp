/*
 * Models the simulated Word application: an ordered list of owned documents, the index of the
 * active one (-1 when none is open), and the window state, visibility and view settings. Each
 * automation call is forwarded to the active document through Active(), which throws the
 * no-document error when nothing is open, so every document call fails the same way then.
 * AddDocument appends a document and makes it active, and Close shifts the active index to match.
 * The information codes translate into page, line, column and table queries on the active
 * document's selection.
 */
#include "hosts/word/sim/wordsimulator.h"

#include "hosts/word/worderror.h"

#include <QFileInfo>

namespace {

const char16_t* const kNoDocument = u"Эта команда недоступна, так как нет открытых документов.";
const char16_t* const kBadParameter = u"Неверное значение параметра.";

} // namespace

// The stored layout is given to documents created by AddPlainText and DocumentsOpen; documents
// passed straight to AddDocument keep their own.
TDWordSimulator::TDWordSimulator(const TDWordSimLayout& layout) : fLayout(layout) {}

TDWordSimulator::~TDWordSimulator() = default;

TDWordSimDocument& TDWordSimulator::AddDocument(std::unique_ptr<TDWordSimDocument> document) {
    // The newest document becomes active. The returned reference stays valid while the document is
    // in the list, since each one is held through a unique_ptr.
    fDocuments.push_back(std::move(document));
    fActive = int(fDocuments.size()) - 1;
    return *fDocuments.back();
}

TDWordSimDocument& TDWordSimulator::AddPlainText(const QString& fullName, const QString& text,
                                                 bool paragraphPerLine) {
    return AddDocument(TDWordSimDocument::FromPlainText(fullName, text, paragraphPerLine, fLayout));
}

void TDWordSimulator::Activate(int i) {
    if (i < 0 || i >= Count())
        throw TDWordError(QString::fromUtf16(kBadParameter));
    fActive = i;
}

// For example, if document 2 is active and document 0 is closed, document 1 becomes active.
// Closing the active document 0 leaves index 0, so the next document becomes active. Closing the
// last document leaves -1.
void TDWordSimulator::Close(int i) {
    if (i < 0 || i >= Count())
        throw TDWordError(QString::fromUtf16(kBadParameter));
    fDocuments.erase(fDocuments.begin() + i);
    if (fDocuments.empty())
        fActive = -1;
    else if (fActive >= i)
        fActive = qMax(0, fActive - 1);
}

TDWordSimDocument* TDWordSimulator::ActiveDocument() const {
    // This returns null when no document is open, whereas Active() throws in that case.
    return fActive >= 0 ? fDocuments[size_t(fActive)].get() : nullptr;
}

TDWordSimDocument& TDWordSimulator::Active() const {
    TDWordSimDocument* d = ActiveDocument();
    if (!d)
        throw TDWordError(QString::fromUtf16(kNoDocument));
    return *d;
}

void TDWordSimulator::SetVisible(bool value) {
    fVisible = value;
}

int TDWordSimulator::DocumentsCount() {
    return Count();
}

void TDWordSimulator::DocumentsOpen(const QString& fileName) {
    // A document that is open already only becomes the active one, as in Word.
    const QString full = QFileInfo(fileName).absoluteFilePath();
    for (int i = 0; i < Count(); ++i) {
        // Names are compared as exact strings against the absolute path that Load stores, so paths
        // differing only in letter case count as different documents.
        if (Document(i).FullName() == full) {
            fActive = i;
            return;
        }
    }
    AddDocument(TDWordSimDocument::Load(fileName, fParagraphPerLine, fLayout));
}

QString TDWordSimulator::ActiveDocumentFullName() {
    return Active().FullName();
}

int TDWordSimulator::ActiveDocumentWordsCount() {
    return Active().WordsCount();
}

int TDWordSimulator::ActiveDocumentParagraphsCount() {
    return Active().ParagraphsCount();
}

void TDWordSimulator::BookmarksAdd(const QString& name) {
    Active().AddBookmark(name);
}

void TDWordSimulator::BookmarkSelect(const QString& name) {
    Active().SelectBookmark(name);
}

void TDWordSimulator::BookmarkDelete(const QString& name) {
    Active().DeleteBookmark(name);
}

int TDWordSimulator::WindowState() {
    return fWindowState;
}

void TDWordSimulator::SetWindowState(int state) {
    // A value out of range throws before anything is recorded. Every accepted state is appended to
    // the history, repeats included.
    if (state < wdWindowStateNormal || state > wdWindowStateMinimize)
        throw TDWordError(QString::fromUtf16(kBadParameter));
    fWindowState = state;
    fWindowStates.append(state);
}

void TDWordSimulator::SetViewType(int type) {
    Active().SetViewType(type);
}

void TDWordSimulator::SmallScroll(int down, int up, int right, int left) {
    Active().AddScroll({down, up, right, left});
}

bool TDWordSimulator::FindExecute(const TDWordFindArgs& args) {
    return Active().Execute(args);
}

QString TDWordSimulator::SelectionText() {
    return Active().SelectionText();
}

int TDWordSimulator::SelectionRangeInformation(int code) {
    const TDWordSimDocument& d = Active();
    // These range queries read the selection start, except the active-end page, which reads the
    // selection end. Any other code throws the bad-parameter error.
    switch (code) {
    case wdActiveEndPageNumber:
        return d.PageOf(d.SelectionEnd());
    case wdFirstCharacterColumnNumber:
        return d.ColumnOf(d.SelectionStart());
    case wdFirstCharacterLineNumber:
        return d.LineOf(d.SelectionStart());
    case wdWithInTable:
        return d.InCell(d.SelectionStart()) ? 1 : 0;
    default:
        throw TDWordError(QString::fromUtf16(kBadParameter));
    }
}

int TDWordSimulator::SelectionInformation(int code) {
    const TDWordSimDocument& d = Active();
    switch (code) {
    // Unlike the range form, this reads the actual active end, which is the start of a backward
    // selection. Codes not handled here fall through to the range queries.
    case wdActiveEndPageNumber:
        return d.PageOf(d.Active());
    case wdNumberOfPagesInDocument:
        return d.PagesCount();
    default:
        return SelectionRangeInformation(code);
    }
}

void TDWordSimulator::HomeKey(int unit, bool extend) {
    Active().HomeKey(unit, extend);
}

void TDWordSimulator::Move(int unit, int count) {
    Active().Move(unit, count);
}

void TDWordSimulator::MoveLeft(int unit, int count, bool extend) {
    Active().MoveLeft(unit, count, extend);
}

void TDWordSimulator::MoveRight(int unit, int count, bool extend) {
    Active().MoveRight(unit, count, extend);
}

void TDWordSimulator::SelectCell() {
    Active().SelectCell();
}
