/*
 * Moves a block of colours between the palette and memory, leaving the system clipboard alone.
 * Copy and paste both walk the cells in file order, the order ClipColors::at counts on when it
 * finds a colour.
 */
#include "palette/CellClipboard.h"

#include "palette/PaletteModel.h"

void CellClipboard::sCopyCells(const PaletteModel& palette) {
    const platform::Block block = palette.block();
    ClipColors copied{block.cols(), block.rows(), {}};
    copied.values.reserve(std::size_t(block.size()));
    block.forEachInFileOrder(
        [&](platform::Cell cell) { copied.values.push_back(palette.color(cell)); });
    m_colors = std::move(copied);
}

void CellClipboard::sPasteCells(PaletteModel& palette) const {
    if (!IsFilled()) return;
    const platform::Cell at = palette.current();
    // Both corners belong to the block, hence the - 1: three columns by two rows pasted at column
    // 4, row 1 end at column 6, row 2.
    const platform::Block target =
        platform::Block(at, platform::Cell{at.col + m_colors.cols - 1, at.row + m_colors.rows - 1})
            .clippedTo(palettecells::kColumns, palettecells::kRows);
    std::vector<PaletteModel::CellColor> cells;
    cells.reserve(std::size_t(target.size()));
    target.forEachInFileOrder([&](platform::Cell cell) {
        cells.emplace_back(palettecells::IndexOf(cell),
                           m_colors.at(cell.col - at.col, cell.row - at.row));
    });
    palette.setCellColors(cells);
}
