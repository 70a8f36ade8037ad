#pragma once

#include "platform/Seam.h"

#include <QImage>

// Where the eyedropper's frozen picture of the screen comes from.
namespace platform {

class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // The whole primary screen in device pixels, with its device pixel ratio set; a null image
    // when none can be had.
    virtual QImage grab() = 0;
    // Whether a source that had nothing is worth asking again a moment later. One that waits for
    // its own answer is not: asking again would ask the user again.
    virtual bool retryable() const { return true; }
};

// Grabs through the window system (X11 and the other platforms where Qt can read the screen).
class QtScreenSource final : public ScreenSource {
public:
    QImage grab() override;
};

// Asks the desktop portal for the picture, where the program may not read the screen itself
// (Wayland, and X11 clients of a Wayland compositor, which see only the X11 windows).
class PortalScreenSource final : public ScreenSource {
public:
    QImage grab() override;
    bool retryable() const override { return false; }
};

// Where nothing can read the screen (a Wayland session without an X server).
class NullScreenSource final : public ScreenSource {
public:
    QImage grab() override { return QImage(); }
};

enum class ScreenSourceKind { WindowSystem, Portal, None };
// Which source reads the screen on this platform (Qt's platform name), in this kind of session
// (XDG_SESSION_TYPE), with or without a desktop portal on the session bus.
ScreenSourceKind ChooseScreenSource(const QString& platformName, const QString& sessionType, bool portalAvailable);

// One picture of the screen from the source in place (the real one unless a test replaced it).
QImage GrabScreen();
bool GrabRetryable();

} // namespace platform
