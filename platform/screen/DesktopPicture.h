#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// A picture of the whole desktop (what the portal hands back) cut into one picture per screen.
namespace platform {

struct ScreenArea {
    QRect geometry; // in the desktop's logical coordinates
    qreal devicePixelRatio = 1.0;
};

// The program's screens, in the order QGuiApplication lists them.
QList<ScreenArea> ScreenAreas();

// One picture per screen, in the order given, each of the screen's size in its own device pixels
// with its ratio set. The desktop picture may be at any one scale (a compositor renders several
// screens at the largest ratio among them); a screen at another ratio takes the pixel under the
// middle of each of its device pixels, never a blend, so every colour in it was on the screen. Empty when the picture does not
// show this desktop: a single window, a region, another layout.
QList<QImage> CutDesktopPicture(const QImage& desktop, const QList<ScreenArea>& screens);

} // namespace platform
