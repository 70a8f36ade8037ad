// The pointer as the X server has it: root-window coordinates are device pixels.
#include "platform/screen/Pointer.h"

#include "platform/base/Session.h"

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace platform::detail {

namespace {

// Works on a connection it borrows: nothing here closes it, so it must stay open as long as the
// device is used.
class X11PointerDevice final : public PointerDevice {
public:
    X11PointerDevice(xcb_connection_t* connection, xcb_window_t root)
        : m_c(connection), m_root(root) {}

    std::optional<QPoint> position() override {
        // Waits for the server's answer, which xcb allocates with malloc, hence std::free. With
        // the pointer on another X screen the coordinates would belong to a different root, so no
        // position is given.
        const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
            xcb_query_pointer_reply(m_c, xcb_query_pointer(m_c, m_root), nullptr), &std::free);
        if (!reply || !reply->same_screen) return std::nullopt;
        return QPoint(reply->root_x, reply->root_y);
    }

    void moveTo(QPoint device) override {
        xcb_warp_pointer(m_c, XCB_NONE, m_root, 0, 0, 0, 0, static_cast<std::int16_t>(device.x()),
                         static_cast<std::int16_t>(device.y()));
        // xcb only queues the warp; without the flush the pointer could stay put until something
        // else sends the buffer.
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_root;
};

} // namespace

std::unique_ptr<PointerDevice> makeX11PointerDevice() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return nullptr;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return nullptr;
    return std::make_unique<X11PointerDevice>(connection, screen->root);
}

} // namespace platform::detail
