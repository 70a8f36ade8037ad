#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace platform {

// Where a secondary window opens: centred over its owner's frame, no larger than the work area,
// and inside it (the frame's top-left edge first when the window cannot fit at all). Sizes are of
// the window's inside; `frame` is what the window manager adds around it. Returns the frame's
// rectangle.
QRect PlaceOverOwner(const QRect& ownerFrame, const QRect& workArea, QSize wanted,
                     const QMargins& frame);

// Where a window that watches its owner opens: beside the owner's frame so that both stay in
// sight, to its right, else to its left, else below it, and where none of these is free, at the
// place inside the work area that covers least of the owner. No larger than the work area, and
// inside it. Sizes and the result as for PlaceOverOwner.
QRect PlaceBesideOwner(const QRect& ownerFrame, const QRect& workArea, QSize wanted,
                       const QMargins& frame);

// Sizes and moves a window not shown yet over its owner, on the owner's screen, taking the
// owner's frame as the measure of the one the window will get. Without an owner, the window is
// centred on the primary screen's work area.
void OpenOverOwner(QWidget* window, const QWidget* owner, QSize wanted);
// The same, beside its owner (PlaceBesideOwner).
void OpenBesideOwner(QWidget* window, const QWidget* owner, QSize wanted);
// The same at a place kept from an earlier run (its frame's top-left), on the screen the place
// lies on (ScreenForPlace) and pulled inside that screen's work area.
void OpenAtPlace(QWidget* window, const QWidget* owner, QPoint frameTopLeft, QSize wanted);

// The screen a window whose frame is `frame` belongs on: of the screens the window can reach,
// the one that holds the frame's centre, else the nearest. A window reaches only the screens of
// its own screen's desktop: another X screen (DISPLAY=:0.1) is a desktop of its own, with
// coordinates that start at 0 again.
QScreen* ScreenForPlace(const QWidget* window, const QRect& frame);

} // namespace platform
