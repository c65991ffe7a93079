#include "ui/elidedlabel.h"

#include <QPainter>
#include <QStyle>

TDElidedLabel::TDElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

void TDElidedLabel::SetFullText(const QString& text) {
    setText(text);
    setToolTip(text);
}

QString TDElidedLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize TDElidedLabel::minimumSizeHint() const {
    // Room for a few letters: the rest of the line is shortened rather than widen the window.
    const QSize full = QLabel::minimumSizeHint();
    return QSize(qMin(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("ааааа…"))),
                 full.height());
}

void TDElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), ShownText(),
                          foregroundRole());
}
