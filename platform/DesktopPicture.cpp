/*
 * Cuts one picture of the whole desktop into a picture for each screen. ScreenAreas() supplies the
 * logical geometry and pixel ratio of the screens, and CutDesktopPicture() returns the pictures in
 * the same order. When picture and screens do not fit together the result is an empty list, never
 * a partial one.
 */
#include "platform/DesktopPicture.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

QList<ScreenArea> ScreenAreas() {
    QList<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append({screen->geometry(), screen->devicePixelRatio()});
    return areas;
}

QList<QImage> CutDesktopPicture(const QImage& desktop, const QList<ScreenArea>& screens) {
    if (desktop.isNull() || screens.isEmpty())
        return {};
    // The union of all screens may start at negative coordinates, when a screen lies left of or
    // above the primary one.
    QRect bounds;
    for (const ScreenArea& s : screens)
        bounds |= s.geometry;
    if (bounds.isEmpty())
        return {};
    // The picture's scale, the same on both axes to within the rounding of a whole pixel.
    const double scale = double(desktop.width()) / bounds.width();
    // Bounds of 3840x1080 and a picture of 7680x2160 give scale 2 and match; a picture 2000 high
    // would be off by 160 and is refused.
    if (std::abs(desktop.height() - bounds.height() * scale) > 1.0)
        return {};

    QList<QImage> pictures;
    for (const ScreenArea& s : screens) {
        // Moves the union's corner to 0,0, so a screen at x = -1920 starts at the picture's left
        // edge.
        const QRect logical = s.geometry.translated(-bounds.topLeft());
        const QRect source(int(std::lround(logical.x() * scale)), int(std::lround(logical.y() * scale)),
                           int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale)));
        const QSize device(int(std::lround(logical.width() * s.devicePixelRatio)),
                           int(std::lround(logical.height() * s.devicePixelRatio)));
        // At most a pixel's rounding may reach past the picture's edge.
        const QRect inside = source.intersected(desktop.rect());
        if (inside.isEmpty() || device.isEmpty())
            return {};
        QImage picture = desktop.copy(inside);
        // Screens may differ in ratio: a 1920-wide screen at ratio 1, cut from a picture at scale
        // 2, comes out 3840 wide and is reduced to 1920.
        if (picture.size() != device)
            picture = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        picture.setDevicePixelRatio(s.devicePixelRatio);
        pictures.append(picture);
    }
    return pictures;
}

} // namespace platform
