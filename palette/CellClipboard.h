#pragma once

#include "palette/PaletteCells.h"

#include <cstddef>

class PaletteModel;

// The colours of a copied block, indexed (column, row) from its top-left and kept in file order.
// Nothing copied is a block of no cells.
struct ClipColors {
    int cols = 0;
    int rows = 0;
    palettecells::Colors values;

    palettecells::Color at(int col, int row) const {
        return values[std::size_t(col) * std::size_t(rows) + std::size_t(row)];
    }
};

// The cell clipboard: copy of the palette's selected block and paste of it at the current cell. It
// lives for the program's run, apart from the system clipboard.
class CellClipboard {
public:
    CellClipboard() = default;
    explicit CellClipboard(ClipColors colors) : m_colors(std::move(colors)) {}

    // Keeps the colours of the selected block.
    void sCopyCells(const PaletteModel& palette);
    // Puts the kept block with its top-left at the current cell, leaving out what would fall beyond
    // the palette's right or bottom edge; the current cell and selection stay.
    void sPasteCells(PaletteModel& palette) const;
    // Something was copied: a block of one cell counts, the empty start does not.
    bool IsFilled() const { return !m_colors.values.empty(); }
    const ClipColors& Colors() const { return m_colors; }

private:
    ClipColors m_colors;
};
