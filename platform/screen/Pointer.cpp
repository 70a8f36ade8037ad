/*
 * Answers where the pointer is in device pixels, and moves it, through one device object that
 * suits the window system. The free functions pass each call to the device the seam returns. A
 * screen keeps its logical top-left corner in device coordinates; only the distance from that
 * corner is scaled.
 */
#include "platform/screen/Pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {

// Where the window system has no device position to give: the logical position Qt knows, turned
// into device pixels of the screen it is on. Exact only at ratio 1.
class LogicalPointerDevice final : public PointerDevice {
public:
    std::optional<QPoint> position() override {
        const QPoint logical = QCursor::pos();
        const QScreen* screen = QGuiApplication::screenAt(logical);
        if (!screen) return logical;
        const QPoint origin = screen->geometry().topLeft();
        // At ratio 1.5 with the origin at x 1920, logical 1923 gives 3 * 1.5 = 4.5, floored to
        // device 1924.
        const QPointF device = QPointF(logical - origin) * screen->devicePixelRatio();
        return origin + QPoint(static_cast<int>(std::floor(device.x())),
                               static_cast<int>(std::floor(device.y())));
    }
    void moveTo(QPoint device) override {
        // A point within no screen's pixels moves nothing.
        for (QScreen* screen : QGuiApplication::screens()) {
            const QPoint origin = screen->geometry().topLeft();
            const QRect pixels(origin, screen->geometry().size() * screen->devicePixelRatio());
            if (pixels.contains(device)) {
                // Rounded to the nearest logical pixel: device 1924 there gives 4 / 1.5 = 2.67, so
                // 1923 again.
                const QPointF logical = QPointF(device - origin) / screen->devicePixelRatio();
                QCursor::setPos(screen, origin + logical.toPoint());
                return;
            }
        }
    }
};

} // namespace

template <> PointerDevice& Seam<PointerDevice>::defaultInstance() {
    // Chosen once, at the first call; a factory's null passes the choice on.
    static const std::unique_ptr<PointerDevice> real = [] {
        if (std::unique_ptr<PointerDevice> x11 = detail::makeX11PointerDevice()) return x11;
        if (std::unique_ptr<PointerDevice> wayland = detail::makeWaylandPointerDevice())
            return wayland;
        // The lambda's return type is deduced, so each return must have this same type.
        return std::unique_ptr<PointerDevice>(std::make_unique<LogicalPointerDevice>());
    }();
    return *real;
}

std::optional<QPoint> PointerPosition() {
    return Seam<PointerDevice>::get().position();
}

void MovePointer(QPoint device) {
    Seam<PointerDevice>::get().moveTo(device);
}

bool PointerMoves() {
    return Seam<PointerDevice>::get().movesThePointer();
}

// The logical device keeps no place, so this does nothing there.
void ForgetPointerPosition() {
    Seam<PointerDevice>::get().forget();
}

void PointerHeardAt(QPoint device) {
    Seam<PointerDevice>::get().heardOf(device);
}

} // namespace platform
