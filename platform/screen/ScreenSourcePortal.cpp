/*
 * Turns the portal's one picture of the whole desktop into a frozen picture per screen. Both grabs
 * block in PortalScreenshot::take() and hand its result to screensOf, which cuts the image by the
 * screen layout or, on failure, returns a grab with no shots that says why.
 */
#include "platform/screen/DesktopPicture.h"
#include "platform/screen/PortalScreenshot.h"
#include "platform/screen/ScreenSource.h"

namespace platform {

namespace {

ScreenGrab screensOf(const PortalScreenshotResult& shot) {
    if (shot.outcome != PortalScreenshotResult::Outcome::Taken) {
        qInfo("hueloom: no picture of the screen from the desktop portal: %s",
              qPrintable(shot.reason));
        ScreenGrab none;
        // A cancelled request, a timeout or an unreadable file leaves this false.
        none.refused = shot.outcome == PortalScreenshotResult::Outcome::Refused;
        none.picture = shot.refusal;
        return none;
    }
    return detail::screensOfDesktopPicture(shot.image, "the portal's");
}

} // namespace

ScreenGrab detail::screensOfDesktopPicture(const QImage& desktop, const char* from) {
    const QList<ScreenArea> areas = ScreenAreas();
    const QList<QImage> pictures = CutDesktopPicture(desktop, areas);
    if (pictures.isEmpty()) {
        qInfo("hueloom: %s %dx%d picture does not show the screens", from, desktop.width(),
              desktop.height());
        return {};
    }
    ScreenGrab grab;
    // Picture i belongs to area i; the double bound keeps the index inside both lists should their
    // lengths differ.
    for (qsizetype i = 0; i < pictures.size() && i < areas.size(); ++i)
        grab.shots.push_back({pictures[i], areas[i].geometry});
    return grab;
}

ScreenGrab PortalScreenSource::grab() {
    return screensOf(PortalScreenshot().take());
}

ScreenGrab PortalScreenSource::grabWithDesktopsDialog() {
    return screensOf(PortalScreenshot().take(PortalScreenshot::DefaultAnswerTimeout,
                                             PortalScreenshot::Dialog::Desktops));
}

} // namespace platform
