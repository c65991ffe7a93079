/*
 * Paints the candidate tree's rows through the style, then draws marks on top of them. RowOption
 * first sets a readable text colour and fits an occurrence row's text around its word. paint,
 * ShownText and PaintedWordRect all build on RowOption, so they agree on the fitted text and the
 * spot where the red word lands. On an occurrence row the rated word is painted in red on a light
 * box at that spot. On a word form row the count text and a boxed red number of undecided
 * occurrences follow the text. IconRect finds the decoration, which helpEvent uses for the rating
 * hint and editorEvent for IconClicked.
 */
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

#include <cmath>

namespace {
// Pure red for the rated word and the open-count number; both are drawn on kMarkBox, a near-white
// fill, so the red has the same light ground on every row.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kMarkBox(0xFC, 0xFC, 0xFC);

// The horizontal gap before an item's text: the focus-frame margin plus one pixel. Offsetting
// drawn marks by it lines them up with the text the style draws.
int TextMargin(const QStyleOptionViewItem& option) {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
}

bool Selected(const QStyleOptionViewItem& option) {
    return option.state & QStyle::State_Selected;
}

// The relative luminance of a colour and the contrast ratio of two, as accessibility guides measure them.
double Luminance(const QColor& c) {
    // Each channel in 0..1 is linearised: below the 0.03928 knee by division, above it by the 2.4
    // power curve; e.g. 0.5 gives about 0.214.
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A colour the description gives is kept down to kKept; one that is changed goes up to kReadable.
constexpr double kKept = 3.0;
constexpr double kReadable = 4.5;
} // namespace

TDCandidateDelegate::TDCandidateDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QColor TDCandidateDelegate::ReadableOn(const QColor& colour, const QColor& background, const QColor& text) {
    // A colour that reaches 3:1 is kept unchanged, even below 4.5:1, so a row keeps its own colour
    // wherever it is merely adequate.
    if (Contrast(colour, background) >= kKept)
        return colour;
    // The text colour of the light palette is the palette's own text elsewhere.
    if (colour == QColor(Qt::black))
        return text;
    // Towards the palette's text colour, step by step, until it reads.
    for (int step = 1; step <= 10; ++step) {
        // t runs 0.1, 0.2 … 1.0, so the tenth step is text itself; e.g. grey 0x80 on a dark Base
        // is lightened in tenths, and the first shade reaching 4.5:1 is returned.
        const double t = step / 10.0;
        const QColor mixed = QColor::fromRgbF(float(colour.redF() + (text.redF() - colour.redF()) * t),
                                              float(colour.greenF() + (text.greenF() - colour.greenF()) * t),
                                              float(colour.blueF() + (text.blueF() - colour.blueF()) * t));
        if (Contrast(mixed, background) >= kReadable)
            return mixed;
    }
    // Reached only when even text misses 4.5:1 on background; text is returned anyway.
    return text;
}

// Selected rows take HighlightedText untouched, as they sit on the highlight and not on Base.
// Other rows test the foreground that initStyleOption puts into Text. They test it against Base,
// falling back to the view's own Text.
QColor TDCandidateDelegate::TextColor(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (Selected(opt))
        return opt.palette.color(QPalette::HighlightedText);
    return ReadableOn(opt.palette.color(QPalette::Text), option.palette.color(QPalette::Base),
                      option.palette.color(QPalette::Text));
}

QString TDCandidateDelegate::FitRowText(const QFontMetrics& fm, const QString& before, const QString& word,
                                        const QString& after, int width, QString* beforeShown) {
    // beforeShown starts as the whole before-context and changes only when that is cut.
    if (beforeShown)
        *beforeShown = before;
    const QString whole = before + word + after;
    if (fm.horizontalAdvance(whole) <= width)
        return whole;
    // The after-context goes first.
    const int head = fm.horizontalAdvance(before + word);
    // E.g. width 100 and before + word 70 pixels wide: after is elided on the right into the
    // remaining 30.
    if (head <= width)
        return before + word + fm.elidedText(after, Qt::ElideRight, width - head);
    // Then the before-context, from its start.
    const QString ellipsis(QChar(0x2026));
    const int wordWidth = fm.horizontalAdvance(word);
    // The word plus at least an ellipsis must fit. before is elided on the left into width minus
    // the word's width, so the end of before that touches the word stays.
    if (wordWidth + fm.horizontalAdvance(ellipsis) <= width) {
        const QString shown = fm.elidedText(before, Qt::ElideLeft, width - wordWidth);
        if (beforeShown)
            *beforeShown = shown;
        return shown + word;
    }
    // The word alone is wider than the row.
    if (beforeShown)
        beforeShown->clear();
    // beforeShown is empty here, so PaintedWordRect places the red word at the text's left edge.
    return fm.elidedText(word, Qt::ElideRight, width);
}

// The style's text rectangle, already clear of the check box and icon; the usable width is this
// less TextMargin on each side.
QRect TDCandidateDelegate::TextRect(const QStyleOptionViewItem& opt) const {
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget);
}

QStyleOptionViewItem TDCandidateDelegate::RowOption(const QStyleOptionViewItem& option,
                                                    const QModelIndex& index, QString* beforeShown) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // The row's colour, readable on the list's background whatever the palette.
    opt.palette.setColor(QPalette::Text, TextColor(option, index));
    // On word form rows this is the empty string the model gives them.
    const QString before = index.data(TDCandidateListModel::BeforeShortRole).toString();
    if (beforeShown)
        *beforeShown = before;
    // Word form rows keep their text as it is; only occurrence rows are cut around the word.
    if (!TDCandidateListModel::EntryOf(index))
        return opt;
    const QString after = index.data(TDCandidateListModel::AfterShortRole).toString();
    const QString text = opt.text;
    // Fitting needs the display text to be exactly before + word + after; the placeholder or a
    // mismatch leaves the text as the model gave it.
    if (text.size() < before.size() + after.size() || !text.startsWith(before) || !text.endsWith(after))
        return opt; // ". . .": no word to keep in view
    // E.g. text "abXcd" with before "ab" and after "cd" gives mid(2, 1) = "X".
    const QString word = text.mid(before.size(), text.size() - before.size() - after.size());
    const int width = TextRect(opt).width() - 2 * TextMargin(opt);
    opt.text = FitRowText(QFontMetrics(opt.font), before, word, after, width, beforeShown);
    return opt;
}

QString TDCandidateDelegate::ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return RowOption(option, index).text;
}

// Built from the option filled for this index, the same way the style places the icon, so hit
// tests match what is drawn.
QRect TDCandidateDelegate::IconRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, opt.widget);
}

QRect TDCandidateDelegate::PaintedWordRect(const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    const QString word = index.data(TDCandidateListModel::PaintedWordRole).toString();
    // An empty rectangle tells paint there is nothing to draw.
    if (word.isEmpty())
        return QRect();
    QString before;
    // The fitted before-context, not the full one, sets x. After a left elision the red word
    // therefore still covers the word the style drew.
    const QStyleOptionViewItem opt = RowOption(option, index, &before);
    const QRect text = TextRect(opt);
    const QFontMetrics fm(opt.font);
    // E.g. text left 40, margin 3 and a shown before-context 57 pixels wide put the word at x =
    // 100.
    const int x = text.left() + TextMargin(opt) + fm.horizontalAdvance(before);
    // The width is that of the whole painted word, even when the row shows it elided; paint clips
    // it to the text rectangle.
    return QRect(x, text.top(), fm.horizontalAdvance(word), text.height());
}

void TDCandidateDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // The style draws background, check box, icon and fitted text first; the marks below go over
    // them.
    const QStyleOptionViewItem opt = RowOption(option, index);
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QFontMetrics fm(opt.font);
    // save and restore keep the clip, pen and font set below from reaching the rows drawn after
    // this one.
    painter->save();
    if (TDCandidateListModel::EntryOf(index)) {
        // The rated word again, in red, over its place in the row; on the selection without its box.
        const QRect r = PaintedWordRect(option, index);
        const QRect text = TextRect(opt);
        // A word starting at or past the text's right edge is not drawn at all.
        if (!r.isEmpty() && r.left() < text.right()) {
            const QString word = index.data(TDCandidateListModel::PaintedWordRole).toString();
            painter->setClipRect(text);
            // The box hides the row's own letters below the red ones; it stays on a selected row, so that
            // the red reads on any selection colour.
            painter->fillRect(r.adjusted(0, 2, 0, -2), kMarkBox);
            painter->setPen(kRed);
            painter->setFont(opt.font);
            painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, word);
        }
    } else {
        const QString statics = index.data(TDCandidateListModel::StaticTextRole).toString();
        const QVariant open = index.data(TDCandidateListModel::OpenCountRole);
        const QRect text = TextRect(opt);
        // The marks start where the display text ends, measured in the row's font.
        int x = text.left() + TextMargin(opt) + fm.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        QFont small = opt.font;
        // One point smaller than the row font, never below 6; e.g. 9 pt gives 8, 6.5 pt gives 6.
        small.setPointSizeF(qMax(6.0, opt.font.pointSizeF() - 1));
        if (!statics.isEmpty()) {
            painter->setFont(small);
            painter->setPen(TextColor(option, index));
            // The count goes in the row's colour into a 200-pixel box, and x moves past it so the
            // open-count box follows.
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
            // The box starts 8 pixels after the text, is centred vertically in the text rectangle
            // and is 6 pixels wider than the number, 3 on each side once centred.
            const QRect box(x + 8, text.top() + (text.height() - tm.height()) / 2,
                            tm.horizontalAdvance(n) + 6, tm.height());
            painter->fillRect(box, kMarkBox);
            painter->setFont(tiny);
            painter->setPen(kRed);
            painter->drawText(box, Qt::AlignCenter, n);
        }
    }
    painter->restore();
}

QSize TDCandidateDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // Rows are at least 19 pixels high whatever the style suggests.
    s.setHeight(qMax(s.height(), 19));
    return s;
}

bool TDCandidateDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    const TDContextEntry* e = TDCandidateListModel::EntryOf(index);
    // Only a tooltip over an occurrence's icon gets the rating hint; every other case falls to the
    // base class, which shows ToolTipRole.
    if (event && event->type() == QEvent::ToolTip && e && IconRect(option, index).contains(event->pos())) {
        const int level = e->ReplaceLevel();
        QString hint = QStringLiteral("оценка: ") + InfoIcons::LevelMeaning(level);
        // The second hint line is added only for levels -2, -1, 1 and 2.
        if (level >= -2 && level <= 2 && level != 0)
            hint += QStringLiteral("\nщелчок по значку принимает её");
        QToolTip::showText(event->globalPos(), hint, view);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool TDCandidateDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                      const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The release is still passed on below, so the base class handles the check box as usual.
    if (event->type() == QEvent::MouseButtonRelease && TDCandidateListModel::EntryOf(index)) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && IconRect(option, index).contains(me->position().toPoint()))
            Q_EMIT IconClicked(index);
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
