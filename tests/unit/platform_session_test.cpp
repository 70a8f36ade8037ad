#include "platform/base/Session.h"

#include <gtest/gtest.h>

namespace {

using platform::WindowSystemKind;

TEST(Session, QtsPlatformAndTheDesktopsSessionTypeAreToldApart) {
    const struct {
        const char* platform;
        const char* session;
        WindowSystemKind windowSystem;
        bool waylandDesktop;
    } cases[] = {
        {"xcb", "x11", WindowSystemKind::X11, false},
        {"xcb", "", WindowSystemKind::X11, false},
        // An X11 client of a Wayland compositor: X11 for its own calls, Wayland for the desktop.
        {"xcb", "wayland", WindowSystemKind::X11, true},
        {"wayland", "wayland", WindowSystemKind::Wayland, true},
        {"wayland-egl", "", WindowSystemKind::Wayland, true},
        {"offscreen", "x11", WindowSystemKind::Other, false},
        {"offscreen", "wayland", WindowSystemKind::Other, true},
        {"", "", WindowSystemKind::Other, false},
        // Only the X server's own plug-in is X11.
        {"xcbx", "", WindowSystemKind::Other, false},
    };
    for (const auto& c : cases) {
        const platform::Session s =
            platform::SessionOf(QString::fromLatin1(c.platform), QString::fromLatin1(c.session));
        EXPECT_EQ(s.windowSystem, c.windowSystem) << c.platform << " " << c.session;
        EXPECT_EQ(s.waylandDesktop, c.waylandDesktop) << c.platform << " " << c.session;
    }
}

} // namespace
