#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <chrono>
#include <optional>
#include <vector>

// The outputs of a wlroots compositor copied by the program itself (the screen copy protocol), on
// a connection of its own: each output at its own device pixels, no file, and no pointer. Where
// the compositor draws the pointer into every frame (an output without a cursor plane), a clear
// layer of the program's own over each output hides it first: the pointer shows what the surface
// under it asks for, and over that layer it asks for none.
namespace platform {

struct OutputCopy {
    QImage picture; // the output's device pixels, upright
    QPoint origin;  // the output's top-left corner on the desktop, in logical pixels
};

struct ScreencopyResult {
    enum class Outcome {
        Taken,      // outputs holds every output of the compositor
        NotOffered, // no Wayland compositor, or one without the protocol
        Failed,     // an output could not be copied, or not in time
    };
    Outcome outcome = Outcome::NotOffered;
    std::vector<OutputCopy> outputs;
    // Where the pointer was as the copies were made (the compositor told the clear layer): an
    // output's top-left corner and the place on it in its logical pixels.
    std::optional<QPoint> pointerOutput;
    QPointF pointerOnOutput;
    QString reason;
};

class WaylandScreencopy {
public:
    // The compositor offers the copy (asked once a run).
    static bool offered();
    ScreencopyResult captureOutputs(std::chrono::milliseconds timeout = DefaultTimeout);

    static constexpr std::chrono::milliseconds DefaultTimeout{5000};
    // How long the clear layer waits to hear that the pointer is over it.
    static constexpr std::chrono::milliseconds PointerWait{250};
};

} // namespace platform
