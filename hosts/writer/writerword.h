#pragma once

#include "hosts/word/wordfileoperations.h"
#include "hosts/word/wordnotesoption.h"
#include "hosts/word/wordoperations.h"

#include <memory>

class TDWriterDocument;
class TDWriterOffice;

// How the Word operations on Writer treat the office's documents.
struct TDWriterWordOptions {
    // The document the user activates in the office becomes the active one (Word's ActiveDocument);
    // off, the active document is the last one opened through these operations.
    bool FollowActiveDocument = true;
    // Documents opened through these operations get no window (the command line, tests).
    bool Hidden = false;
    // Documents opened through these operations are closed, unsaved, when the operations go; a document
    // that is open in the office already (the user's) is then not opened but refused.
    bool CloseOpened = false;
    // Bulk work (the walk of the lines, the writing of letters) is done inside the office by the program's
    // Basic module (TDWriterScript); off, it goes call by call.
    bool OfficeScript = true;
};

// The Word operations on LibreOffice Writer over UNO, with the file operations beside them. The active
// document is mirrored as a Word story (TDWriterDocument): finds (Word's wildcards and plain texts, through
// the same translator as the simulated Word, over paragraph marks too), moves by Word's characters, words
// and sentences, bookmarks and table cells answer exactly as the simulated Word does; Writer does what
// only it can: opening and saving documents, the page count, pages, lines and columns from its layout,
// showing the selection with its view cursor (on SmallScroll, when the system shows a place to the user),
// and writing every replacement (only the characters that change, so the formatting stays). Word's window
// states map onto the document's window where the office shows windows; while minimised (an analysis run)
// the document's controllers are locked. A failure of the office, or a connection that broke, is a
// TDWordError naming LibreOffice Writer. Footnotes and endnotes follow the main text of the mirror when
// they are taken in (TDWordNotesOption).
class TDWriterWord : public TDWordOperations, public TDWordFileOperations, public TDWordNotesOption {
public:
    explicit TDWriterWord(std::shared_ptr<TDWriterOffice> office, const TDWriterWordOptions& options = {});
    ~TDWriterWord() override;
    TDWriterWord(const TDWriterWord&) = delete;
    TDWriterWord& operator=(const TDWriterWord&) = delete;

    // The connection it works over.
    TDWriterOffice& Office() const;
    // The active document's mirror; null without a document.
    TDWriterDocument* ActiveDocument();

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
    void EndReplacements() override;

    // TDWordFileOperations.
    void SaveCopyAs(const QString& fileName) override;
    void CloseActiveDocument() override;

    // TDWordNotesOption.
    bool NotesIncluded() const override;
    void SetNotesIncluded(bool include) override;

private:
    struct State;
    std::unique_ptr<State> d;
};
