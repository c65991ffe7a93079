/*
 * Keeps a set of button colours and reports changes through Changed. Store saves a colour as
 * opaque RGB and signals only when the stored value differs. Assign copies every colour from
 * another set while signals are blocked, then emits Changed once.
 */
#include "widgets/tdbuttoncolors.h"

#include <QSignalBlocker>

TDButtonColors::TDButtonColors(QObject* parent) : QObject(parent) {}

void TDButtonColors::Assign(const TDButtonColors& other) {
    // Assigning a set to itself returns without emitting Changed.
    if (&other == this)
        return;
    {
        // Blocks each setter's own Changed until the whole copy is done.
        QSignalBlocker blocker(this);
        SetCnBkLeftTop(other.cnBkLeftTop());
        SetCnBkRightTop(other.cnBkRightTop());
        SetCnBkRightBottom(other.cnBkRightBottom());
        SetCnBkLeftBottom(other.cnBkLeftBottom());
        SetFrameNormal(other.FrameNormal());
        SetFrameHighlight(other.FrameHighlight());
        SetFramePushed(other.FramePushed());
        SetGradientHighlightStart(other.GradientHighlightStart());
        SetGradientHighlightFinish(other.GradientHighlightFinish());
        SetGradientNormalStart(other.GradientNormalStart());
        SetGradientNormalFinish(other.GradientNormalFinish());
        SetGradientPushedStart(other.GradientPushedStart());
        SetGradientPushedFinish(other.GradientPushedFinish());
        SetNormal(other.Normal());
        SetHighlight(other.Highlight());
        SetPushed(other.Pushed());
        SetTextNormal(other.TextNormal());
        SetTextHighlight(other.TextHighlight());
        SetTextPushed(other.TextPushed());
    }
    // Emitted even when no colour actually differed.
    Q_EMIT Changed();
}

void TDButtonColors::Store(QColor& field, const QColor& color) {
    // Converting before the comparison means a colour that differs only in alpha, such as alpha
    // 128, matches the stored opaque value and emits nothing.
    QColor opaque = color.toRgb();
    opaque.setAlpha(255);
    if (field == opaque)
        return;
    field = opaque;
    Q_EMIT Changed();
}
