#pragma once

#include "platform/base/CellBlock.h"

#include <cstdint>

namespace platform {

// What a grid shows when its cells are kept outside it: the grid reads each cell's back colour from
// here and hands every change of colours and of the selection on, as requests, instead of keeping
// them. Whoever keeps the cells tells the grid which ones changed (FlexGrid::cellsChanged).
class GridCells {
public:
    virtual ~GridCells() = default;
    // 0 for a cell with no colour of its own.
    virtual std::int32_t backColor(Cell cell) const = 0;
    virtual void setBackColor(const Block& block, std::int32_t value) = 0;
    // The current cell or the selection corner moved (before the grid's change events run).
    virtual void selectionMoved(Cell current, Cell corner) = 0;
};

} // namespace platform
