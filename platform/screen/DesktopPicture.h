#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

// A picture of the whole desktop (what the portal hands back) cut into one picture per screen.
namespace platform {

struct ScreenArea {
    QRect geometry; // in the desktop's logical coordinates
    qreal devicePixelRatio = 1.0;
    // Where known to differ from the geometry's size times the ratio: the screen's own pixels.
    QSize devicePixels = {};
    QString name = {}; // the window system's name for the screen's output (its connector)
};

// The program's screens, in the order QGuiApplication lists them, each with its device pixels as
// the compositor counts them where it says more than Qt (mutter: MonitorModes()).
QList<ScreenArea> ScreenAreas();

// A monitor's own pixels as the compositor drives it, for the output of that name.
struct MonitorMode {
    QString name;
    QSize devicePixels; // turned as the monitor is
};
// Mutter's monitors, from its display configuration on the session bus; none elsewhere.
QList<MonitorMode> MonitorModes();
namespace mutter {
struct State;
}
// The current mode of each monitor in mutter's state, turned as its logical monitor turns it.
QList<MonitorMode> MonitorModesOf(const mutter::State& state);

// Each screen with its device pixels where the compositor's monitors show Qt wrong: a screen of
// ratio above 1 whose geometry is the size of its monitor's mode has its geometry in device pixels
// (Qt 6.4 under mutter's physical layout), not in points. Screens without a monitor of their name,
// or whose geometry times the ratio is the mode, stay as they are.
QList<ScreenArea> WithMonitorPixels(QList<ScreenArea> screens, const QList<MonitorMode>& monitors);

// The most device pixels a picture of the whole desktop may have: the screens' union at the largest
// ratio among them (a compositor renders the desktop at one scale), with a few pixels of room for
// its rounding. A picture described as larger does not show these screens.
QSize DesktopDeviceBound(const QList<ScreenArea>& screens);

// What one screen shows, at any scale, as the screen's picture: its size in the screen's own device
// pixels (devicePixels where given, each the shown pixel under its middle) with its ratio set.
// Null when there is nothing to show or no pixel to show it in.
QImage ScreenPicture(const QImage& shown, const ScreenArea& screen);
// A screen's size in its own device pixels: devicePixels where given, else its geometry times its
// ratio.
QSize DevicePixelsOf(const ScreenArea& screen);

// One picture per screen, in the order given, each of the screen's size in its own device pixels
// (devicePixels where given) with its ratio set. The desktop picture may be at any one scale (a
// compositor renders several screens at the largest ratio among them); a screen at another ratio
// takes the pixel under the middle of each of its device pixels, never a blend, so every colour in
// it was on the screen. Empty when the picture does not show this desktop: a single window, a
// region, another layout.
QList<QImage> CutDesktopPicture(const QImage& desktop, const QList<ScreenArea>& screens);

} // namespace platform
