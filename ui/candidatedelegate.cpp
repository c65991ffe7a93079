#include "ui/candidatedelegate.h"

#include "core/contextentry.h"
#include "ui/candidatelistmodel.h"
#include "ui/infoicons.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kMarkBox(0xFC, 0xFC, 0xFC);

int TextMargin(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

bool Selected(const QStyleOptionViewItem& option) {
    return option.state & QStyle::State_Selected;
}

// Red that reads on the row's background: on a dark selection a light red.
QColor MarkColor(const QStyleOptionViewItem& option) {
    if (!Selected(option))
        return kRed;
    const QColor highlight = option.palette.color(QPalette::Highlight);
    return highlight.lightness() < 150 ? QColor(0xFF, 0xC8, 0xC8) : kRed;
}
} // namespace

TDCandidateDelegate::TDCandidateDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QString TDCandidateDelegate::FitRowText(const QFontMetrics& fm, const QString& before, const QString& word,
                                        const QString& after, int width, QString* beforeShown) {
    if (beforeShown)
        *beforeShown = before;
    const QString whole = before + word + after;
    if (fm.horizontalAdvance(whole) <= width)
        return whole;
    // The after-context goes first.
    const int head = fm.horizontalAdvance(before + word);
    if (head <= width)
        return before + word + fm.elidedText(after, Qt::ElideRight, width - head);
    // Then the before-context, from its start.
    const QString ellipsis(QChar(0x2026));
    const int wordWidth = fm.horizontalAdvance(word);
    if (wordWidth + fm.horizontalAdvance(ellipsis) <= width) {
        const QString shown = fm.elidedText(before, Qt::ElideLeft, width - wordWidth);
        if (beforeShown)
            *beforeShown = shown;
        return shown + word;
    }
    // The word alone is wider than the row.
    if (beforeShown)
        beforeShown->clear();
    return fm.elidedText(word, Qt::ElideRight, width);
}

QRect TDCandidateDelegate::TextRect(const QStyleOptionViewItem& opt) const {
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
}

QStyleOptionViewItem TDCandidateDelegate::RowOption(const QStyleOptionViewItem& option,
                                                    const QModelIndex& index, QString* beforeShown) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString before = index.data(TDCandidateListModel::BeforeShortRole).toString();
    if (beforeShown)
        *beforeShown = before;
    if (!TDCandidateListModel::EntryOf(index))
        return opt;
    const QString after = index.data(TDCandidateListModel::AfterShortRole).toString();
    const QString text = opt.text;
    if (text.size() < before.size() + after.size() || !text.startsWith(before) || !text.endsWith(after))
        return opt; // ". . .": no word to keep in view
    const QString word = text.mid(before.size(), text.size() - before.size() - after.size());
    const int width = TextRect(opt).width() - 2 * TextMargin(opt);
    opt.text = FitRowText(QFontMetrics(opt.font), before, word, after, width, beforeShown);
    return opt;
}

QString TDCandidateDelegate::ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return RowOption(option, index).text;
}

QRect TDCandidateDelegate::IconRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, opt.widget);
}

QRect TDCandidateDelegate::PaintedWordRect(const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const QString word = index.data(TDCandidateListModel::PaintedWordRole).toString();
    if (word.isEmpty())
        return QRect();
    QString before;
    const QStyleOptionViewItem opt = RowOption(option, index, &before);
    const QRect text = TextRect(opt);
    const QFontMetrics fm(opt.font);
    const int x = text.left() + TextMargin(opt) + fm.horizontalAdvance(before);
    return QRect(x, text.top(), fm.horizontalAdvance(word), text.height());
}

void TDCandidateDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QStyleOptionViewItem opt = RowOption(option, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QFontMetrics fm(opt.font);
    const bool selected = Selected(opt);
    painter->save();
    if (TDCandidateListModel::EntryOf(index)) {
        // The rated word again, in red, over its place in the row; on the selection without its box.
        const QRect r = PaintedWordRect(option, index);
        const QRect text = TextRect(opt);
        if (!r.isEmpty() && r.left() < text.right()) {
            const QString word = index.data(TDCandidateListModel::PaintedWordRole).toString();
            painter->setClipRect(text);
            // The box hides the row's own letters below the red ones: white on the list, the
            // selection's colour on a selected row.
            painter->fillRect(r.adjusted(0, 2, 0, -2),
                              selected ? opt.palette.brush(QPalette::Highlight) : QBrush(kMarkBox));
            painter->setPen(MarkColor(opt));
            painter->setFont(opt.font);
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, word);
        }
    } else {
        const QString statics = index.data(TDCandidateListModel::StaticTextRole).toString();
        const QVariant open = index.data(TDCandidateListModel::OpenCountRole);
        const QRect text = TextRect(opt);
        int x = text.left() + TextMargin(opt) + fm.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        QFont small = opt.font;
        small.setPointSizeF(qMax(6.0, opt.font.pointSizeF() - 1));
        if (!statics.isEmpty()) {
            painter->setFont(small);
            painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText)
                                     : index.data(Qt::ForegroundRole).value<QBrush>().color());
            painter->drawText(QRect(x, text.top(), 200, text.height()), Qt::AlignLeft | Qt::AlignVCenter,
                              statics);
            x += QFontMetrics(small).horizontalAdvance(statics);
        }
        if (open.isValid()) {
            // The number of visible occurrences still undecided.
            QFont tiny = opt.font;
            tiny.setPointSizeF(qMax(6.0, opt.font.pointSizeF() - 2));
            tiny.setBold(true);
            const QString n = QString::number(open.toInt());
            const QFontMetrics tm(tiny);
            const QRect box(x + 8, text.top() + (text.height() - tm.height()) / 2,
                            tm.horizontalAdvance(n) + 6, tm.height());
            if (!selected)
                painter->fillRect(box, kMarkBox);
            painter->setFont(tiny);
            painter->setPen(MarkColor(opt));
            painter->drawText(box, Qt::AlignCenter, n);
        }
    }
    painter->restore();
}

QSize TDCandidateDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    s.setHeight(qMax(s.height(), 19));
    return s;
}

bool TDCandidateDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    const TDContextEntry* e = TDCandidateListModel::EntryOf(index);
    if (event && event->type() == QEvent::ToolTip && e && IconRect(option, index).contains(event->pos())) {
        const int level = e->ReplaceLevel();
        QString hint = QStringLiteral("оценка: ") + InfoIcons::LevelMeaning(level);
        if (level >= -2 && level <= 2 && level != 0)
            hint += QStringLiteral("\nщелчок по значку принимает её");
        QToolTip::showText(event->globalPos(), hint, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool TDCandidateDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease && TDCandidateListModel::EntryOf(index)) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && IconRect(option, index).contains(me->position().toPoint()))
            Q_EMIT IconClicked(index);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
