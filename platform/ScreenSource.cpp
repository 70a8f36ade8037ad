#include "platform/ScreenSource.h"

#include <QGuiApplication>

namespace platform {

template <> ScreenSource& Seam<ScreenSource>::defaultInstance() {
    // Under Wayland proper a client cannot read the screen; X11 (XWayland included) can.
    static QtScreenSource qt;
    static NullScreenSource none;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return none;
    return qt;
}

QImage GrabScreen() { return Seam<ScreenSource>::get().grab(); }

} // namespace platform
