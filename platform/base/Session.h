#pragma once

#include <QString>

struct xcb_connection_t;

// Which window system the program runs on, worked out here once for every back-end: the X11 ones
// ask for the X server's connection, the others for the kind of session.
namespace platform {

enum class WindowSystemKind { X11, Wayland, Other };

struct Session {
    // What Qt's platform plug-in talks to.
    WindowSystemKind windowSystem = WindowSystemKind::Other;
    // The desktop is a Wayland compositor's, whether Qt talks to it or to its X server.
    bool waylandDesktop = false;
};

// The session of Qt's platform name ("xcb", "wayland", "wayland-egl", "offscreen", ...) in a
// session of that XDG_SESSION_TYPE.
Session SessionOf(const QString& platformName, const QString& sessionType);
// This program's session, once Qt's platform is up.
Session CurrentSession();

// Under a Wayland compositor a window cannot place itself, stay on top of others or move the
// pointer: those requests do nothing there, and a window that must cover a screen asks to be
// full-screen instead.
bool CompositorPlacesWindows();

// The X server's connection, or null when the program does not run on X11.
xcb_connection_t* X11Connection();

} // namespace platform
