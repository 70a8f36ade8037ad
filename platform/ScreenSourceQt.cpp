#include "platform/ScreenSource.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace platform {

QImage QtScreenSource::grab() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    // Let the window system finish what was just asked of it (a menu closing, the toolbar button
    // drawn pressed) so the picture shows the screen as the user last saw it.
    QGuiApplication::sync();
    const QPixmap pixmap = screen->grabWindow(0);
    if (pixmap.isNull())
        return QImage();
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(pixmap.devicePixelRatio());
    return image;
}

} // namespace platform
