#pragma once
// Colours written in tests as plain numbers (red + 256 * green + 65536 * blue), and back.
#include "palette/PaletteCells.h"

#include <cstdint>
#include <ostream>
#include <vector>

inline palettecells::Colors colorsOf(const std::vector<std::int32_t>& values) {
    palettecells::Colors colors;
    for (const std::int32_t v : values)
        colors.emplace_back(v);
    return colors;
}

inline std::vector<std::int32_t> valuesOf(const palettecells::Colors& colors) {
    std::vector<std::int32_t> values;
    for (const palettecells::Color c : colors)
        values.push_back(c.value());
    return values;
}

namespace palettecells {
inline void PrintTo(Color color, std::ostream* os) {
    *os << color.value();
}
} // namespace palettecells
