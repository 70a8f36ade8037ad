#include "platform/screen/DesktopPicture.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Each pixel of the result takes the source pixel under its middle. A compositor that renders a
// screen of ratio 1 at 2 may shift the enlargement by one of its pixels (grim does: source pixel k
// lands on 2k+1 and 2k+2); the middle of each 2 x 2 block is right either way, a corner is not.
QImage resampleAtMiddles(const QImage& source, QSize size) {
    QImage out(size, QImage::Format_RGB32);
    const double sx = double(source.width()) / size.width();
    const double sy = double(source.height()) / size.height();
    for (int y = 0; y < size.height(); ++y) {
        const int from = std::min(source.height() - 1, int(std::floor((y + 0.5) * sy)));
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(from));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = in[std::min(source.width() - 1, int(std::floor((x + 0.5) * sx)))];
    }
    return out;
}

} // namespace

QList<ScreenArea> ScreenAreas() {
    QList<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.append({screen->geometry(), screen->devicePixelRatio(), QSize(), screen->name()});
    return WithMonitorPixels(areas, MonitorModes());
}

QList<ScreenArea> WithMonitorPixels(QList<ScreenArea> screens, const QList<MonitorMode>& monitors) {
    for (ScreenArea& screen : screens) {
        if (screen.devicePixelRatio <= 1.0 || screen.name.isEmpty()) continue;
        const auto monitor =
            std::find_if(monitors.begin(), monitors.end(),
                         [&](const MonitorMode& m) { return m.name == screen.name; });
        if (monitor != monitors.end() && monitor->devicePixels == screen.geometry.size())
            screen.devicePixels = monitor->devicePixels;
    }
    return screens;
}

QSize DesktopDeviceBound(const QList<ScreenArea>& screens) {
    constexpr int kRoundingRoom = 16;
    QRect bounds;
    QRect devices;
    qreal ratio = 1.0;
    for (const ScreenArea& s : screens) {
        bounds |= s.geometry;
        ratio = std::max(ratio, s.devicePixelRatio);
        if (s.devicePixels.isValid()) devices |= QRect(s.geometry.topLeft(), s.devicePixels);
    }
    if (bounds.isEmpty()) return {};
    return QSize(int(std::ceil(std::max<qreal>(bounds.width() * ratio, devices.width()))),
                 int(std::ceil(std::max<qreal>(bounds.height() * ratio, devices.height())))) +
           QSize(kRoundingRoom, kRoundingRoom);
}

QSize DevicePixelsOf(const ScreenArea& screen) {
    return screen.devicePixels.isValid()
               ? screen.devicePixels
               : QSize(int(std::lround(screen.geometry.width() * screen.devicePixelRatio)),
                       int(std::lround(screen.geometry.height() * screen.devicePixelRatio)));
}

QImage ScreenPicture(const QImage& shown, const ScreenArea& screen) {
    const QSize device = DevicePixelsOf(screen);
    if (shown.isNull() || device.isEmpty()) return {};
    QImage picture = shown.size() == device ? shown : resampleAtMiddles(shown, device);
    picture.setDevicePixelRatio(screen.devicePixelRatio);
    return picture;
}

QList<QImage> CutDesktopPicture(const QImage& desktop, const QList<ScreenArea>& screens) {
    if (desktop.isNull() || screens.isEmpty()) return {};
    QRect bounds;
    for (const ScreenArea& s : screens)
        bounds |= s.geometry;
    if (bounds.isEmpty()) return {};
    // The picture's scale, the same on both axes to within the rounding of a whole pixel.
    const double scale = double(desktop.width()) / bounds.width();
    if (std::abs(desktop.height() - bounds.height() * scale) > 1.0) return {};

    QList<QImage> pictures;
    for (const ScreenArea& s : screens) {
        const QRect logical = s.geometry.translated(-bounds.topLeft());
        const QRect source(
            int(std::lround(logical.x() * scale)), int(std::lround(logical.y() * scale)),
            int(std::lround(logical.width() * scale)), int(std::lround(logical.height() * scale)));
        // At most a pixel's rounding may reach past the picture's edge.
        const QRect inside = source.intersected(desktop.rect());
        if (inside.isEmpty()) return {};
        const QImage picture = ScreenPicture(desktop.copy(inside), s);
        if (picture.isNull()) return {};
        pictures.append(picture);
    }
    return pictures;
}

} // namespace platform
