/*
 * Takes one picture of the desktop from the portal, cuts it up by screen and returns the primary
 * screen's part, or a null image after logging why.
 */
#include "platform/DesktopPicture.h"
#include "platform/PortalScreenshot.h"
#include "platform/ScreenSource.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

QImage PortalScreenSource::grab() {
    const PortalScreenshotResult shot = PortalScreenshot().take();
    if (shot.outcome != PortalScreenshotResult::Outcome::Taken) {
        qInfo("hueloom: no picture of the screen from the desktop portal: %s", qPrintable(shot.reason));
        return QImage();
    }
    const QList<QImage> pictures = CutDesktopPicture(shot.image, ScreenAreas());
    if (pictures.isEmpty()) {
        qInfo("hueloom: the portal's %dx%d picture does not show the screens", shot.image.width(),
              shot.image.height());
        return QImage();
    }
    // The index fits only while ScreenAreas() follows the order of screens(). Without a primary
    // screen the first picture serves.
    const int primary = int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
    return pictures.value(primary < 0 ? 0 : primary);
}

} // namespace platform
