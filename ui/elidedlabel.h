#pragma once

#include <QLabel>

// A label of one line that never asks for more room than it gets: a text wider than the label is
// shown shortened in the middle ("…"), and the whole text is its tooltip. text() stays the whole text.
class TDElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TDElidedLabel(QWidget* parent = nullptr);

    // Sets the whole text; the tooltip follows it.
    void SetFullText(const QString& text);
    // The text as drawn at the label's present width.
    QString ShownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
