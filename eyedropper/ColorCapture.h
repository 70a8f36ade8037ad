#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace eyedropper {

// How one pick ended.
struct PickResult {
    enum class Outcome {
        Picked,    // color holds the colour value under the crosshair
        Cancelled, // Esc
        NotFrozen, // the screen could not be frozen: reason says why
        NoPixel,   // the pick ended before the crosshair saw any pixel
    };
    Outcome outcome = Outcome::NotFrozen;
    std::int32_t color = 0;
    QString reason; // what went wrong, for the user
};

// One pick: freezes the screen, shows it full-screen with the crosshair and the magnifier, and
// returns when the user has picked or cancelled, or at once when nothing could be frozen.
PickResult Pick();

// The window's pick: the colour value, or nothing when the user cancelled or the pick failed
// (which is told with two beeps).
std::optional<std::int32_t> PickColor();

} // namespace eyedropper
