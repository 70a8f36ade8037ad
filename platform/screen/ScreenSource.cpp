#include "platform/screen/ScreenSource.h"

#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/screen/KWinScreenshot.h"
#include "platform/screen/PortalScreenshot.h"
#include "platform/screen/WaylandScreencopy.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

ScreenSource& sourceOf(ScreenSourceKind kind) {
    static QtScreenSource qt;
    static PortalScreenSource portal;
    static KWinScreenSource kwin;
    static ScreencopyScreenSource screencopy;
    static NullScreenSource none;
    switch (kind) {
    case ScreenSourceKind::WindowSystem:
        return qt;
    case ScreenSourceKind::KWin:
        return kwin;
    case ScreenSourceKind::Screencopy:
        return screencopy;
    case ScreenSourceKind::Portal:
        return portal;
    case ScreenSourceKind::None:
        break;
    }
    return none;
}

// The source for this program's session, from what its desktop offers now.
ScreenSourceKind currentScreenSource() {
    return ChooseScreenSource(CurrentSession(),
                              ScreenOffers{[] { return KWinScreenshot().offered(); },
                                           [] { return PortalScreenshot().available(); },
                                           [] { return WaylandScreencopy::offered(); }});
}

} // namespace

ScreenSourceKind ChooseScreenSource(const Session& session, const ScreenOffers& offers) {
    const bool wayland = session.windowSystem == WindowSystemKind::Wayland;
    // An X11 client of a Wayland compositor reads only the X11 windows: the compositor sees them
    // all.
    if (session.waylandDesktop && offers.kwin()) return ScreenSourceKind::KWin;
    // The copy's outputs are placed as a Wayland client's screens are, not as an X11 client's.
    if (wayland && offers.screencopy()) return ScreenSourceKind::Screencopy;
    if (session.waylandDesktop && offers.portal()) return ScreenSourceKind::Portal;
    return wayland ? ScreenSourceKind::None : ScreenSourceKind::WindowSystem;
}

// A 3840x2160 screen at ratio 2 placed at 1920,0 has a logical size of 1920x1080, but gives 1920,0
// 3840x2160 here.
QRect DeviceRect(const ScreenShot& shot) {
    return QRect(shot.geometry.topLeft(), shot.picture.size());
}

// A test's source stands for the one the session would use, which its grabs still name.
PickScreens::PickScreens() : m_kind(currentScreenSource()) {
    ScreenSource* replaced = Seam<ScreenSource>::replacement();
    m_source = replaced ? replaced : &sourceOf(m_kind);
}

ScreenGrab PickScreens::named(ScreenGrab grab) const {
    grab.source = m_kind;
    return grab;
}
ScreenGrab PickScreens::grab() {
    return named(m_source->grab());
}
ScreenGrab PickScreens::grabWithDesktopsDialog() {
    return named(m_source->grabWithDesktopsDialog());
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
