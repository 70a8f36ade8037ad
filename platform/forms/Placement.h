#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Where a secondary window opens: centred over its owner's frame, no larger than the work area,
// and inside it (the frame's top-left edge first when the window cannot fit at all). Sizes are of
// the window's inside; `frame` is what the window manager adds around it. Returns the frame's
// rectangle.
QRect PlaceOverOwner(const QRect& ownerFrame, const QRect& workArea, QSize wanted,
                     const QMargins& frame);

// Sizes and moves a window not shown yet over its owner, on the owner's screen, taking the
// owner's frame as the measure of the one the window will get. Without an owner, the window is
// centred on the primary screen's work area.
void OpenOverOwner(QWidget* window, const QWidget* owner, QSize wanted);

} // namespace platform
