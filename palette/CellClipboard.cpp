/*
 * Copies the selected block's colours into m_colors as decimal text, and pastes them back with the
 * block's top-left at the current cell. Both directions reach a cell by making it the grid's
 * current one, so each takes its SelectionKept before the first move and reads Row() and Col()
 * before they change. Pasting leaves m_colors as it is, so one copy can be pasted repeatedly.
 */
#include "palette/CellClipboard.h"

#include "palette/PaletteCells.h"
#include "platform/grid/FlexGrid.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The number a stored text begins with: optional blanks and sign, then decimal digits; 0 when none.
std::int32_t leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    qint64 value = 0;
    // isDigit() also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // value; hence the limit to ASCII.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        // "-2147483648" also leaves here, and the minimum returned is exactly its value.
        if (value > 0x7FFFFFFF)
            return negative ? std::numeric_limits<std::int32_t>::min()
                            : std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace

void CellClipboard::sCopyCells(platform::FlexGrid& grid) {
    const palettecells::SelectionKept kept(grid);
    const int row = grid.Row();
    const int col = grid.Col();
    const int rowSel = grid.RowSel();
    const int colSel = grid.ColSel();
    // The selection may run up or left from the current cell: row 5 with rowSel 2 gives 4 rows
    // from top 2.
    const int rows = std::abs(row - rowSel) + 1;
    const int cols = std::abs(col - colSel) + 1;
    const int top = std::min(row, rowSel);
    const int left = std::min(col, colSel);
    // Redim takes highest indexes, not counts, and empties the block kept before.
    m_colors.Redim(cols - 1, rows - 1);
    for (int r = top; r < top + rows; ++r) {
        for (int c = left; c < left + cols; ++c) {
            grid.SetCol(c);
            grid.SetRow(r);
            m_colors.at(c - left, r - top) = QString::number(grid.CellBackColor());
        }
    }
}

void CellClipboard::sPasteCells(platform::FlexGrid& grid) const {
    const palettecells::SelectionKept kept(grid);
    const int row = grid.Row();
    const int col = grid.Col();
    if (IsFilled()) {
        for (int r = 0; r <= m_colors.ubound2; ++r) {
            if (row + r >= grid.Rows()) continue; // clipped at the bottom edge
            for (int c = 0; c <= m_colors.ubound1; ++c) {
                if (col + c >= grid.Cols()) continue; // clipped at the right edge
                grid.SetCol(col + c);
                grid.SetRow(row + r);
                const std::int32_t value = leadingNumber(m_colors.at(c, r));
                grid.SetCellBackColor(palettecells::GridValueOf(value));
            }
        }
    }
}
