#pragma once

#include "platform/base/CellBlock.h"

#include <cstdint>
#include <vector>

// The palette as cells: its shape and the order its cells are numbered in. Everything else works in
// these terms rather than in rows, columns and raw values.
namespace palettecells {

// 50 columns of 10 cells.
inline constexpr int kColumns = 50;
inline constexpr int kRows = 10;
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kLastColumn = kColumns - 1;
inline constexpr int kLastRow = kRows - 1;

// A colour: red + 256 * green + 65536 * blue, black as 0. A type of its own, so that a colour is
// never taken for an index, a count or the grid's way of keeping it; value() is the number the
// files, the exchange formats and the editor write.
class Color {
public:
    constexpr Color() = default;
    constexpr explicit Color(std::int32_t value) : m_value(value) {}
    constexpr std::int32_t value() const { return m_value; }
    friend constexpr bool operator==(Color, Color) = default;

private:
    std::int32_t m_value = 0;
};
using Colors = std::vector<Color>;

// File order numbers the cells from 0 down each column, column after column: the palette file's
// keys, exports and imports, and undo steps all list the cells this way.
using Cell = platform::Cell;
constexpr Cell CellAt(int index) {
    return {index / kRows, index % kRows};
}
constexpr int IndexOf(Cell cell) {
    return cell.col * kRows + cell.row;
}

} // namespace palettecells
