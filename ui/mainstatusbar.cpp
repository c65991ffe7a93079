/*
 * Builds the main window's status bar once and then only changes the text or visibility of its
 * labels, so the update methods can be called in any order after construction. The list counts
 * come from a TDContextEntries: a full refresh rewrites all three, and an update after a decision
 * rewrites only the undecided one. The page labels, the eliding information line and the marks at
 * the right edge are each set on their own.
 */
#include "ui/mainstatusbar.h"

#include "core/contextentries.h"
#include "ui/elidedlabel.h"

#include <QLabel>

TDMainStatusBar::TDMainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("pnl_Status"));
    setSizeGripEnabled(true);
    // Each counter label gets its object name, its tooltip and a minimum width of 36 pixels, so an
    // empty or one-digit count keeps its place and does not shift the labels after it.
    auto label = [this](const QString& name, const QString& hint) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setToolTip(hint);
        l->setMinimumWidth(36);
        return l;
    };
    auto* words = new QLabel(QStringLiteral("слова:"), this);
    words->setToolTip(QStringLiteral("вхождения в списке (после фильтра), из них ещё не решённые, "
                                     "[всего найдено]"));
    // addWidget places widgets left to right in call order: this caption, the three counts, then
    // the page caption and its two labels, then the information line.
    addWidget(words);
    lbl_WordsInList =
        label(QStringLiteral("lbl_WordsInList"), QStringLiteral("количество словоформ в списке"));
    lbl_WordsNotChecked =
        label(QStringLiteral("lbl_WordsNotChecked"), QStringLiteral("количество непроверенных словоформ"));
    lbl_WordsTotal = label(QStringLiteral("lbl_WordsTotal"), QStringLiteral("общее количество словоформ"));
    addWidget(lbl_WordsInList);
    addWidget(lbl_WordsNotChecked);
    addWidget(lbl_WordsTotal);
    lbl_Pages = new QLabel(QStringLiteral("страницы:"), this);
    lbl_PageCurrent = label(QStringLiteral("lbl_PageCurrent"), QStringLiteral("текущая страница"));
    lbl_PagesTotal = label(QStringLiteral("lbl_PagesTotal"), QStringLiteral("количество страниц"));
    addWidget(lbl_Pages);
    addWidget(lbl_PageCurrent);
    addWidget(lbl_PagesTotal);
    // A long line (a path, a stopped replacement) is shortened in the middle, whole in its tooltip.
    auto* info = new TDElidedLabel(this);
    info->setObjectName(QStringLiteral("lbl_StatusInfo"));
    lbl_StatusInfo = info;
    // Stretch factor 1 gives the information line all the width the other labels leave, which is
    // the width it elides to.
    addWidget(lbl_StatusInfo, 1);
    img_FB2 = new QLabel(QStringLiteral("FB2"), this);
    img_FB2->setObjectName(QStringLiteral("img_FB2"));
    img_FB2->setStyleSheet(QStringLiteral("QLabel { color: white; background: #5A82B4; border-radius: 3px;"
                                          " padding: 0 4px; font-weight: bold; }"));
    // Hidden until ShowDocumentType is told the document is FB2.
    img_FB2->hide();
    lbl_Encoding = label(QStringLiteral("lbl_Encoding"), QStringLiteral("кодировка документа"));
    lbl_Partial = label(QStringLiteral("lbl_Partial"),
                        QStringLiteral("анализ был остановлен: в списке не все вхождения документа; "
                                       "полный список даст новый анализ"));
    lbl_Partial->setText(QStringLiteral("список неполон"));
    lbl_Partial->hide();
    // Permanent widgets sit at the right edge and are not covered by temporary status messages;
    // left to right: the partial mark, the FB2 mark, the encoding.
    addPermanentWidget(lbl_Partial);
    addPermanentWidget(img_FB2);
    addPermanentWidget(lbl_Encoding);
}

// Clears all three counts first, so an empty list shows blanks and not the numbers of the list
// before. With entries the labels read VisibleCount(true), CheckedCount(cbGrayed, 1) and the total
// in brackets: 12, 3 and 40 show as "12 3 [40]".
void TDMainStatusBar::ShowCounts(const TDContextEntries& entries) {
    lbl_WordsInList->clear();
    lbl_WordsNotChecked->clear();
    lbl_WordsTotal->clear();
    if (entries.Count() > 0) {
        lbl_WordsInList->setText(QString::number(entries.VisibleCount(true)));
        lbl_WordsNotChecked->setText(QString::number(entries.CheckedCount(cbGrayed, 1)));
        lbl_WordsTotal->setText(QStringLiteral("[%1]").arg(entries.Count()));
    }
}

// Unlike ShowCounts, this writes the number even when the list is empty, and it leaves the other
// two counts as they were.
void TDMainStatusBar::ShowUndecided(const TDContextEntries& entries) {
    lbl_WordsNotChecked->setText(QString::number(entries.CheckedCount(cbGrayed, 1)));
}

void TDMainStatusBar::SetPagesVisible(bool visible) {
    for (QLabel* l : {lbl_Pages, lbl_PageCurrent, lbl_PagesTotal})
        l->setVisible(visible);
}

void TDMainStatusBar::SetInfo(const QString& text) {
    lbl_StatusInfo->SetFullText(text);
}

// FB2, XML, TXT and HTML are the only types whose encoding is named; any other type, or an
// encoding other than UTF-8 or windows-1251, clears the label.
void TDMainStatusBar::ShowDocumentType(TDFileType type, TDFileEncoding encoding) {
    img_FB2->setVisible(type == ftFB2);
    // Every document shows its own encoding, or none: never the one of the document before.
    const bool textual = type == ftFB2 || type == ftXML || type == ftTXT || type == ftHtml;
    if (textual && encoding == feUTF8)
        lbl_Encoding->setText(QStringLiteral("UTF-8"));
    else if (textual && encoding == feWin1251)
        lbl_Encoding->setText(QStringLiteral("windows-1251"));
    else
        lbl_Encoding->clear();
}

// Zero or a negative number leaves the label empty: ShowPages(0, 12) shows a blank page and 12.
void TDMainStatusBar::ShowPages(int current, int total) {
    lbl_PageCurrent->setText(current > 0 ? QString::number(current) : QString());
    lbl_PagesTotal->setText(total > 0 ? QString::number(total) : QString());
}

void TDMainStatusBar::SetPartial(bool partial) {
    lbl_Partial->setVisible(partial);
}
