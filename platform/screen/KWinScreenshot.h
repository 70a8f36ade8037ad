#pragma once

#include <QDBusConnection>
#include <QImage>
#include <QString>
#include <chrono>

// KWin's own screenshot service: a picture of the whole workspace at its device pixels, without the
// pointer, its pixels handed over through a pipe (no file). KWin grants it only to programs whose
// desktop entry lists the interface in X-KDE-DBUS-Restricted-Interfaces.
namespace platform {

struct KWinScreenshotResult {
    enum class Outcome {
        Taken,      // image holds the whole workspace in device pixels
        NotOffered, // nobody on the bus offers the service
        NotAllowed, // KWin does not let this program take screenshots
        Failed,     // any other error, a picture that did not arrive whole, or no answer in time
    };
    Outcome outcome = Outcome::NotOffered;
    QImage image;
    QString reason; // what went wrong, in the bus's own words
};

class KWinScreenshot {
public:
    explicit KWinScreenshot(QDBusConnection bus = QDBusConnection::sessionBus());

    // The service is on the bus.
    bool offered() const;
    // Every screen united, at native resolution, the pointer left out. User input to the
    // program's windows is held back while it waits.
    KWinScreenshotResult captureWorkspace(std::chrono::milliseconds timeout = DefaultTimeout);

    static constexpr std::chrono::milliseconds DefaultTimeout{10000};

private:
    QDBusConnection m_bus;
};

} // namespace platform
