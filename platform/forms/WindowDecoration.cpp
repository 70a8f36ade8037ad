#include "platform/forms/WindowDecoration.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Without X11 there is no taskbar protocol to speak; attention is asked through Qt, which offers
// no way to withdraw it, so clearing is left to the window becoming active.
class PlainWindowManagerHints final : public WindowManagerHints {
public:
    void setShowInTaskbar(QWidget*, bool) override {}
    void setUrgent(QWidget* window, bool urgent) override {
        if (urgent && window) QApplication::alert(window, 0);
    }
};

class ScreenWorkArea final : public WorkArea {
public:
    QRect pixels() const override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
};

} // namespace

template <> WindowManagerHints& Seam<WindowManagerHints>::defaultInstance() {
    static const std::unique_ptr<WindowManagerHints> real = [] {
        std::unique_ptr<WindowManagerHints> x11 = detail::makeX11WindowManagerHints();
        return x11 ? std::move(x11) : std::make_unique<PlainWindowManagerHints>();
    }();
    return *real;
}

template <> WorkArea& Seam<WorkArea>::defaultInstance() {
    static ScreenWorkArea real;
    return real;
}

namespace detail {

Qt::WindowFlags windowFlagsFor(Qt::WindowFlags current, const Decoration& d) {
    Qt::WindowFlags flags = current | Qt::CustomizeWindowHint;
    const bool caption = (d.style & WS_CAPTION) != 0;
    const bool menu = (d.style & WS_SYSMENU) != 0;
    flags.setFlag(Qt::WindowTitleHint, caption);
    flags.setFlag(Qt::WindowSystemMenuHint, caption && menu);
    flags.setFlag(Qt::WindowMinimizeButtonHint,
                  caption && menu && (d.style & WS_MINIMIZEBOX) && d.minimizeCommand);
    flags.setFlag(Qt::WindowMaximizeButtonHint,
                  caption && menu && (d.style & WS_MAXIMIZEBOX) && d.maximizeCommand);
    flags.setFlag(Qt::WindowCloseButtonHint, caption && menu && d.closeCommand);
    flags.setFlag(Qt::WindowStaysOnTopHint, (d.exStyle & WS_EX_TOPMOST) != 0);
    return flags;
}

void setWindowFlagsInPlace(QWidget* window, Qt::WindowFlags flags) {
    if (!window || !window->isWindow() || window->windowFlags() == flags) return;
    // QWidget::setWindowFlags re-creates the native window, which unmaps it and lets the window
    // manager place it anew. Telling the existing native window keeps it where it is; the window
    // manager hears of the change through its own protocol.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle()) handle->setFlags(flags);
}

void startCaptionDrag(QWidget* window) {
    if (QWindow* handle = window ? window->windowHandle() : nullptr) handle->startSystemMove();
}

} // namespace detail

} // namespace platform
