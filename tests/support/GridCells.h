#pragma once
// Reading the palette's cells in a test as the grid keeps them (black as 1), without making a cell
// current: no change event is raised, so the window's editor is not reloaded, and the current cell
// and the selection stay as they are. Read from the palette itself; the grid's own reading is for
// the tests of what the grid shows.
#include "main/PaletteGrid.h"
#include "platform/grid/FlexGrid.h"

#include <cstdint>
#include <vector>

namespace gridcells {

// The cell in column col, row row.
inline std::int32_t ValueAt(const PaletteModel& palette, int col, int row) {
    return PaletteGrid::gridValueOf(palette.color({col, row}));
}
inline std::int32_t ValueAt(const platform::FlexGrid& grid, int col, int row) {
    return grid.CellBackColorAt(row, col);
}

// Every cell, column after column, each from the top: the order of the palette file's keys.
inline std::vector<std::int32_t> Values(const PaletteModel& palette) {
    std::vector<std::int32_t> values;
    for (const palettecells::Color color : palette.colors())
        values.push_back(PaletteGrid::gridValueOf(color));
    return values;
}

} // namespace gridcells
