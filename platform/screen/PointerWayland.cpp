// The pointer under a Wayland compositor, which tells a client where the pointer is only over the
// client's own surfaces, at a precision finer than a logical pixel, and lets no client move it.
#include "platform/base/Session.h"
#include "platform/screen/Pointer.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <cmath>

namespace platform {

namespace {

class WaylandPointerDevice final : public QObject, public PointerDevice {
public:
    WaylandPointerDevice() { QCoreApplication::instance()->installEventFilter(this); }

    std::optional<QPoint> position() override { return m_nudged ? m_nudged : m_seen; }
    // Wayland lets no client move the pointer: the position moves for the program alone, until the
    // user moves the pointer again.
    void moveTo(QPoint device) override { m_nudged = device; }
    bool movesThePointer() const override { return false; }
    void forget() override {
        m_seen.reset();
        m_nudged.reset();
    }
    void heardOf(QPoint device) override {
        m_seen = device;
        m_nudged.reset();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type type = e->type();
        if ((type == QEvent::MouseMove || type == QEvent::Enter ||
             type == QEvent::MouseButtonPress) &&
            watched->isWindowType())
            seen(*static_cast<QWindow*>(watched), static_cast<QSinglePointEvent*>(e)->position(),
                 type != QEvent::MouseButtonPress);
        return false;
    }

private:
    void seen(const QWindow& window, QPointF local, bool moved) {
        if (moved) m_nudged.reset();
        // Only a full-screen window's place is known: the compositor keeps the others' to itself.
        const QScreen* screen = window.screen();
        if (!screen || !(window.windowStates() & Qt::WindowFullScreen)) {
            m_seen.reset();
            return;
        }
        const qreal ratio = window.devicePixelRatio();
        m_seen = screen->geometry().topLeft() +
                 QPoint(static_cast<int>(std::floor(local.x() * ratio + 1e-6)),
                        static_cast<int>(std::floor(local.y() * ratio + 1e-6)));
    }

    std::optional<QPoint> m_seen;
    std::optional<QPoint> m_nudged;
};

} // namespace

namespace detail {
std::unique_ptr<PointerDevice> makeWaylandPointerDevice() {
    if (CurrentSession().windowSystem != WindowSystemKind::Wayland) return nullptr;
    return makeWindowEventPointerDevice();
}

std::unique_ptr<PointerDevice> makeWindowEventPointerDevice() {
    return std::make_unique<WaylandPointerDevice>();
}
} // namespace detail

} // namespace platform
