#pragma once

#include "platform/base/Seam.h"

#include <QPoint>
#include <memory>
#include <optional>

// The mouse pointer in device pixels of the desktop. Widgets hear of it in whole logical pixels,
// which on a screen of ratio above 1 cannot name every device pixel.
namespace platform {

class PointerDevice {
public:
    virtual ~PointerDevice() = default;
    // Where the pointer's hot spot is; nothing when the window system does not say.
    virtual std::optional<QPoint> position() = 0;
    // Puts the pointer there, as if the user had moved it (the window system reports the move).
    // Where the window system lets no program move the pointer, the position moves for the program
    // alone, until the user moves the pointer, and nothing is reported.
    virtual void moveTo(QPoint device) = 0;
    virtual bool movesThePointer() const { return true; }
    // Drops what is known of the pointer's place where the window system tells of it only as it
    // enters or moves over the program's windows: the next place is the next one reported.
    virtual void forget() {}
    // The compositor told where the pointer is (as a picture was taken), outside the events of the
    // program's windows: where the window system tells nothing else, that is the place.
    virtual void heardOf(QPoint device) { Q_UNUSED(device); }
};

std::optional<QPoint> PointerPosition();
void MovePointer(QPoint device);
// False where MovePointer cannot move the pointer on screen (Wayland): whoever moves it must show
// the new place itself.
bool PointerMoves();
// A new window comes up under the pointer: its place counts from the window system's next report
// (the pointer's entry into the window), not from whatever another window last heard.
void ForgetPointerPosition();
// The compositor told the pointer's place in device pixels some other way than by an event to a
// window of the program (the screen source's own connection).
void PointerHeardAt(QPoint device);

namespace detail {
// The X11 pointer, or nothing when the program does not run on an X server.
std::unique_ptr<PointerDevice> makeX11PointerDevice();
// The pointer under a Wayland compositor, or nothing when the program does not run on one.
std::unique_ptr<PointerDevice> makeWaylandPointerDevice();
// The pointer as the events to full-screen windows place it, whatever the window system.
std::unique_ptr<PointerDevice> makeWindowEventPointerDevice();
} // namespace detail

} // namespace platform
