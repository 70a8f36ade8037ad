#include "palette/PaletteModel.h"

#include "common/ColorCodes.h"

#include <algorithm>
#include <optional>

namespace {

bool inPalette(platform::Cell cell) {
    return cell.col >= 0 && cell.col < palettecells::kColumns && cell.row >= 0 &&
           cell.row < palettecells::kRows;
}

// The smallest block that holds both.
platform::Block spanning(const platform::Block& a, platform::Cell cell) {
    return platform::Block(
        platform::Cell{std::min(a.left(), cell.col), std::min(a.top(), cell.row)},
        platform::Cell{std::max(a.right(), cell.col), std::max(a.bottom(), cell.row)});
}

} // namespace

PaletteModel::PaletteModel(QObject* parent)
    : QObject(parent), m_colors(std::size_t(palettecells::kCells), Color(colorcodes::kWhite)) {}

PaletteModel::Color PaletteModel::color(Cell cell) const {
    return inPalette(cell) ? m_colors[std::size_t(palettecells::IndexOf(cell))] : Color();
}

void PaletteModel::setColors(const Colors& colors) {
    std::vector<CellColor> cells;
    cells.reserve(m_colors.size());
    for (int n = 0; n < palettecells::kCells; ++n)
        cells.emplace_back(n, std::size_t(n) < colors.size() ? colors[std::size_t(n)]
                                                             : Color(colorcodes::kWhite));
    setCellColors(cells);
}

void PaletteModel::setCellColors(const std::vector<CellColor>& cells) {
    std::optional<Block> changed;
    for (const auto& [index, color] : cells) {
        if (index < 0 || index >= palettecells::kCells) continue;
        Color& kept = m_colors[std::size_t(index)];
        const Color next = m_kept ? m_kept(color) : color;
        if (kept == next) continue;
        kept = next;
        const Cell cell = palettecells::CellAt(index);
        changed = changed ? spanning(*changed, cell) : Block(cell);
    }
    if (changed) emit cellsChanged(*changed);
}

void PaletteModel::fill(const Block& block, Color color) {
    std::vector<CellColor> cells;
    block.clippedTo(palettecells::kColumns, palettecells::kRows)
        .forEachInFileOrder([&cells, color](Cell cell) {
            if (inPalette(cell)) cells.emplace_back(palettecells::IndexOf(cell), color);
        });
    setCellColors(cells);
}

void PaletteModel::select(Cell current, Cell corner) {
    const auto clamped = [](Cell cell) {
        return Cell{std::clamp(cell.col, 0, palettecells::kLastColumn),
                    std::clamp(cell.row, 0, palettecells::kLastRow)};
    };
    current = clamped(current);
    corner = clamped(corner);
    if (current == m_current && corner == m_corner) return;
    m_current = current;
    m_corner = corner;
    emit selectionChanged();
}
