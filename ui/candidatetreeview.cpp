/*
 * Sets up the candidate tree: no header, uniform rows, extended selection, no editing and a custom
 * context menu. After the base class draws a row, drawRow writes a small rule number into the
 * empty branch slot of an occurrence row. A "+" goes in front of that number when several rules
 * matched. Rows with no rule, or with an unambiguous level, get nothing extra.
 */
#include "ui/candidatetreeview.h"

#include "core/contextentry.h"
#include "ui/candidatelistmodel.h"

#include <QPainter>

TDCandidateTreeView::TDCandidateTreeView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    // 30 pixels leave room in the branch slot for the rule number.
    setIndentation(30);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TDCandidateTreeView::drawRow(QPainter* painter, const QStyleOptionViewItem& options,
                                  const QModelIndex& index) const {
    QTreeView::drawRow(painter, options, index);
    const TDContextEntry* e = TDCandidateListModel::EntryOf(index);
    if (!e || e->RuleN() == kRuleNone || e->ReplaceLevel() == kLevelUnambiguous)
        return;
    painter->save();
    QFont f = font();
    f.setPointSizeF(qMax(6.0, f.pointSizeF() - 2));
    painter->setFont(f);
    // Grey on the list, the selection's text colour on a selected row.
    const bool selected = selectionModel() && selectionModel()->isSelected(index) &&
                          style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &options, this);
    painter->setPen(selected ? options.palette.color(QPalette::HighlightedText) : QColor(0x80, 0x80, 0x80));
    const QRect row = options.rect;
    // An occurrence row's own branch slot holds no expand mark: the rule number goes there.
    const int slot = row.left() + indentation();
    painter->drawText(QRect(slot + 10, row.top(), indentation() - 10, row.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, QString::number(e->RuleN()));
    if (e->RuleNs().size() > 1)
        painter->drawText(QRect(slot + 2, row.top(), 8, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("+"));
    painter->restore();
}
