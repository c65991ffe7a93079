/*
 * Computes window placements from plain rectangles: fitting a window to a screen, putting the rule
 * window beside the main window or a message box over it, and finding frame margins and a screen's
 * available area. Every position passes through Inside, which shifts a rectangle but never resizes
 * it, so FitToScreen and BesideWindow clamp sizes first.
 */
#include "ui/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace WindowPlacement {

namespace {

// Moves a rectangle so that it lies inside the area (its top-left corner wins when it is larger).
QRect Inside(QRect r, const QRect& area) {
    // Right and bottom are fixed before left and top, so for an oversized rectangle the later
    // moves win. A width of 150 at x 20 in an area 0..99 moves right to 99, then back to a left
    // edge of 0.
    if (r.right() > area.right())
        r.moveRight(area.right());
    if (r.bottom() > area.bottom())
        r.moveBottom(area.bottom());
    if (r.left() < area.left())
        r.moveLeft(area.left());
    if (r.top() < area.top())
        r.moveTop(area.top());
    return r;
}

} // namespace

QRect FitToScreen(const QRect& geometry, const QMargins& frame, const QRect& available) {
    QRect framed = geometry.marginsAdded(frame);
    // Clamping the framed size first lets Inside fit the whole frame; removing the margins
    // afterwards gives back the client geometry.
    framed.setWidth(qMin(framed.width(), available.width()));
    framed.setHeight(qMin(framed.height(), available.height()));
    return Inside(framed, available).marginsRemoved(frame);
}

QRect BesideWindow(const QRect& mainFrame, const QSize& size, const QRect& available, int gap) {
    const QSize s(qMin(size.width(), available.width()), qMin(size.height(), available.height()));
    // QRect's bottom() is inclusive, so +1 starts on the row just below the frame.
    const QRect below(QPoint(mainFrame.left(), mainFrame.bottom() + 1 + gap), s);
    if (below.bottom() <= available.bottom())
        return Inside(below, available);
    const QRect above(QPoint(mainFrame.left(), mainFrame.top() - gap - s.height()), s);
    if (above.top() >= available.top())
        return Inside(above, available);
    // The side placements line up their bottom edges with the main window's bottom edge.
    const QRect right(QPoint(mainFrame.right() + 1 + gap, mainFrame.bottom() - s.height() + 1), s);
    if (right.right() <= available.right())
        return Inside(right, available);
    const QRect left(QPoint(mainFrame.left() - gap - s.width(), mainFrame.bottom() - s.height() + 1), s);
    if (left.left() >= available.left())
        return Inside(left, available);
    // No room outside the main window: over its lower edge, where the list ends.
    return Inside(QRect(QPoint(mainFrame.left(), available.bottom() - s.height() + 1), s), available);
}

QPoint OverWindow(const QRect& mainFrame, const QSize& size, const QRect& available) {
    // The vertical offset is half of half the height difference: a main window 800 high and a box
    // 200 high put the box 150 down. A larger box gives a negative offset, which Inside corrects.
    const QPoint at(mainFrame.left() + (mainFrame.width() - size.width()) / 2,
                    mainFrame.top() + ((mainFrame.height() - size.height()) / 2) / 2);
    return Inside(QRect(at, size), available).topLeft();
}

QMargins FrameMargins(const QWidget* window, const QWidget* like) {
    const auto real = [](const QWidget* w) {
        if (!w || !w->isVisible())
            return QMargins();
        const QRect frame = w->frameGeometry();
        const QRect inner = w->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    };
    // The first of window and like with non-zero margins supplies them; a null or hidden widget
    // counts as unframed.
    for (const QWidget* w : {window, like}) {
        const QMargins m = real(w);
        if (!m.isNull())
            return m;
    }
    // Nothing framed yet: a usual title bar and border.
    return QMargins(4, 30, 4, 4);
}

QRect AvailableArea(const QRect& rect) {
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // When there is no screen at all, an area of 1024×768 is assumed.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace WindowPlacement
