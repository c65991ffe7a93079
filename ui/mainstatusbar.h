#pragma once

#include "core/types.h"
#include "ui/elidedlabel.h"

#include <QStatusBar>

class QLabel;
class TDContextEntries;

// The main window's status bar: the counts of the list, the pages of a Word document, a line of
// information, and the type and encoding of a file-mode document.
class TDMainStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TDMainStatusBar(QWidget* parent);

    // The occurrences in the list, undecided, in all; empty when there are none. The page labels stay.
    void ShowCounts(const TDContextEntries& entries);
    // Only the undecided count (after a decision).
    void ShowUndecided(const TDContextEntries& entries);
    // Whether the page labels are shown.
    void SetPagesVisible(bool visible);
    // The page of the selection and the number of pages; empty for 0.
    void ShowPages(int current, int total);
    // The line of information.
    void SetInfo(const QString& text);
    // Marks the list as partial (a stopped run: "список неполон") or whole again.
    void SetPartial(bool partial);
    // The FB2 mark and the encoding of a file-mode document (blank when the type has none).
    void ShowDocumentType(TDFileType type, TDFileEncoding encoding);

    QLabel* lbl_WordsInList = nullptr;
    QLabel* lbl_WordsNotChecked = nullptr;
    QLabel* lbl_WordsTotal = nullptr;
    QLabel* lbl_Pages = nullptr;
    QLabel* lbl_PageCurrent = nullptr;
    QLabel* lbl_PagesTotal = nullptr;
    TDElidedLabel* lbl_StatusInfo = nullptr;
    QLabel* lbl_Encoding = nullptr;
    QLabel* img_FB2 = nullptr;
    QLabel* lbl_Partial = nullptr;
};
