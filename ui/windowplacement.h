#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's windows go on the screen. All rectangles are in the screen's logical pixels.
namespace WindowPlacement {

// A window's geometry (without its frame) fitted to a screen's available area: no larger than the
// area once the frame is added, and moved so that the whole framed window lies inside it.
QRect FitToScreen(const QRect& geometry, const QMargins& frame, const QRect& available);

// The frame rectangle of the rule window of the given frame size beside the main window's frame: below
// it when there is room, else above it, else to its right, else to its left, else over its bottom
// edge; the gap lies between the two windows, and the result is always inside the available area.
QRect BesideWindow(const QRect& mainFrame, const QSize& size, const QRect& available, int gap = 10);

// Where a message box of the given frame size goes over the main window's frame: centred across, a
// quarter of the height difference down, inside the available area.
QPoint OverWindow(const QRect& mainFrame, const QSize& size, const QRect& available);

// The frame margins of a window: the real ones once it is shown and framed, else those of like (another
// window of the program, framed alike) when that one is, else those of a usual title bar. A window just
// shown has no frame yet until the window manager gives it one.
QMargins FrameMargins(const QWidget* window, const QWidget* like = nullptr);

// The available area of the screen a rectangle lies on (the primary screen when it lies on none).
QRect AvailableArea(const QRect& rect);

} // namespace WindowPlacement
