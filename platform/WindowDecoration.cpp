/*
 * Turns style bits written for a window into Qt window flags, and starts caption drags through the
 * window manager. Both style functions begin from the widget's present flags, so neither loses
 * what the other set, and leave the change itself to one helper.
 */
#include "platform/WindowDecoration.h"

#include <QWidget>
#include <QWindow>

namespace platform::detail {

namespace {
// Changing window flags re-creates the native window, which hides it; put it back as it was.
void setFlagsKeepingVisibility(QWidget* window, Qt::WindowFlags flags) {
    // Equal flags return early, so a write that changes nothing does not hide and show the window
    // again.
    if (window->windowFlags() == flags)
        return;
    const bool visible = window->isVisible();
    const QRect frame = window->geometry();
    window->setWindowFlags(flags);
    if (visible) {
        window->setGeometry(frame);
        window->show();
    }
}
} // namespace

void applyStyle(QWidget* window, LONG_PTR oldStyle, LONG_PTR newStyle) {
    Q_UNUSED(oldStyle);
    if (!window || !window->isWindow())
        return;
    // CustomizeWindowHint turns off Qt's default title bar hints, so title and system menu are
    // asked for by name.
    Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, (newStyle & WS_MINIMIZEBOX) != 0);
    flags.setFlag(Qt::WindowMaximizeButtonHint, (newStyle & WS_MAXIMIZEBOX) != 0);
    setFlagsKeepingVisibility(window, flags);
}

void applyExStyle(QWidget* window, LONG_PTR oldExStyle, LONG_PTR newExStyle) {
    Q_UNUSED(oldExStyle);
    if (!window || !window->isWindow())
        return;
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, (newExStyle & WS_EX_TOPMOST) != 0);
    setFlagsKeepingVisibility(window, flags);
}

void startCaptionDrag(QWidget* window) {
    if (QWindow* handle = window ? window->windowHandle() : nullptr)
        handle->startSystemMove();
}

} // namespace platform::detail
