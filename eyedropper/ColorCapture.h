#pragma once

#include <cstdint>
#include <optional>

namespace eyedropper {

// One pick: freezes the screen, shows it full-screen with the crosshair and the magnifier, and
// returns when the user has picked or cancelled. Gives the colour value under the crosshair, or
// nothing when the user cancelled, no pixel was seen, or the screen could not be captured (which
// is told with two beeps).
std::optional<std::int32_t> PickColor();

} // namespace eyedropper
