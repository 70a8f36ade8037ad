#pragma once

#include "platform/screen/PictureRefusal.h"

#include <QDBusConnection>
#include <QImage>
#include <QString>
#include <chrono>

// The desktop portal's screenshot request: where a client may not read the screen itself (Wayland),
// the desktop takes the picture and hands back a file.
namespace platform {

struct PortalScreenshotResult {
    enum class Outcome {
        Taken,      // image holds the whole desktop in device pixels
        Cancelled,  // the user cancelled the request (response 1)
        Refused,    // the desktop said no (response 2): it refuses this program screenshots
        NoPortal,   // nobody on the bus offers the screenshot interface, or the call failed
        NoAnswer,   // the portal left the bus, or did not answer in time
        BadPicture, // an answer whose file cannot be read as a picture
    };
    Outcome outcome = Outcome::NoPortal;
    QImage image;
    QString reason;              // what went wrong, in the bus's or the file's own words
    PictureRefusal refusal = {}; // BadPicture: why the file was not read
};

class PortalScreenshot {
public:
    explicit PortalScreenshot(QDBusConnection bus = QDBusConnection::sessionBus());

    // A portal is running on the bus or can be started by it.
    bool available() const;

    enum class Dialog { None, Desktops };
    // Asks for a picture of the whole desktop without the portal's own selection dialog (or, with
    // Dialog::Desktops, through that dialog, where the user takes the picture) and waits for the
    // answer. The wait has room for a permission dialog the desktop may show first; user
    // input to the program's windows is held back meanwhile, so the command cannot start again.
    // The file the portal made for the request is removed once read.
    PortalScreenshotResult take(std::chrono::milliseconds answerTimeout = DefaultAnswerTimeout,
                                Dialog dialog = Dialog::None);

    static constexpr std::chrono::milliseconds DefaultAnswerTimeout{120000};

private:
    QDBusConnection m_bus;
};

// The object path of the request the portal makes for a caller with this unique bus name and
// handle token; a client subscribes to it before calling, so it cannot miss a quick answer.
QString PortalRequestPath(const QString& uniqueName, const QString& token);

// Reads the picture a portal's answer names (a local file URI): only an ordinary file of the user's
// own, no link, no larger than the most a picture may take, checked on the file as opened (a pipe
// opens without waiting and is refused).
PortalScreenshotResult LoadPortalPicture(const QString& uri);
// The largest file read as a portal's picture: Qt's reader decodes no image over 256 MiB, and a
// screenshot never compresses to more than its pixels.
inline constexpr qint64 kMaxPortalPictureBytes = qint64(256) << 20;

} // namespace platform
