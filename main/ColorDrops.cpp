// Colours dropped on the grid; the editor takes those dropped on its swatch.
#include "main/frmHueloom.h"

#include "main/PaletteGrid.h"

#include <QPoint>

void frmHueloom::applyGridDrop(QPoint position, std::int32_t color) {
    const std::optional<platform::Cell> cell = m_paletteGrid->cellAt(position);
    if (!cell) return;
    const auto step = cellStep();
    // A drop inside the selected block paints the block; elsewhere its cell alone, made current.
    if (!m_palette->block().contains(*cell)) {
        m_paletteGrid->setWorking(true);
        m_palette->select(*cell);
        m_paletteGrid->setWorking(false);
        sSetArrowPos();
    }
    sSetCellColor(*flxColor, m_palette->current().col, m_palette->current().row,
                  m_palette->corner().col, m_palette->corner().row, QVariant(), color);
    fraColor->showColor(color);
}
