#pragma once

#include "platform/base/Seam.h"
#include "platform/base/Session.h"
#include "platform/screen/PictureRefusal.h"

#include <QImage>
#include <QRect>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

// Where the eyedropper's frozen pictures of the screens come from.
namespace platform {

struct ScreencopyResult;

// One screen, frozen.
struct ScreenShot {
    QImage picture; // the screen's device pixels, with its device pixel ratio set
    QRect geometry; // the screen's place on the desktop in logical pixels
};

// The device pixels a screen covers on the desktop. A screen's top-left corner is where the window
// system has it in device pixels; only its size is divided by its ratio, so the corner is shared.
QRect DeviceRect(const ScreenShot& shot);

enum class ScreenSourceKind { WindowSystem, KWin, Screencopy, Portal, None };

// What a source had to show.
struct ScreenGrab {
    std::vector<ScreenShot> shots; // every screen, each at its own device pixels; empty when any
                                   // screen cannot be read
    bool refused = false;          // the desktop refuses this program pictures of the screen
    PictureRefusal picture = {};   // the desktop's picture was there but not read, and why
    // Where the pointer was as the pictures were taken, in the desktop's device pixels, where the
    // source heard it from the compositor.
    std::optional<QPoint> pointer = std::nullopt;
    // What read the screen (or failed to), which tells why nothing came.
    ScreenSourceKind source = ScreenSourceKind::WindowSystem;
};

class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    virtual ScreenGrab grab() = 0;
    // Asks the desktop to take the picture through its own dialog, with the user, where it
    // refuses to take one for the program alone; nothing where it has no such dialog.
    virtual ScreenGrab grabWithDesktopsDialog() { return {}; }
    // Whether a source that had nothing is worth asking again a moment later. One that waits for
    // its own answer is not: asking again would ask the user again.
    virtual bool retryable() const { return true; }
};

// Grabs through the window system (X11 and the other platforms where Qt can read the screen).
class QtScreenSource final : public ScreenSource {
public:
    ScreenGrab grab() override;
};

// Asks the desktop portal for the picture, where the program may not read the screen itself
// (Wayland, and X11 clients of a Wayland compositor, which see only the X11 windows).
class PortalScreenSource final : public ScreenSource {
public:
    ScreenGrab grab() override;
    ScreenGrab grabWithDesktopsDialog() override;
    bool retryable() const override { return false; }
};

// A compositor's own way to the picture, with the portal behind it where that way gives none, and
// for the desktop's dialog.
class PortalBackedScreenSource : public ScreenSource {
public:
    ScreenGrab grabWithDesktopsDialog() override { return m_portal.grabWithDesktopsDialog(); }
    bool retryable() const override { return false; }

protected:
    ScreenGrab portalGrab() { return m_portal.grab(); }

private:
    PortalScreenSource m_portal;
};

// Takes the picture from KWin itself where it offers its screenshot service and lets the program
// use it: no file, and no pointer in the picture.
class KWinScreenSource final : public PortalBackedScreenSource {
public:
    ScreenGrab grab() override;

private:
    bool m_kwinRefuses = false; // KWin said no, or left: it is not asked again in this run
};

// Copies the outputs of a wlroots compositor itself, without the pointer and without a file,
// where the compositor offers the screen copy protocol.
class ScreencopyScreenSource final : public PortalBackedScreenSource {
public:
    ScreenGrab grab() override;
};

// Where nothing can read the screen (a Wayland session without an X server).
class NullScreenSource final : public ScreenSource {
public:
    ScreenGrab grab() override { return {}; }
};

// Which source reads the screen in this session, from what the desktop offers: KWin's screenshot
// service and a desktop portal on the session bus, and the compositor's screen copy for a Wayland
// client. Each offer is asked (over D-Bus or the Wayland display) only where its answer can change
// the choice: an X11 session asks nothing.
struct ScreenOffers {
    std::function<bool()> kwin;
    std::function<bool()> portal;
    std::function<bool()> screencopy;
};
ScreenSourceKind ChooseScreenSource(const Session& session, const ScreenOffers& offers);

// The screens for one pick, from the source chosen once as the pick starts (the real one unless a
// test replaced it); every grab names that source.
class PickScreens {
public:
    PickScreens();
    ScreenGrab grab();
    ScreenGrab grabWithDesktopsDialog();
    bool retryable() const { return m_source->retryable(); }
    ScreenSourceKind kind() const { return m_kind; }

private:
    ScreenGrab named(ScreenGrab grab) const;

    ScreenSourceKind m_kind;
    ScreenSource* m_source;
};

// Every screen's place on the desktop in logical pixels, the primary screen first.
std::vector<QRect> ScreenGeometries();

// Puts a top-level window on the screen of that geometry, covering exactly its device pixels;
// false when no screen has it.
bool CoverScreen(QWidget* window, const QRect& screenGeometry, const QRect& deviceRect);

namespace detail {
// The screens in a picture of the whole desktop (the portal's, KWin's), cut by their layout.
ScreenGrab screensOfDesktopPicture(const QImage& desktop, const char* from);
// Each screen's picture from the compositor's copy of its output (the output whose corner is the
// screen's), and the pointer's device pixel; nothing when a screen has no output.
ScreenGrab screensOfOutputCopies(const ScreencopyResult& copies);
// False when the program does not run on an X server.
bool setX11DeviceGeometry(QWidget* window, const QRect& device);
} // namespace detail

} // namespace platform
