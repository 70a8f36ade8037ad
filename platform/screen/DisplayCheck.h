#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Whether Qt's platform can start, found before Qt starts it: when none of the platform plug-ins
// Qt tries can connect, Qt ends the process with an abort (status 134 and a core file), which a
// script cannot tell from a crash.
namespace platform {

// What the program is about to do with the display.
enum class DisplayUse {
    Window,  // show its window: any platform Qt can start (offscreen runs the widget tests)
    Capture, // freeze the desktop and let the user pick from it: X11 or Wayland only
};

// One platform plug-in Qt would try that could not connect.
struct UnreachableDisplay {
    QString platform; // "xcb", "wayland", "wayland-egl", ...
    QString display;  // the X display or Wayland socket it tried; empty: none was named
};

struct DisplayProblem {
    enum class Reason {
        None,
        Unreachable, // unreachable: each plug-in Qt would try, in its order; none connects
        NoDesktop,   // platform: the plug-in Qt would use shows no desktop to pick from
    };
    Reason reason = Reason::None;
    QList<UnreachableDisplay> unreachable;
    QString platform;

    explicit operator bool() const { return reason != Reason::None; }
};

// What Qt reads of the environment to choose its platform plug-in.
struct PlatformEnvironment {
    QString qpaPlatform;         // QT_QPA_PLATFORM
    QString sessionType;         // XDG_SESSION_TYPE
    bool display = false;        // DISPLAY is set
    bool waylandDisplay = false; // WAYLAND_DISPLAY is set
};
PlatformEnvironment CurrentPlatformEnvironment();

// The plug-ins Qt tries, in its order and in lower case, their arguments cut off
// ("vnc:size=800x600" is "vnc"), for the program's arguments (-platform) in that environment.
QStringList QtPlatformCandidates(const QStringList& arguments,
                                 const PlatformEnvironment& environment);

// Connects to the display of each plug-in Qt would try, as the plug-in would (the X server of
// -display or DISPLAY, the Wayland socket of WAYLAND_DISPLAY), until one answers; a plug-in of
// neither kind is taken to start, as Qt would take it.
DisplayProblem CheckDisplay(DisplayUse use, const QStringList& arguments);

namespace detail {
// The X server of that name (DISPLAY when empty) accepts a connection.
bool x11DisplayAnswers(const QString& name);
} // namespace detail

} // namespace platform
