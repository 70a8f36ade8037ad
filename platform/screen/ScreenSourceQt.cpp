#include "platform/screen/ScreenSource.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace platform {

ScreenGrab QtScreenSource::grab() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return {};
    // Let the window system finish what was just asked of it (a menu closing, the toolbar button
    // drawn pressed) so the pictures show the screens as the user last saw them.
    QGuiApplication::sync();
    std::vector<ScreenShot> shots;
    shots.reserve(screens.size());
    for (QScreen* screen : screens) {
        const QPixmap pixmap = screen->grabWindow(0);
        if (pixmap.isNull()) return {};
        QImage image = pixmap.toImage();
        if (image.format() != QImage::Format_RGB32)
            image = std::move(image).convertToFormat(QImage::Format_RGB32);
        image.setDevicePixelRatio(pixmap.devicePixelRatio());
        shots.push_back({std::move(image), screen->geometry()});
    }
    ScreenGrab grab;
    grab.shots = std::move(shots);
    return grab;
}

} // namespace platform
