#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the candidate list and their marks: the count text and the red number of open
// decisions of an ambiguous word form, and the rated word in red over an occurrence row. A row too
// narrow for its text loses its after-context first, then the start of its before-context, so that the
// word stays in view. Reports a click on an occurrence's icon; the icon's hint says what its rating
// means.
class TDCandidateDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TDCandidateDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Where the icon of a row is drawn.
    QRect IconRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Where the red word of an occurrence row is drawn (empty when there is none).
    QRect PaintedWordRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The text of a row as drawn in the room the option gives it.
    QString ShownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // The colour a row's text is painted in: the row's own colour where it reads on the list's
    // background, else one that does (a dark palette): the palette's text for black, a lighter shade
    // of the row's colour for grey and green.
    QColor TextColor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // colour, or when it stands out too little from background (contrast below 3:1) the palette's
    // text for black, and for another colour the nearest shade towards text that reads (4.5:1).
    static QColor ReadableOn(const QColor& colour, const QColor& background, const QColor& text);

    // The row text before + word + after cut to width pixels of fm: the after-context first, then
    // the before-context from its start; the word is cut only when it alone is wider. beforeShown gets
    // what is left of the before-context.
    static QString FitRowText(const QFontMetrics& fm, const QString& before, const QString& word,
                              const QString& after, int width, QString* beforeShown = nullptr);

Q_SIGNALS:
    // The mouse was released over the icon of an occurrence row.
    void IconClicked(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // The option as the style draws the row, with the text fitted; beforeShown as FitRowText gives it.
    QStyleOptionViewItem RowOption(const QStyleOptionViewItem& option, const QModelIndex& index,
                                   QString* beforeShown = nullptr) const;
    QRect TextRect(const QStyleOptionViewItem& option) const;
};
