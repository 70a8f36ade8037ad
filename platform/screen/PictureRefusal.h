#pragma once

#include <QString>

namespace platform {

// Why the file a desktop portal's answer names was not read as its picture. Another user may have
// made a fixed name first (some portals write every picture to /tmp/out.png) and would then own
// every picture written into it, and could put a false one there: only the user's own ordinary file
// is read.
struct PictureRefusal {
    enum class Reason {
        None,
        NotLocal,    // path: the URI as given
        NotOrdinary, // a link, a folder, a pipe, a device
        NotOwned,    // owner: the user that owns the file
        TooLarge,    // size: its size in bytes
        Unreadable,  // error: the system's error number
        NotAPicture,
    };
    Reason reason = Reason::None;
    QString path;
    uint owner = 0;
    qint64 size = 0;
    int error = 0;

    explicit operator bool() const { return reason != Reason::None; }
};

} // namespace platform
