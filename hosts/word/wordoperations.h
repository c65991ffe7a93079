#pragma once

#include "hosts/word/wordfindargs.h"

#include <QString>

// Units of the selection's moves, as Word numbers them.
constexpr int wdCharacter = 1;
constexpr int wdWord = 2;
constexpr int wdSentence = 3;
constexpr int wdStory = 6;

// Codes of Information that the system asks for.
constexpr int wdActiveEndPageNumber = 3;        // page of the selection (of a range: of its end)
constexpr int wdNumberOfPagesInDocument = 4;    // pages of the document
constexpr int wdFirstCharacterColumnNumber = 9; // column of the first character, from 1
constexpr int wdFirstCharacterLineNumber = 10;  // line of the first character on its page, from 1
constexpr int wdWithInTable = 12;               // 1 inside a table cell, else 0

// Word's window states.
constexpr int wdWindowStateNormal = 0;
constexpr int wdWindowStateMaximize = 1;
constexpr int wdWindowStateMinimize = 2;

// The operations of Word that the system relies on, and nothing more: the application with its
// documents, bookmarks and window, and the selection of the active document. Every implementation
// answers them as Word does; a failure is a TDWordError with the host's text.
class TDWordOperations {
public:
    virtual ~TDWordOperations() = default;

    // Application.Visible := value.
    virtual void SetVisible(bool value) = 0;
    // Documents.Count: the number of open documents.
    virtual int DocumentsCount() = 0;
    // Documents.Open(fileName): the file becomes the active document.
    virtual void DocumentsOpen(const QString& fileName) = 0;
    // ActiveDocument.FullName: the full path of the active document.
    virtual QString ActiveDocumentFullName() = 0;
    // ActiveDocument.Words.Count and ActiveDocument.Paragraphs.Count.
    virtual int ActiveDocumentWordsCount() = 0;
    virtual int ActiveDocumentParagraphsCount() = 0;
    // ActiveDocument.Bookmarks.Add(name, Selection.Range): a bookmark over the selection's range (the
    // only range the system passes); a bookmark of that name moves there.
    virtual void BookmarksAdd(const QString& name) = 0;
    // Bookmark.Select: the selection becomes the bookmark's range.
    virtual void BookmarkSelect(const QString& name) = 0;
    // Bookmark.Delete.
    virtual void BookmarkDelete(const QString& name) = 0;
    // Application.WindowState (get, put).
    virtual int WindowState() = 0;
    virtual void SetWindowState(int state) = 0;
    // ActiveWindow.ActivePane.View.Type := type (1 is the normal view).
    virtual void SetViewType(int type) = 0;
    // ActiveWindow.ActivePane.SmallScroll(down, up, right, left).
    virtual void SmallScroll(int down, int up, int right, int left) = 0;

    // Selection.Find.Execute: true when a match was found. A forward search starts behind the selection
    // (so that the same call again finds the next match); without wrap it reports false once no match
    // follows. The selection then covers the match, or after replacing one match the replacement; after
    // replacing every match it stays where it was.
    virtual bool FindExecute(const TDWordFindArgs& args) = 0;
    // Selection.Text.
    virtual QString SelectionText() = 0;
    // Selection.Range.Information(code) for the codes 3, 9, 10 and 12.
    virtual int SelectionRangeInformation(int code) = 0;
    // Selection.Information(code) for the codes 3 and 4.
    virtual int SelectionInformation(int code) = 0;
    // Selection.HomeKey(unit, extend).
    virtual void HomeKey(int unit, bool extend) = 0;
    // Selection.Move(unit, count): collapses the selection, then moves it.
    virtual void Move(int unit, int count) = 0;
    // Selection.MoveLeft and MoveRight(unit, count, extend).
    virtual void MoveLeft(int unit, int count, bool extend) = 0;
    virtual void MoveRight(int unit, int count, bool extend) = 0;
    // Selection.SelectCell: selects the table cell that holds the selection.
    virtual void SelectCell() = 0;
    // Ends a run of replacements: a host that keeps replacements back to write them together writes them
    // now. Word writes each at once and has nothing to do here.
    virtual void EndReplacements() {}
};
