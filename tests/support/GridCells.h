#pragma once
// Reading the palette grid in a test: what the cells hold, as the grid keeps it (black as 1, 0 for
// a cell with no colour of its own), without making a cell current. No change event is raised, so
// the window's editor is not reloaded, and the current cell and the selection stay as they are.
#include "platform/grid/FlexGrid.h"

#include <cstdint>
#include <vector>

namespace gridcells {

// The cell in column col, row row.
inline std::int32_t ValueAt(const platform::FlexGrid& grid, int col, int row) {
    return grid.CellBackColorAt(row, col);
}

// Every cell, column after column, each from the top: the order of the palette file's keys.
inline std::vector<std::int32_t> Values(const platform::FlexGrid& grid) {
    std::vector<std::int32_t> values;
    for (int col = 0; col < grid.Cols(); ++col)
        for (int row = 0; row < grid.Rows(); ++row)
            values.push_back(grid.CellBackColorAt(row, col));
    return values;
}

} // namespace gridcells
