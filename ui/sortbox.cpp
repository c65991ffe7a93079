/*
 * Builds the sorting group box: a grouping check box and two drop-down sort buttons in a grid.
 * Each button's menu emits the chosen sort kind as a signal. FollowPalette colours the buttons'
 * captions at construction and again on each palette change.
 */
#include "ui/sortbox.h"

#include "ui/candidatedelegate.h"
#include "widgets/tdbutton.h"
#include "widgets/tdbuttoncolors.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>

TDSortBox::TDSortBox(QWidget* parent) : QGroupBox(QStringLiteral(" сортировка "), parent) {
    setObjectName(QStringLiteral("grp_Sort"));
    auto* gv = new QGridLayout(this);
    chk_Morfology = new QCheckBox(QStringLiteral("сгруппировать"), this);
    chk_Morfology->setObjectName(QStringLiteral("chk_Morfology"));
    // clicked, unlike toggled, fires only on a user action, so SetGrouped never emits
    // GroupingClicked.
    connect(chk_Morfology, &QCheckBox::clicked, this, &TDSortBox::GroupingClicked);
    // The first level sorts word forms (words = true, so SortWordsChosen is emitted), and its
    // caption shows the last choice: picking «числу слов» sets that caption and emits
    // SortWordsChosen(2).
    btn_SortLevel1 = SortButton(QStringLiteral("как есть"),
                                {{QStringLiteral("слову"), 1}, {QStringLiteral("числу слов"), 2}}, true);
    btn_SortLevel1->setObjectName(QStringLiteral("btn_SortLevel1"));
    btn_SortLevel2 = SortButton(QStringLiteral("reg тексту"),
                                {{QStringLiteral("правилу"), 1}, {QStringLiteral("контексту"), 2}}, false);
    btn_SortLevel2->setObjectName(QStringLiteral("btn_SortLevel2"));
    gv->addWidget(chk_Morfology, 0, 0, 1, 2);
    gv->addWidget(new QLabel(QStringLiteral("по"), this), 1, 0);
    gv->addWidget(btn_SortLevel1, 1, 1);
    gv->addWidget(new QLabel(QStringLiteral("затем по"), this), 2, 0);
    gv->addWidget(btn_SortLevel2, 2, 1);
    FollowPalette();
}

// The base handler runs first; a palette change then re-applies the caption colour from the new
// palette.
void TDSortBox::changeEvent(QEvent* event) {
    QGroupBox::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
}

void TDSortBox::FollowPalette() {
    // The buttons are see-through until the mouse is over them: their caption stands on the box.
    const QColor caption = TDCandidateDelegate::ReadableOn(
        QColor(Qt::black), palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    for (TDButton* b : {btn_SortLevel1, btn_SortLevel2})
        b->Colors()->SetTextNormal(caption);
}

TDButton* TDSortBox::SortButton(const QString& caption, const QList<QPair<QString, int>>& items, bool words) {
    auto* b = new TDButton(this);
    b->setFocusPolicy(Qt::TabFocus);
    b->setText(caption);
    b->setFixedSize(96, 21);
    b->SetAlignment(Qt::AlignLeft);
    // The menu is a child of the button, so it is deleted with it. Each action's tag is stored as
    // its data and is also captured by value for the handler.
    auto* menu = new QMenu(b);
    for (const auto& [text, tag] : items) {
        QAction* a = menu->addAction(text);
        a->setData(tag);
        // The init-captures copy the structured bindings, which a lambda cannot capture directly
        // before C++20.
        connect(a, &QAction::triggered, this, [this, b, text = text, tag = tag, words] {
            b->setText(text);
            if (words)
                Q_EMIT SortWordsChosen(tag);
            else
                Q_EMIT SortEntriesChosen(tag);
        });
    }
    b->SetDropDownMenu(menu);
    return b;
}

bool TDSortBox::Grouped() const {
    return chk_Morfology->isChecked();
}

void TDSortBox::SetGrouped(bool grouped) {
    chk_Morfology->setChecked(grouped);
}

QList<QWidget*> TDSortBox::TabChain() const {
    return {chk_Morfology, btn_SortLevel1, btn_SortLevel2};
}
