/*
 * Holds the palette's colours and selection and tells listeners what changed. setColors,
 * setCellColors and fill share one path: each colour passes through kept(), store() writes it if
 * it differs, and ChangedCells gathers the cells touched. cellsChanged goes out once, after the
 * last store, so listeners see the finished state; a write that alters nothing emits no signal.
 */
#include "palette/PaletteModel.h"

#include "common/ColorCodes.h"

#include <algorithm>
#include <optional>

namespace {

bool inPalette(platform::Cell cell) {
    return cell.col >= 0 && cell.col < palettecells::kColumns && cell.row >= 0 &&
           cell.row < palettecells::kRows;
}

// The cells one write changed, as the smallest block that holds them.
class ChangedCells {
public:
    void add(platform::Cell cell) {
        m_left = std::min(m_left, cell.col);
        m_top = std::min(m_top, cell.row);
        m_right = std::max(m_right, cell.col);
        m_bottom = std::max(m_bottom, cell.row);
    }
    std::optional<platform::Block> block() const {
        if (m_right < 0) return std::nullopt;
        return platform::Block(platform::Cell{m_left, m_top}, platform::Cell{m_right, m_bottom});
    }

private:
    // The bounds start inside out, so the first add() sets all four and a right edge of -1 means
    // that nothing was added. Adding column 2, row 5 and then column 7, row 3 gives the block from
    // column 2, row 3 to column 7, row 5.
    int m_left = palettecells::kColumns;
    int m_top = palettecells::kRows;
    int m_right = -1;
    int m_bottom = -1;
};

} // namespace

PaletteModel::PaletteModel(QObject* parent)
    : QObject(parent), m_colors(std::size_t(palettecells::kCells), Color(colorcodes::kWhite)) {}

PaletteModel::Color PaletteModel::color(Cell cell) const {
    // A cell outside the palette reads as a default Color, not as white.
    return inPalette(cell) ? m_colors[std::size_t(palettecells::IndexOf(cell))] : Color();
}

void PaletteModel::setColors(const Colors& colors) {
    ChangedCells changed;
    for (int n = 0; n < palettecells::kCells; ++n) {
        const Color color =
            std::size_t(n) < colors.size() ? colors[std::size_t(n)] : Color(colorcodes::kWhite);
        if (store(n, kept(color))) changed.add(palettecells::CellAt(n));
    }
    if (const auto block = changed.block()) emit cellsChanged(*block);
}

void PaletteModel::setCellColors(const std::vector<CellColor>& cells) {
    ChangedCells changed;
    for (const auto& [index, color] : cells)
        if (index >= 0 && index < palettecells::kCells && store(index, kept(color)))
            changed.add(palettecells::CellAt(index));
    if (const auto block = changed.block()) emit cellsChanged(*block);
}

void PaletteModel::fill(const Block& block, Color color) {
    ChangedCells changed;
    const Color next = kept(color);
    block.clippedTo(palettecells::kColumns, palettecells::kRows).forEachInFileOrder([&](Cell cell) {
        if (inPalette(cell) && store(palettecells::IndexOf(cell), next)) changed.add(cell);
    });
    if (const auto block = changed.block()) emit cellsChanged(*block);
}

PaletteModel::Color PaletteModel::kept(Color color) const {
    return m_kept ? m_kept(color) : color;
}

// The index must already be in range, as nothing checks it here. The comparison needs the colour
// after kept(), or a cell could count as changed on every write.
bool PaletteModel::store(int index, Color color) {
    Color& cell = m_colors[std::size_t(index)];
    if (cell == color) return false;
    cell = color;
    return true;
}

void PaletteModel::select(Cell current, Cell corner) {
    const auto clamped = [](Cell cell) {
        return Cell{std::clamp(cell.col, 0, palettecells::kLastColumn),
                    std::clamp(cell.row, 0, palettecells::kLastRow)};
    };
    current = clamped(current);
    corner = clamped(corner);
    // Compared after clamping, so a move past the edge that ends on the same cells emits nothing.
    if (current == m_current && corner == m_corner) return;
    m_current = current;
    m_corner = corner;
    emit selectionChanged();
}
