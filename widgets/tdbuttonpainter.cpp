/*
 * Keeps an owned color set and an enabled flag, emitting Changed when the enabled flag changes or
 * the color set signals its own Changed.
 */
#include "widgets/tdbuttonpainter.h"

#include "widgets/tdbuttoncolors.h"

TDButtonPainter::TDButtonPainter(QObject* parent) : QObject(parent), fColors(new TDButtonColors(this)) {
    connect(fColors, &TDButtonColors::Changed, this, &TDButtonPainter::Changed);
}

void TDButtonPainter::SetColors(const TDButtonColors& colors) {
    fColors->Assign(colors);
}

void TDButtonPainter::SetEnabled(bool enabled) {
    // Returning early avoids emitting Changed for a repeated value.
    if (fEnabled == enabled)
        return;
    fEnabled = enabled;
    Q_EMIT Changed();
}
