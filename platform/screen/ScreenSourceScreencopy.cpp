#include "platform/screen/DesktopPicture.h"
#include "platform/screen/ScreenSource.h"
#include "platform/screen/WaylandScreencopy.h"

#include <algorithm>
#include <cmath>

namespace platform {

ScreenGrab detail::screensOfOutputCopies(const ScreencopyResult& copies) {
    ScreenGrab grab;
    for (const ScreenArea& area : ScreenAreas()) {
        const auto copy =
            std::find_if(copies.outputs.begin(), copies.outputs.end(),
                         [&](const OutputCopy& c) { return c.origin == area.geometry.topLeft(); });
        if (copy == copies.outputs.end()) {
            qInfo("hueloom: the compositor copied no output at %d,%d", area.geometry.x(),
                  area.geometry.y());
            return {};
        }
        // A copy of another size than the screen's device pixels comes from an output scaled by a
        // fraction, whose pixels Qt's screen does not name one for one: resampled, its picks came
        // a pixel off where the portal's picture of the same screen was exact, so the portal
        // serves there.
        if (copy->picture.size() != DevicePixelsOf(area)) {
            qInfo("hueloom: the copy of the output at %d,%d is %dx%d, not the screen's device "
                  "pixels",
                  area.geometry.x(), area.geometry.y(), copy->picture.width(),
                  copy->picture.height());
            return {};
        }
        const QImage picture = ScreenPicture(copy->picture, area);
        if (picture.isNull()) return {};
        grab.shots.push_back({picture, area.geometry});
        if (copies.pointerOutput == area.geometry.topLeft()) {
            // The device pixel is counted as the screen's picture counts them.
            const double ratio = double(picture.width()) / area.geometry.width();
            grab.pointer = area.geometry.topLeft() +
                           QPoint(int(std::floor(copies.pointerOnOutput.x() * ratio + 1e-6)),
                                  int(std::floor(copies.pointerOnOutput.y() * ratio + 1e-6)));
        }
    }
    return grab;
}

ScreenGrab ScreencopyScreenSource::grab() {
    const ScreencopyResult copies = WaylandScreencopy().captureOutputs();
    if (copies.outcome == ScreencopyResult::Outcome::Taken) {
        ScreenGrab grab = detail::screensOfOutputCopies(copies);
        if (!grab.shots.empty()) return grab;
    } else {
        qInfo("hueloom: no copy of the outputs from the compositor, asking the desktop portal: %s",
              qPrintable(copies.reason));
    }
    return portalGrab();
}

} // namespace platform
