/*
 * Derives the kind of session from Qt's platform name and XDG_SESSION_TYPE, and lets the other
 * functions decide from that one result.
 */
#include "platform/base/Session.h"

#include <QGuiApplication>

namespace platform {

Session SessionOf(const QString& platformName, const QString& sessionType) {
    Session session;
    if (platformName == QLatin1String("xcb"))
        session.windowSystem = WindowSystemKind::X11;
    else if (platformName.startsWith(QLatin1String("wayland")))
        session.windowSystem = WindowSystemKind::Wayland;
    // Qt on "xcb" with session type "wayland" gives X11 and true here: a Wayland desktop reached
    // through its X server.
    session.waylandDesktop = session.windowSystem == WindowSystemKind::Wayland ||
                             sessionType == QLatin1String("wayland");
    return session;
}

Session CurrentSession() {
    return SessionOf(QGuiApplication::platformName(), qEnvironmentVariable("XDG_SESSION_TYPE"));
}

bool CompositorPlacesWindows() {
    return CurrentSession().windowSystem == WindowSystemKind::Wayland;
}

xcb_connection_t* X11Connection() {
    // The application object is tested first because nativeInterface is called on it.
    if (!qGuiApp || CurrentSession().windowSystem != WindowSystemKind::X11) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace platform
