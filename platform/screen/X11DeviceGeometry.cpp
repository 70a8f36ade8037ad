// A window's place in device pixels, told to the X server directly: Qt places windows in logical
// pixels and rounds each of place and size on its own, so at a fractional ratio a window meant to
// cover a screen may reach one pixel into the next.
#include "platform/base/Session.h"
#include "platform/screen/ScreenSource.h"

#include <QWidget>
#include <xcb/xcb.h>

namespace platform::detail {

bool setX11DeviceGeometry(QWidget* window, const QRect& device) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window->isWindow()) return false;
    const std::uint32_t values[] = {
        static_cast<std::uint32_t>(device.x()), static_cast<std::uint32_t>(device.y()),
        static_cast<std::uint32_t>(device.width()), static_cast<std::uint32_t>(device.height())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT,
                         values);
    return true;
}

} // namespace platform::detail
