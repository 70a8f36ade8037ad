/*
 * Copies the palette between the grid and plain lists in file order. ReadGridValues and
 * WriteGridValues pass the raw cell values through, so 0 and 1 stay distinct, while ReadColors and
 * WriteColors convert with ColorOf and GridValueOf, so black is 0 in the list and 1 in the grid.
 * SelectionKept stands apart: it notes the selection when made and restores it when destroyed.
 */
#include "palette/PaletteCells.h"

#include "common/ColorCodes.h"
#include "platform/grid/FlexGrid.h"

namespace palettecells {

Color CurrentColor(const platform::FlexGrid& grid) {
    return ColorOf(grid.CellBackColor());
}

Color ColorAt(const platform::FlexGrid& grid, Cell cell) {
    return ColorOf(grid.CellBackColorAt(cell.row, cell.col));
}

GridValues ReadGridValues(const platform::FlexGrid& grid) {
    GridValues values;
    values.reserve(std::size_t(kCells));
    for (int n = 0; n < kCells; ++n) {
        const Cell cell = CellAt(n);
        values.push_back(grid.CellBackColorAt(cell.row, cell.col));
    }
    return values;
}

void WriteGridValues(platform::FlexGrid& grid, const GridValues& values) {
    for (int n = 0; n < kCells && std::size_t(n) < values.size(); ++n) {
        const Cell cell = CellAt(n);
        grid.SetCellBackColorAt(cell.row, cell.col, values[std::size_t(n)]);
    }
}

Colors ReadColors(const platform::FlexGrid& grid) {
    Colors colors = ReadGridValues(grid);
    // Converts in place. Color and GridValue are the same integer type, so the compiler does not
    // notice a conversion left out or done twice.
    for (GridValue& v : colors)
        v = ColorOf(v);
    return colors;
}

void WriteColors(platform::FlexGrid& grid, const Colors& colors) {
    for (int n = 0; n < kCells; ++n) {
        const Cell cell = CellAt(n);
        const Color color =
            std::size_t(n) < colors.size() ? colors[std::size_t(n)] : colorcodes::kWhite;
        grid.SetCellBackColorAt(cell.row, cell.col, GridValueOf(color));
    }
}

// Holds a reference, so the grid must outlive this object.
SelectionKept::SelectionKept(platform::FlexGrid& grid)
    : m_grid(grid), m_row(grid.Row()), m_col(grid.Col()), m_rowSel(grid.RowSel()),
      m_colSel(grid.ColSel()) {}

// The current cell first: setting it collapses the selection, which the corner then widens again.
SelectionKept::~SelectionKept() {
    m_grid.SetRow(m_row);
    m_grid.SetCol(m_col);
    m_grid.SetRowSel(m_rowSel);
    m_grid.SetColSel(m_colSel);
}

} // namespace palettecells
