#include "ui/controlpanel.h"

#include "ui/filterbox.h"
#include "ui/runinfobox.h"
#include "ui/searchbox.h"
#include "ui/sortbox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TDControlPanel::TDControlPanel(QAction* findAll, QAction* stop, QAction* replace, QAction* filterClear,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("pnl_Controls"));
    // The groups scroll when the window is lower than they are: the panel never makes the window taller
    // (a run's information box above the filter and sort boxes is taller than a small screen). The
    // replace button stays below them, in view however far they scroll.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    fScroll = new QScrollArea(this);
    fScroll->setObjectName(QStringLiteral("scr_Controls"));
    fScroll->setFrameShape(QFrame::NoFrame);
    fScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fScroll->setWidgetResizable(true);
    fScroll->setFocusPolicy(Qt::NoFocus); // Tab goes through the controls, not the area
    outer->addWidget(fScroll);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("pnl_ControlGroups"));
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(10, 10, 8, 10);

    fSearch = new TDSearchBox(findAll, content);
    v->addWidget(fSearch);
    fInfo = new TDRunInfoBox(stop, content);
    fInfo->hide();
    v->addWidget(fInfo);
    fFilter = new TDFilterBox(filterClear, content);
    connect(fFilter, &TDFilterBox::FilterBitFlipped, this, &TDControlPanel::FilterBitFlipped);
    connect(fFilter, &TDFilterBox::FilterApplyRequested, this, &TDControlPanel::FilterApplyRequested);
    fFilter->hide();
    v->addWidget(fFilter);
    fSort = new TDSortBox(content);
    connect(fSort, &TDSortBox::GroupingClicked, this, &TDControlPanel::GroupingClicked);
    connect(fSort, &TDSortBox::SortWordsChosen, this, &TDControlPanel::SortWordsChosen);
    connect(fSort, &TDSortBox::SortEntriesChosen, this, &TDControlPanel::SortEntriesChosen);
    fSort->hide();
    v->addWidget(fSort);

    v->addStretch(1);
    const QMargins m = v->contentsMargins();
    btn_Replace = new QPushButton(QStringLiteral("заменить"), this);
    btn_Replace->setObjectName(QStringLiteral("btn_Replace"));
    btn_Replace->setFixedSize(99, 26);
    connect(btn_Replace, &QPushButton::clicked, replace, &QAction::trigger);
    btn_Replace->hide();
    fReplaceRow = new QHBoxLayout;
    fReplaceRow->setContentsMargins(m.left(), v->spacing(), m.right(), m.bottom());
    fReplaceRow->addStretch(1);
    fReplaceRow->addWidget(btn_Replace);
    outer->addLayout(fReplaceRow);
    // 191 pixels hold every caption in the narrow fonts the panel was drawn for; wider fonts widen it
    // rather than cut the filter captions.
    // (The groups shown only after a run count too.)
    int needed = 191;
    for (QWidget* group :
         {static_cast<QWidget*>(fSearch), static_cast<QWidget*>(fFilter), static_cast<QWidget*>(fSort)})
        needed = qMax(needed, group->sizeHint().width() + m.left() + m.right());
    content->setFixedWidth(needed);
    fScroll->setWidget(content);
    SetTabOrder();
    // The scroll bar takes its room beside the groups only while it shows.
    setFixedWidth(needed);
    connect(fScroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this, needed](int, int max) {
        setFixedWidth(needed + (max > 0 ? fScroll->verticalScrollBar()->sizeHint().width() : 0));
    });
    // A control that takes the focus (Tab, a shortcut) is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this, content](QWidget*, QWidget* now) {
        if (now && content->isAncestorOf(now))
            fScroll->ensureWidgetVisible(now);
    });
    // Shown only for the sources that have them; they count for the width all the same.
    fSearch->HideSourceOnlyOptions();
}

int TDControlPanel::ListGroupsHeight() const {
    const QLayout* v = fScroll->widget()->layout();
    const QMargins m = v->contentsMargins();
    const QMargins row = fReplaceRow->contentsMargins();
    // A group of a fixed height is laid out at that height, whatever its size hint.
    const auto height = [](const QWidget* group) {
        return qBound(group->minimumHeight(), group->sizeHint().height(), group->maximumHeight());
    };
    return m.top() + height(fFilter) + v->spacing() + height(fSort) + m.bottom() + row.top() +
           btn_Replace->height() + row.bottom();
}

bool TDControlPanel::SearchWordsWithYo() const {
    return fSearch->SearchWordsWithYo();
}

void TDControlPanel::SetSearchWordsWithYo(bool value) {
    fSearch->SetSearchWordsWithYo(value);
}

int TDControlPanel::SearchOneTwo() const {
    return fSearch->SearchOneTwo();
}

bool TDControlPanel::AllRules() const {
    return fSearch->AllRules();
}

bool TDControlPanel::SearchAllText() const {
    return fSearch->SearchAllText();
}

void TDControlPanel::SetSearchAllText(bool value) {
    fSearch->SetSearchAllText(value);
}

bool TDControlPanel::ActiveStoryOnly() const {
    return fSearch->ActiveStoryOnly();
}

int TDControlPanel::ChosenStory() const {
    return fSearch->ChosenStory();
}

void TDControlPanel::SetStoryChoices(const QStringList& stories) {
    fSearch->SetStoryChoices(stories);
}

void TDControlPanel::SetAllStoriesCaption(const QString& caption) {
    fSearch->SetAllStoriesCaption(caption);
}

void TDControlPanel::ShowSourceOptions(bool stories, bool tablesAndNotes, bool statistics, bool pages) {
    fSearch->ShowSourceOptions(stories, tablesAndNotes);
    fInfo->ShowRows(statistics, pages);
}

void TDControlPanel::ShowRunStart(int steps) {
    fSearch->hide();
    btn_Replace->hide();
    fInfo->Start(steps);
}

void TDControlPanel::SetStepCount(int steps) {
    fInfo->SetStepCount(steps);
}

void TDControlPanel::ShowDocumentCounts(qint64 words, qint64 paragraphs) {
    fInfo->ShowDocumentCounts(words, paragraphs);
}

void TDControlPanel::ShowRunProgress(int step, int added, int found, qint64 elapsedMs, int page) {
    fInfo->ShowProgress(step, added, found, elapsedMs, page);
}

void TDControlPanel::ShowRunEnd() {
    fFilter->show();
    fSort->show();
    btn_Replace->show();
    fInfo->hide();
}

void TDControlPanel::ShowRunFailed() {
    fInfo->hide();
    fSearch->show();
}

void TDControlPanel::ShowReplaceStart(int total) {
    fInfo->StartReplace(total);
    fFilter->hide();
    fSort->hide();
}

void TDControlPanel::ShowReplaceProgress(int done, int total, qint64 elapsedMs) {
    fInfo->ShowReplaceProgress(done, total, elapsedMs);
}

void TDControlPanel::ShowReplaceEnd() {
    fInfo->hide();
    fFilter->show();
    fSort->show();
}

void TDControlPanel::ClearRunInfo() {
    fInfo->Clear();
}

void TDControlPanel::ShowListGroups(bool show) {
    fSearch->show();
    fFilter->setVisible(show);
    fSort->setVisible(show);
    btn_Replace->setVisible(show);
}

bool TDControlPanel::CustomFilterOn() const {
    return fFilter->CustomFilterOn();
}

QString TDControlPanel::CustomFilterText() const {
    return fFilter->CustomFilterText();
}

void TDControlPanel::ToggleCustomFilter() {
    fFilter->ToggleCustomFilter();
}

void TDControlPanel::ResetFilterBoxes() {
    fFilter->Reset();
}

void TDControlPanel::FilterBoxClicked(QCheckBox* box) {
    fFilter->BoxClicked(box);
}

bool TDControlPanel::FilterShown() const {
    return fFilter->isVisible();
}

bool TDControlPanel::Grouped() const {
    return fSort->Grouped();
}

void TDControlPanel::SetGrouped(bool grouped) {
    fSort->SetGrouped(grouped);
}

void TDControlPanel::SetTabOrder() {
    // Down the panel as it is drawn: the search options, the stop button, the filter boxes, the free
    // text with its switch, sorting, the replace button.
    QList<QWidget*> order = fSearch->TabChain();
    order << fInfo->TabChain() << fFilter->TabChain() << fSort->TabChain() << btn_Replace;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QWidget* TDControlPanel::LastInTabOrder() const {
    return btn_Replace;
}
