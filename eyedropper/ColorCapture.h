#pragma once

#include "platform/screen/ScreenSource.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace eyedropper {

// How one pick ended.
struct PickResult {
    enum class Outcome {
        Picked,    // color holds the colour value under the crosshair
        Cancelled, // Esc
        NotFrozen, // the screen could not be frozen by source
        Refused,   // the desktop refused the program pictures of the screen
        NoPixel,   // the pick ended before the crosshair saw any pixel
    };
    Outcome outcome = Outcome::NotFrozen;
    std::int32_t color = 0;
    // NotFrozen: what reads the screen in this session, which tells why nothing came, and the
    // desktop's picture that was there but not read, where one was.
    platform::ScreenSourceKind source = platform::ScreenSourceKind::WindowSystem;
    platform::PictureRefusal picture = {};
};

// Where a pick's picture of the screen comes from: the program's own grab, or (after the desktop
// refused that) the desktop's own interactive screenshot dialog.
enum class PictureFrom { Program, DesktopsDialog };

// Runs as a pick ends while its frozen pictures still cover the screens (not after a pick that
// froze nothing): the caller's windows may be redrawn then without being seen.
using BeforeUncover = std::function<void()>;

// One pick: freezes the screen, shows it full-screen with the crosshair and the magnifier, and
// returns when the user has picked or cancelled, or at once when nothing could be frozen.
PickResult Pick(PictureFrom from = PictureFrom::Program, const BeforeUncover& beforeUncover = {});

// The window's pick: the colour value, or nothing when the user cancelled or the pick failed
// (which is told with two beeps). The first refusal of a run also says why and how to allow
// screenshots again, and offers the desktop's own dialog for this pick.
std::optional<std::int32_t> PickColor(const BeforeUncover& beforeUncover = {});

} // namespace eyedropper
