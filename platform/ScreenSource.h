#pragma once

#include "platform/Seam.h"

#include <QImage>

// Where the eyedropper's frozen picture of the screen comes from.
namespace platform {

class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // The whole primary screen in device pixels, with its device pixel ratio set; a null image
    // when none can be had.
    virtual QImage grab() = 0;
};

// Grabs through the window system (X11 and the other platforms where Qt can read the screen).
class QtScreenSource final : public ScreenSource {
public:
    QImage grab() override;
};

// Where nothing can read the screen (a Wayland session without an X server).
class NullScreenSource final : public ScreenSource {
public:
    QImage grab() override { return QImage(); }
};

// One picture of the screen from the source in place (the real one unless a test replaced it).
QImage GrabScreen();

} // namespace platform
