#pragma once

// Stand-ins for the screens, the pointer and the beep, for the eyedropper tests: the screens show a
// picture whose every device pixel names its place on the desktop.
#include "eyedropper/CapturePicture.h"
#include "eyedropper/frmCapture.h"
#include "platform/forms/App.h"
#include "platform/screen/Pointer.h"
#include "platform/screen/ScreenSource.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The colour of the desktop's device pixel (x, y): red x mod 256, green y mod 256, blue the rest.
inline QRgb desktopColour(int x, int y) {
    return qRgb(x % 256, y % 256, 40 + (x / 256) * 16 + (y / 256));
}
// The primary screen's desktop, as a desktop portal pictures it (at ratio 1).
inline QImage primaryDesktopPicture() {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    QImage image(g.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, desktopColour(g.x() + x, g.y() + y));
    return image;
}
inline std::int32_t desktopValue(int x, int y) {
    const QRgb c = desktopColour(x, y);
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

// Every screen Qt knows, each at its own device pixels with the desktop's colours.
class FakeScreens final : public platform::ScreenSource {
public:
    FakeScreens() {
        for (QScreen* screen : QGuiApplication::screens()) {
            const qreal ratio = screen->devicePixelRatio();
            const QRect g = screen->geometry();
            // Device pixels start at the screen's corner, as the window system numbers them.
            const QSize device(qRound(g.width() * ratio), qRound(g.height() * ratio));
            QImage picture(device, QImage::Format_RGB32);
            for (int y = 0; y < device.height(); ++y)
                for (int x = 0; x < device.width(); ++x)
                    picture.setPixel(x, y, desktopColour(g.x() + x, g.y() + y));
            picture.setDevicePixelRatio(ratio);
            shots.push_back({picture, g});
        }
    }
    platform::ScreenGrab grab() override {
        ++grabs;
        if (refused) return {{}, true};
        return {shots};
    }
    // The desktop's own dialog, where the user takes the picture: the screens, whatever the desktop
    // said to the program alone.
    platform::ScreenGrab grabWithDesktopsDialog() override {
        ++dialogGrabs;
        return {dialogShots ? shots : std::vector<platform::ScreenShot>{}};
    }
    bool retryable() const override { return retry; }
    std::vector<platform::ScreenShot> shots;
    int grabs = 0;
    bool retry = true;    // false: a source that waits for its own answer (the desktop portal)
    bool refused = false; // the desktop refuses the program pictures of the screen
    int dialogGrabs = 0;
    bool dialogShots = true; // false: the user took no picture of the whole desktop in the dialog

private:
    platform::Seam<platform::ScreenSource>::Scope m_scope{*this};
};

// The pointer in device pixels, where a test puts it.
class FakePointer final : public platform::PointerDevice {
public:
    std::optional<QPoint> position() override { return at; }
    void moveTo(QPoint device) override {
        at = device;
        ++moves;
    }
    bool movesThePointer() const override { return warps; }
    void forget() override {
        if (forgetful) at.reset();
    }
    std::optional<QPoint> at = QPoint(0, 0);
    int moves = 0;
    bool warps = true; // false: the position moves for the program alone, as under Wayland
    bool forgetful =
        false; // true: after forget() the place is unknown until the pointer moves,
               // as under Wayland, where only events over the program's windows tell it

private:
    platform::Seam<platform::PointerDevice>::Scope m_scope{*this};
};

class BeepCounter final : public platform::Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;

private:
    platform::Seam<platform::Beeper>::Scope m_scope{*this};
};

// Runs `during` inside the pick, once the capture window has been shown; records whether it was.
class WhenShown final : public QObject {
public:
    explicit WhenShown(std::function<void(frmCapture&)> during) : m_during(std::move(during)) {
        qApp->installEventFilter(this);
    }
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && !shown) {
            if (auto* capture = qobject_cast<frmCapture*>(watched)) {
                shown = true;
                QPointer<frmCapture> target(capture);
                // Input arrives through the window's own modal loop, as the user's would.
                QMetaObject::invokeMethod(
                    this,
                    [this, target] {
                        if (target) m_during(*target);
                    },
                    Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    std::function<void(frmCapture&)> m_during;
};

// Puts the pointer on a device pixel of the desktop and lets the capture hear of it as widgets do:
// a whole logical position over the picture beneath it.
// Returns the picture and the position it heard, or no picture when none lies there.
struct PointedAt {
    CapturePicture* picture = nullptr;
    QPoint position;
};
inline PointedAt pointAt(FakePointer& pointer, frmCapture& capture, QPoint device) {
    pointer.at = device;
    for (CapturePicture* picture : capture.Pictures()) {
        const QRect pixels = picture->DeviceRect();
        if (!pixels.contains(device)) continue;
        const QPointF local =
            QPointF(device - pixels.topLeft()) / picture->Picture().devicePixelRatio();
        QTest::mouseMove(picture, local.toPoint());
        return {picture, local.toPoint()};
    }
    return {};
}
