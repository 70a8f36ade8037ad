/*
 * Decides which source supplies pictures of the screens, passes the grab calls on to it, and
 * places windows back over the screens that were pictured. The choice follows from the session and
 * from which desktop services answer. The free grab functions reach the source through the seam,
 * so a replacement put there serves them as well. A shot's logical geometry is also the key by
 * which its screen is found again when a window has to cover it.
 */
#include "platform/screen/ScreenSource.h"

#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/screen/KWinScreenshot.h"
#include "platform/screen/PortalScreenshot.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

// All four sources are statics, built on the first call whichever is chosen: callers receive a
// reference, and what a source remembers between grabs, such as KWin's refusal, must outlive the
// call.
template <> ScreenSource& Seam<ScreenSource>::defaultInstance() {
    static QtScreenSource qt;
    static PortalScreenSource portal;
    static KWinScreenSource kwin;
    static NullScreenSource none;
    const ScreenSourceKind kind = ChooseScreenSource(CurrentSession(), KWinScreenshot().offered(),
                                                     PortalScreenshot().available());
    switch (kind) {
    case ScreenSourceKind::WindowSystem:
        return qt;
    case ScreenSourceKind::KWin:
        return kwin;
    case ScreenSourceKind::Portal:
        return portal;
    case ScreenSourceKind::None:
        break;
    }
    return none;
}

// The order is the rule: on a Wayland desktop KWin wins over the portal. With neither, a native
// Wayland client gets None, while an X11 client there falls back to WindowSystem.
ScreenSourceKind ChooseScreenSource(const Session& session, bool kwinOffered,
                                    bool portalAvailable) {
    // An X11 client of a Wayland compositor reads only the X11 windows: the compositor sees them
    // all.
    if (session.waylandDesktop && kwinOffered) return ScreenSourceKind::KWin;
    if (session.waylandDesktop && portalAvailable) return ScreenSourceKind::Portal;
    return session.windowSystem == WindowSystemKind::Wayland ? ScreenSourceKind::None
                                                             : ScreenSourceKind::WindowSystem;
}

ScreenSourceKind ChooseScreenSource(const QString& platformName, const QString& sessionType,
                                    bool kwinOffered, bool portalAvailable) {
    return ChooseScreenSource(SessionOf(platformName, sessionType), kwinOffered, portalAvailable);
}

// A 3840x2160 screen at ratio 2 placed at 1920,0 has a logical size of 1920x1080, but gives 1920,0
// 3840x2160 here.
QRect DeviceRect(const ScreenShot& shot) {
    return QRect(shot.geometry.topLeft(), shot.picture.size());
}

ScreenGrab GrabScreens() {
    return Seam<ScreenSource>::get().grab();
}
ScreenGrab GrabScreensWithDesktopsDialog() {
    return Seam<ScreenSource>::get().grabWithDesktopsDialog();
}
bool GrabRetryable() {
    return Seam<ScreenSource>::get().retryable();
}

std::vector<QRect> ScreenGeometries() {
    std::vector<QRect> geometries;
    QScreen* primary = QGuiApplication::primaryScreen();
    // Without any screen there is no primary either, and the list stays empty.
    if (primary) geometries.push_back(primary->geometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary) geometries.push_back(screen->geometry());
    return geometries;
}

// The geometry must match exactly; if the layout has changed since the grab, the window is left
// untouched.
bool CoverScreen(QWidget* window, const QRect& screenGeometry, const QRect& deviceRect) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry() != screenGeometry) continue;
        // The screen first: a window's device pixel ratio is its screen's, and the logical desktop
        // has gaps between screens of other ratios, so a place alone may not say which it is.
        window->setScreen(screen);
        if (auto* form = qobject_cast<Form*>(window)) {
            const double tppx = Screen::TwipsPerPixelX();
            const double tppy = Screen::TwipsPerPixelY();
            form->Move(screenGeometry.x() * tppx, screenGeometry.y() * tppy,
                       screenGeometry.width() * tppx, screenGeometry.height() * tppy);
        } else {
            window->setGeometry(screenGeometry);
        }
        // At ratio 1.5 a logical 1707x960 comes to 2560.5x1440, not the real 2560x1440, so the
        // device rectangle is set directly. The result is not checked: off X11, Qt's placement
        // stands.
        if (QSizeF(screenGeometry.size()) * screen->devicePixelRatio() != QSizeF(deviceRect.size()))
            detail::setX11DeviceGeometry(window, deviceRect);
        return true;
    }
    return false;
}

} // namespace platform
