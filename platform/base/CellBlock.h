#pragma once

#include <algorithm>
#include <vector>

namespace platform {

// A cell of a grid of cells: its column and row, from 0.
struct Cell {
    int col = 0;
    int row = 0;
    friend constexpr bool operator==(Cell, Cell) = default;
};

// A rectangle of cells spanned by two corners in any order: the selected block is spanned by the
// current cell and the selection corner.
class Block {
public:
    constexpr Block() = default;
    constexpr Block(Cell a, Cell b)
        : m_left(std::min(a.col, b.col)), m_top(std::min(a.row, b.row)),
          m_right(std::max(a.col, b.col)), m_bottom(std::max(a.row, b.row)) {}
    constexpr explicit Block(Cell cell) : Block(cell, cell) {}

    constexpr int left() const { return m_left; }
    constexpr int top() const { return m_top; }
    constexpr int right() const { return m_right; }
    constexpr int bottom() const { return m_bottom; }
    constexpr int cols() const { return m_right - m_left + 1; }
    constexpr int rows() const { return m_bottom - m_top + 1; }
    constexpr int size() const { return cols() * rows(); }
    constexpr Cell topLeft() const { return {m_left, m_top}; }
    constexpr Cell bottomRight() const { return {m_right, m_bottom}; }

    constexpr bool contains(Cell cell) const {
        return cell.col >= m_left && cell.col <= m_right && cell.row >= m_top &&
               cell.row <= m_bottom;
    }
    // The part of the block inside a grid of the given shape; nothing when none is.
    constexpr bool isEmpty() const { return m_right < m_left || m_bottom < m_top; }
    constexpr Block clippedTo(int cols, int rows) const {
        Block b = *this;
        b.m_right = std::min(b.m_right, cols - 1);
        b.m_bottom = std::min(b.m_bottom, rows - 1);
        return b;
    }

    // Down each column, column after column: the order the palette file and its exports list
    // the cells in.
    template <typename Visit> constexpr void forEachInFileOrder(Visit visit) const {
        for (int c = m_left; c <= m_right; ++c)
            for (int r = m_top; r <= m_bottom; ++r)
                visit(Cell{c, r});
    }
    // Along each row, row after row: the order a reader (and the accessible table) goes in.
    template <typename Visit> constexpr void forEachInReadingOrder(Visit visit) const {
        for (int r = m_top; r <= m_bottom; ++r)
            for (int c = m_left; c <= m_right; ++c)
                visit(Cell{c, r});
    }
    std::vector<Cell> fileOrder() const {
        std::vector<Cell> cells;
        cells.reserve(std::size_t(std::max(size(), 0)));
        forEachInFileOrder([&cells](Cell cell) { cells.push_back(cell); });
        return cells;
    }
    std::vector<Cell> readingOrder() const {
        std::vector<Cell> cells;
        cells.reserve(std::size_t(std::max(size(), 0)));
        forEachInReadingOrder([&cells](Cell cell) { cells.push_back(cell); });
        return cells;
    }

    friend constexpr bool operator==(const Block&, const Block&) = default;

private:
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
};

} // namespace platform
