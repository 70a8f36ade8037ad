#include "platform/screen/DesktopPicture.h"
#include "platform/screen/PortalScreenshot.h"
#include "platform/screen/ScreenSource.h"


namespace platform {

std::vector<ScreenShot> PortalScreenSource::grab() {
    const PortalScreenshotResult shot = PortalScreenshot().take();
    if (shot.outcome != PortalScreenshotResult::Outcome::Taken) {
        qInfo("hueloom: no picture of the screen from the desktop portal: %s", qPrintable(shot.reason));
        return {};
    }
    const QList<ScreenArea> areas = ScreenAreas();
    const QList<QImage> pictures = CutDesktopPicture(shot.image, areas);
    if (pictures.isEmpty()) {
        qInfo("hueloom: the portal's %dx%d picture does not show the screens", shot.image.width(),
              shot.image.height());
        return {};
    }
    std::vector<ScreenShot> shots;
    for (qsizetype i = 0; i < pictures.size() && i < areas.size(); ++i)
        shots.push_back({pictures[i], areas[i].geometry});
    return shots;
}

} // namespace platform
