/*
 * Decides where pictures of the screens come from and places windows over the screens. Grab calls
 * go through Seam<ScreenSource>, whose default instance is picked by ChooseScreenSource from the
 * platform, the session and the services on offer. ScreenGeometries and CoverScreen ask Qt
 * directly and do not depend on that choice.
 */
#include "platform/ScreenSource.h"

#include "platform/App.h"
#include "platform/Form.h"
#include "platform/KWinScreenshot.h"
#include "platform/PortalScreenshot.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

template <> ScreenSource& Seam<ScreenSource>::defaultInstance() {
    // The sources are static because a reference to one of them is returned.
    static QtScreenSource qt;
    static PortalScreenSource portal;
    static KWinScreenSource kwin;
    static NullScreenSource none;
    const ScreenSourceKind kind =
        ChooseScreenSource(QGuiApplication::platformName(), qEnvironmentVariable("XDG_SESSION_TYPE"),
                           KWinScreenshot().offered(), PortalScreenshot().available());
    switch (kind) {
    case ScreenSourceKind::WindowSystem: return qt;
    case ScreenSourceKind::KWin: return kwin;
    case ScreenSourceKind::Portal: return portal;
    case ScreenSourceKind::None: break;
    }
    return none;
}

ScreenSourceKind ChooseScreenSource(const QString& platformName, const QString& sessionType, bool kwinOffered,
                                    bool portalAvailable) {
    const bool wayland = platformName.startsWith(QLatin1String("wayland"));
    // An X11 client of a Wayland compositor reads only the X11 windows: the compositor sees them all.
    const bool waylandSession = wayland || sessionType == QLatin1String("wayland");
    // KWin goes before the portal when both are on offer. In a plain X11 session neither is used,
    // even if available.
    if (waylandSession && kwinOffered)
        return ScreenSourceKind::KWin;
    if (waylandSession && portalAvailable)
        return ScreenSourceKind::Portal;
    // With neither on offer, "xcb" in a Wayland session still reads through the window system,
    // while a "wayland" platform gets None.
    return wayland ? ScreenSourceKind::None : ScreenSourceKind::WindowSystem;
}


// The corner comes from the geometry, but the size is the picture's own in pixels.
QRect DeviceRect(const ScreenShot& shot) { return QRect(shot.geometry.topLeft(), shot.picture.size()); }

ScreenGrab GrabScreens() { return Seam<ScreenSource>::get().grab(); }
ScreenGrab GrabScreensWithDesktopsDialog() { return Seam<ScreenSource>::get().grabWithDesktopsDialog(); }
bool GrabRetryable() { return Seam<ScreenSource>::get().retryable(); }

// The primary screen comes first, the others in Qt's order; without screens the list is empty.
std::vector<QRect> ScreenGeometries() {
    std::vector<QRect> geometries;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        geometries.push_back(primary->geometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            geometries.push_back(screen->geometry());
    return geometries;
}

// The geometry must equal a current screen's exactly. Otherwise the window is left untouched and
// the result is false.
bool CoverScreen(QWidget* window, const QRect& screenGeometry, const QRect& deviceRect) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry() != screenGeometry)
            continue;
        // The screen first: a window's device pixel ratio is its screen's, and the logical desktop
        // has gaps between screens of other ratios, so a place alone may not say which it is.
        window->setScreen(screen);
        if (auto* form = qobject_cast<Form*>(window)) {
            // Move takes twips: at 15 per pixel, x = 1920 becomes 28800.
            const double tppx = Screen::TwipsPerPixelX();
            const double tppy = Screen::TwipsPerPixelY();
            form->Move(screenGeometry.x() * tppx, screenGeometry.y() * tppy, screenGeometry.width() * tppx,
                       screenGeometry.height() * tppy);
        } else {
            window->setGeometry(screenGeometry);
        }
        // A 1280x720 screen at ratio 1.5 gives 1920x1080; only when deviceRect has another size is
        // it applied as well, after the logical placement.
        if (QSizeF(screenGeometry.size()) * screen->devicePixelRatio() != QSizeF(deviceRect.size()))
            detail::setX11DeviceGeometry(window, deviceRect);
        return true;
    }
    return false;
}

} // namespace platform
