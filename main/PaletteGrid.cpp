/*
 * Ties the palette model to the grid control in both directions. The grid gets and sets its cell
 * colours through this object, while the model's signals tell the grid which cells changed and
 * where the selection is. A selection made in the grid goes into the model under m_fromGrid, which
 * stops it from being sent back to the grid.
 */
#include "main/PaletteGrid.h"

#include "palette/ColorDragDrop.h"
#include "platform/grid/FlexGrid.h"

PaletteGrid::PaletteGrid(PaletteModel& palette, platform::FlexGrid& grid, QObject* parent)
    : QObject(parent), m_palette(palette), m_grid(&grid) {
    connect(&m_palette, &PaletteModel::cellsChanged, this, [this](const platform::Block& cells) {
        if (m_grid) m_grid->cellsChanged(cells);
    });
    connect(&m_palette, &PaletteModel::selectionChanged, this, &PaletteGrid::showSelection);
    // Nothing is emitted while m_working is set; sEditCommand, which works in that state, loads
    // the current cell's colour itself at the end.
    connect(&grid, &platform::FlexGrid::RowColChange, this, [this] {
        if (!m_working) emit currentCellMoved();
    });
    // Colours pass through the grid's value and back, so the model keeps what the grid can
    // represent.
    m_palette.setKeptColor([](palettecells::Color color) { return colorOf(gridValueOf(color)); });
    grid.setCells(this);
}

// Both hold something set by the constructor; the grid's pointer to this object would otherwise
// dangle.
PaletteGrid::~PaletteGrid() {
    m_palette.setKeptColor(nullptr);
    if (m_grid) m_grid->setCells(nullptr);
}

QWidget* PaletteGrid::control() const {
    return m_grid;
}

std::optional<platform::Cell> PaletteGrid::cellAt(QPoint position) const {
    return m_grid ? m_grid->cellAt(position) : std::nullopt;
}

ColorDragDrop* PaletteGrid::attachColorDrags() {
    return ColorDragDrop::Attach(
        *m_grid,
        [this](QPoint position) -> std::optional<std::int32_t> {
            // Only a cell inside the selected block yields a colour to drag; other positions give
            // none.
            const std::optional<platform::Cell> cell = m_grid->cellAt(position);
            if (!cell || !m_palette.block().contains(*cell)) return std::nullopt;
            return m_palette.color(*cell).value();
        },
        ColorDragDrop::Start::AfterHold);
}

std::int32_t PaletteGrid::backColor(platform::Cell cell) const {
    return gridValueOf(m_palette.color(cell));
}

void PaletteGrid::setBackColor(const platform::Block& block, std::int32_t value) {
    m_palette.fill(block, colorOf(value));
}

void PaletteGrid::selectionMoved(platform::Cell current, platform::Cell corner) {
    // The earlier value is put back, not false, so a nested call leaves the outer call's guard
    // standing.
    const bool was = m_fromGrid;
    m_fromGrid = true;
    m_palette.select(current, corner);
    m_fromGrid = was;
}

// The current cell first: setting it collapses the selection, which the corner then widens again.
// Each step reports back, so the grid's change events find the palette where the grid is.
void PaletteGrid::showSelection() {
    if (m_fromGrid || !m_grid) return;
    // Both cells are copied before the first step, since the grid's reports change the model
    // meanwhile. With current at row 1 and corner at row 4, SetRow(1) collapses the model's corner
    // too, and only the copy still says 4.
    const platform::Cell current = m_palette.current();
    const platform::Cell corner = m_palette.corner();
    m_grid->SetRow(current.row);
    m_grid->SetCol(current.col);
    m_grid->SetRowSel(corner.row);
    m_grid->SetColSel(corner.col);
}
