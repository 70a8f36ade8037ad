// The pointer under a Wayland compositor, which tells a client where the pointer is only over the
// client's own surfaces, at a precision finer than a logical pixel, and lets no client move it.
// Qt drops a movement to the place it last knew of (one that ended in an earlier window), so the
// pointer's enter and motion events are also heard on a pointer object of the program's own, on
// Qt's connection but on an event queue apart from Qt's.
#include "platform/base/Session.h"
#include "platform/screen/Pointer.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <cmath>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

namespace platform {

namespace {

class WaylandPointerDevice final : public QObject, public PointerDevice {
public:
    WaylandPointerDevice() {
        QCoreApplication::instance()->installEventFilter(this);
        listen();
    }
    // The own pointer's objects end with Qt's connection: the device lives to the program's exit,
    // when the connection may already be gone, so they are not destroyed here.
    ~WaylandPointerDevice() override = default;

    std::optional<QPoint> position() override {
        hear();
        return m_nudged ? m_nudged : m_seen;
    }
    // Wayland lets no client move the pointer: the position moves for the program alone, until the
    // user moves the pointer again.
    void moveTo(QPoint device) override {
        hear();
        m_nudged = device;
    }
    bool movesThePointer() const override { return false; }
    void forget() override {
        // What was heard before counts as before: the next place is the next one reported.
        hear();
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
        // The own pointer's events are heard in step with Qt's input, so none heard later undoes a
        // nudge that came after it.
        if (type == QEvent::KeyPress || type == QEvent::MouseMove || type == QEvent::Enter ||
            type == QEvent::MouseButtonPress)
            hear();
        if ((type == QEvent::MouseMove || type == QEvent::Enter ||
             type == QEvent::MouseButtonPress) &&
            watched->isWindowType())
            seen(static_cast<QWindow*>(watched), static_cast<QSinglePointEvent*>(e)->position(),
                 type != QEvent::MouseButtonPress);
        return false;
    }

private:
    void seen(const QWindow* window, QPointF local, bool moved) {
        if (moved) m_nudged.reset();
        // Only a full-screen window's place is known: the compositor keeps the others' to itself.
        const QScreen* screen = window ? window->screen() : nullptr;
        if (!screen || !(window->windowStates() & Qt::WindowFullScreen)) {
            m_seen.reset();
            return;
        }
        const qreal ratio = window->devicePixelRatio();
        m_seen = screen->geometry().topLeft() +
                 QPoint(static_cast<int>(std::floor(local.x() * ratio + 1e-6)),
                        static_cast<int>(std::floor(local.y() * ratio + 1e-6)));
    }

    // The program's own pointer object on Qt's connection, its events on a queue of its own.
    void listen() {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        m_display = native ? static_cast<wl_display*>(native->nativeResourceForIntegration(
                                 QByteArrayLiteral("wl_display")))
                           : nullptr;
        if (!m_display) return;
        m_queue = wl_display_create_queue(m_display);
        m_wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(m_display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_wrapper), m_queue);
        m_registry = wl_display_get_registry(m_wrapper);
        wl_registry_add_listener(m_registry, &registryListener, this);
        // The seat, then its devices.
        wl_display_roundtrip_queue(m_display, m_queue);
        wl_display_roundtrip_queue(m_display, m_queue);
    }
    void hear() {
        if (m_queue) wl_display_dispatch_queue_pending(m_display, m_queue);
    }
    QWindow* windowOf(wl_surface* surface) const {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        for (QWindow* window : QGuiApplication::allWindows())
            if (window->handle() &&
                native->nativeResourceForWindow(QByteArrayLiteral("surface"), window) == surface)
                return window;
        return nullptr;
    }

    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t) {
        auto* self = static_cast<WaylandPointerDevice*>(data);
        if (self->m_seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
        self->m_seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
        wl_seat_add_listener(self->m_seat, &seatListener, self);
    }
    static void globalRemove(void*, wl_registry*, std::uint32_t) {}
    static void capabilities(void* data, wl_seat* seat, std::uint32_t caps) {
        auto* self = static_cast<WaylandPointerDevice*>(data);
        if ((caps & WL_SEAT_CAPABILITY_POINTER) && !self->m_pointer) {
            self->m_pointer = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(self->m_pointer, &pointerListener, self);
        }
    }
    static void seatName(void*, wl_seat*, const char*) {}
    static void enter(void* data, wl_pointer*, std::uint32_t, wl_surface* surface, wl_fixed_t x,
                      wl_fixed_t y) {
        auto* self = static_cast<WaylandPointerDevice*>(data);
        self->m_over = self->windowOf(surface);
        self->seen(self->m_over, QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)), true);
    }
    static void leave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
        static_cast<WaylandPointerDevice*>(data)->m_over = nullptr;
    }
    static void motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
        auto* self = static_cast<WaylandPointerDevice*>(data);
        if (self->m_over)
            self->seen(self->m_over, QPointF(wl_fixed_to_double(x), wl_fixed_to_double(y)), true);
    }
    static void button(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t) {}
    static void axis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}

    static constexpr wl_registry_listener registryListener = {global, globalRemove};
    static constexpr wl_seat_listener seatListener = {capabilities, seatName};
    static constexpr wl_pointer_listener pointerListener = {
        enter, leave, motion, button, axis, nullptr, nullptr, nullptr, nullptr, nullptr};

    std::optional<QPoint> m_seen;
    std::optional<QPoint> m_nudged;

    wl_display* m_display = nullptr;
    wl_event_queue* m_queue = nullptr;
    wl_display* m_wrapper = nullptr;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    wl_pointer* m_pointer = nullptr;
    QPointer<QWindow> m_over; // the window the own pointer is over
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
