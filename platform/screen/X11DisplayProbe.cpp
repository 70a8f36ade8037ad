/*
 * Tells whether an X server answers at a display name, by connecting and closing again; an empty
 * name means the environment's display.
 */
#include "platform/screen/DisplayCheck.h"

#include <xcb/xcb.h>

namespace platform::detail {

bool x11DisplayAnswers(const QString& name) {
    const QByteArray display = name.toLocal8Bit();
    xcb_connection_t* connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    // A failed connection is an object too, and has to be released the same way.
    xcb_disconnect(connection);
    return answers;
}

} // namespace platform::detail
