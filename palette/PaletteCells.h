#pragma once

#include <cstdint>
#include <vector>

namespace platform {
class FlexGrid;
}

// The palette as cells: its shape, the order its cells are numbered in, and how a colour is kept in
// the grid. Everything else works in these terms rather than in rows, columns and raw values.
namespace palettecells {

// 50 columns of 10 cells.
inline constexpr int kColumns = 50;
inline constexpr int kRows = 10;
inline constexpr int kCells = kColumns * kRows;
inline constexpr int kLastColumn = kColumns - 1;
inline constexpr int kLastRow = kRows - 1;

// A colour: red + 256 * green + 65536 * blue, black as 0.
using Color = std::int32_t;
// What a grid cell holds, which is a colour except for black (see GridValueOf).
using GridValue = std::int32_t;

using Colors = std::vector<Color>;
using GridValues = std::vector<GridValue>;

// File order numbers the cells from 0 down each column, column after column: the palette file's
// keys, exports and imports, and undo steps all list the cells this way.
struct Cell {
    int col = 0;
    int row = 0;
};
constexpr Cell CellAt(int index) {
    return {index / kRows, index % kRows};
}
constexpr int IndexOf(Cell cell) {
    return cell.col * kRows + cell.row;
}

// A cell with back colour 0 has no colour of its own and shows the grid's default (white), so black
// is kept as 1, a red of 1 that no eye tells from black. Reading takes 1, and the 0 of a cell with
// no colour of its own, as black.
constexpr GridValue GridValueOf(Color color) {
    return color == 0 ? 1 : color;
}
constexpr Color ColorOf(GridValue value) {
    return value < 2 ? 0 : value;
}

// The colour of the current cell, and of any one cell (column, row).
Color CurrentColor(const platform::FlexGrid& grid);
Color ColorAt(const platform::FlexGrid& grid, Cell cell);

// Every cell in file order. Reading and writing neither move the current cell nor raise a change
// event. A write of fewer values than cells leaves the rest as they are; WriteColors makes them
// white instead.
GridValues ReadGridValues(const platform::FlexGrid& grid);
void WriteGridValues(platform::FlexGrid& grid, const GridValues& values);
Colors ReadColors(const platform::FlexGrid& grid);
void WriteColors(platform::FlexGrid& grid, const Colors& colors);

// Puts the current cell and the selection corner back, when it goes, where they were when it was
// made: for work that walks the current cell through the grid.
class SelectionKept {
public:
    explicit SelectionKept(platform::FlexGrid& grid);
    ~SelectionKept();
    SelectionKept(const SelectionKept&) = delete;
    SelectionKept& operator=(const SelectionKept&) = delete;

private:
    platform::FlexGrid& m_grid;
    int m_row;
    int m_col;
    int m_rowSel;
    int m_colSel;
};

} // namespace palettecells
