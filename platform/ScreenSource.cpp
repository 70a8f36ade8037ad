#include "platform/ScreenSource.h"

#include "platform/PortalScreenshot.h"

#include <QGuiApplication>

namespace platform {

template <> ScreenSource& Seam<ScreenSource>::defaultInstance() {
    static QtScreenSource qt;
    static PortalScreenSource portal;
    static NullScreenSource none;
    const ScreenSourceKind kind = ChooseScreenSource(QGuiApplication::platformName(),
                                                     qEnvironmentVariable("XDG_SESSION_TYPE"),
                                                     PortalScreenshot().available());
    switch (kind) {
    case ScreenSourceKind::WindowSystem: return qt;
    case ScreenSourceKind::Portal: return portal;
    case ScreenSourceKind::None: break;
    }
    return none;
}

ScreenSourceKind ChooseScreenSource(const QString& platformName, const QString& sessionType, bool portalAvailable) {
    const bool wayland = platformName.startsWith(QLatin1String("wayland"));
    // An X11 client of a Wayland compositor reads only the X11 windows: the portal sees them all.
    const bool waylandSession = wayland || sessionType == QLatin1String("wayland");
    if (waylandSession && portalAvailable)
        return ScreenSourceKind::Portal;
    return wayland ? ScreenSourceKind::None : ScreenSourceKind::WindowSystem;
}

QImage GrabScreen() { return Seam<ScreenSource>::get().grab(); }
bool GrabRetryable() { return Seam<ScreenSource>::get().retryable(); }

} // namespace platform
