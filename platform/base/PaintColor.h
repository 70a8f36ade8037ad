#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// The colour a control draws for a colour value it holds (red in the low byte). An empty one
// draws each as it is. It changes only what is painted, never what the control holds.
using PaintColor = std::function<std::int32_t(std::int32_t)>;

} // namespace platform
