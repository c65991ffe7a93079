#pragma once

#include "hosts/word/sim/wordsimdocument.h"
#include "hosts/word/wordoperations.h"

#include <QList>
#include <memory>
#include <vector>

// A simulated Word: the Word operations over documents held in memory (TDWordSimDocument). It stands in
// for Word in tests and demonstrations and is the reference that other implementations are held to.
// It records what the system did to its window: visibility, window states and small scrolls.
class TDWordSimulator : public TDWordOperations {
public:
    explicit TDWordSimulator(const TDWordSimLayout& layout = {});
    ~TDWordSimulator() override;

    // Adds a document; it becomes the active one. Returns it.
    TDWordSimDocument& AddDocument(std::unique_ptr<TDWordSimDocument> document);
    // Adds a document made from plain text (TDWordSimDocument::FromPlainText) with this Word's layout.
    TDWordSimDocument& AddPlainText(const QString& fullName, const QString& text,
                                    bool paragraphPerLine = false);
    // Makes document i (0-based, in order of opening) the active one.
    void Activate(int i);
    // Closes document i; the one opened before it (or the first) becomes active.
    void Close(int i);
    // The open documents, and the active one (null when none is open).
    int Count() const { return int(fDocuments.size()); }
    TDWordSimDocument& Document(int i) const { return *fDocuments[size_t(i)]; }
    TDWordSimDocument* ActiveDocument() const;
    // Documents.Open reads plain text as FromPlainText does; with paragraphPerLine every line is one
    // paragraph.
    void SetOpenParagraphPerLine(bool value) { fParagraphPerLine = value; }

    // What the window went through.
    bool Visible() const { return fVisible; }
    const QList<int>& WindowStates() const { return fWindowStates; }

    // TDWordOperations.
    void SetVisible(bool value) override;
    int DocumentsCount() override;
    void DocumentsOpen(const QString& fileName) override;
    QString ActiveDocumentFullName() override;
    int ActiveDocumentWordsCount() override;
    int ActiveDocumentParagraphsCount() override;
    void BookmarksAdd(const QString& name) override;
    void BookmarkSelect(const QString& name) override;
    void BookmarkDelete(const QString& name) override;
    int WindowState() override;
    void SetWindowState(int state) override;
    void SetViewType(int type) override;
    void SmallScroll(int down, int up, int right, int left) override;
    bool FindExecute(const TDWordFindArgs& args) override;
    QString SelectionText() override;
    int SelectionRangeInformation(int code) override;
    int SelectionInformation(int code) override;
    void HomeKey(int unit, bool extend) override;
    void Move(int unit, int count) override;
    void MoveLeft(int unit, int count, bool extend) override;
    void MoveRight(int unit, int count, bool extend) override;
    void SelectCell() override;

private:
    TDWordSimDocument& Active() const;

    TDWordSimLayout fLayout;
    std::vector<std::unique_ptr<TDWordSimDocument>> fDocuments;
    int fActive = -1;
    bool fVisible = false;
    bool fParagraphPerLine = false;
    int fWindowState = wdWindowStateNormal;
    QList<int> fWindowStates;
};
