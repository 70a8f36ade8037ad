#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace platform {
class FlexGrid;
}

// Decimal colour values of a block of cells, indexed (column, row) from the block's top-left, from
// 0 to the upper bounds. It starts as one slot holding no text, which counts as empty; a copied
// single cell has the same bounds but holds its value.
struct ClipColors {
    std::int32_t ubound1 = 0; // highest column index
    std::int32_t ubound2 = 0; // highest row index
    std::vector<QString> values{QString()};

    void Redim(std::int32_t upper1, std::int32_t upper2) {
        ubound1 = upper1;
        ubound2 = upper2;
        values.assign(static_cast<std::size_t>(upper1 + 1) * static_cast<std::size_t>(upper2 + 1),
                      QString());
    }
    QString& at(std::int32_t i, std::int32_t j) {
        return values[static_cast<std::size_t>(i * (ubound2 + 1) + j)];
    }
    const QString& at(std::int32_t i, std::int32_t j) const {
        return values[static_cast<std::size_t>(i * (ubound2 + 1) + j)];
    }
};

// The cell clipboard: copy of the grid's selected block and paste of it at the current cell. It
// lives for the program's run, apart from the system clipboard.
class CellClipboard {
public:
    CellClipboard() = default;
    explicit CellClipboard(ClipColors colors) : m_colors(std::move(colors)) {}

    // Keeps the colours of the selected block; the grid's current cell and selection stay.
    void sCopyCells(platform::FlexGrid& grid);
    // Puts the kept block with its top-left at the current cell, leaving out what would fall beyond
    // the grid's right or bottom edge; the current cell and selection stay.
    void sPasteCells(platform::FlexGrid& grid) const;
    // Something was copied: a block of one cell counts, the empty start does not.
    bool IsFilled() const { return !m_colors.at(0, 0).isEmpty(); }
    const ClipColors& Colors() const { return m_colors; }

private:
    ClipColors m_colors;
};
