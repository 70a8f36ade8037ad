#pragma once

#include "platform/base/Seam.h"
#include "platform/forms/WindowSystem.h"

#include <QRect>
#include <memory>

class QWidget;

// How window styles, the window menu, placement and flashing are carried out on Qt and X11.
namespace platform {

// What the window manager is told beyond Qt's window flags. On X11 this speaks the window
// manager's protocol (X11WindowHints.cpp); where there is no X11 a plain fallback stands in.
class WindowManagerHints {
public:
    virtual ~WindowManagerHints() = default;
    // Whether the window has a button in the taskbar (X11: _NET_WM_STATE_SKIP_TASKBAR).
    virtual void setShowInTaskbar(QWidget* window, bool show) = 0;
    // Whether the window asks for attention (X11: the urgency bit of WM_HINTS).
    virtual void setUrgent(QWidget* window, bool urgent) = 0;
    // Whether the taskbar hears of a shown window's change as it is made, so that the window need
    // not be hidden and shown again (X11: the manager supports _NET_WM_STATE_SKIP_TASKBAR).
    virtual bool taskbarHearsOfShownWindows() { return false; }
};

// The desktop work area in pixels: the screen less the panels of the desktop.
class WorkArea {
public:
    virtual ~WorkArea() = default;
    virtual QRect pixels() const = 0;
};

namespace detail {

// What the window-system state of a top-level window asks of its decoration.
struct Decoration {
    LONG_PTR style = 0;
    LONG_PTR exStyle = 0;
    bool minimizeCommand = true; // the window menu still holds Minimize
    bool maximizeCommand = true;
    bool closeCommand = true;
};

// The window flags that carry a decoration, keeping the window's type and other hints.
Qt::WindowFlags windowFlagsFor(Qt::WindowFlags current, const Decoration& decoration);
// Gives the window new flags without re-creating it: it keeps its place, size and visibility.
void setWindowFlagsInPlace(QWidget* window, Qt::WindowFlags flags);
// The window manager moves the window with the pointer, as a caption drag does.
void startCaptionDrag(QWidget* window);

// The X11 implementation, or nullptr when the program does not run on X11.
std::unique_ptr<WindowManagerHints> makeX11WindowManagerHints();

} // namespace detail

} // namespace platform
