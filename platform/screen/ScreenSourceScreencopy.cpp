#include "platform/screen/DesktopPicture.h"
#include "platform/screen/ScreenSource.h"
#include "platform/screen/WaylandScreencopy.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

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

namespace {
// What the program's windows last painted reaches the compositor before the copy is asked for on
// the copy's own connection: Qt's commits wait in its connection's buffer until its next flush,
// and a copy taken meanwhile showed the windows as they were (the simulation they had just put
// aside, on a loaded machine). A round trip on a queue of its own sends them and waits until the
// compositor has taken them.
void sendWhatTheWindowsPainted() {
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    auto* display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration(
                                 QByteArrayLiteral("wl_display")))
                           : nullptr;
    if (!display) return;
    wl_event_queue* queue = wl_display_create_queue(display);
    wl_display_roundtrip_queue(display, queue);
    wl_event_queue_destroy(queue);
}
} // namespace

ScreenGrab ScreencopyScreenSource::grab() {
    sendWhatTheWindowsPainted();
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
