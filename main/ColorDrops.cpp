// Colours dropped on the grid; the editor takes those dropped on its swatch.
#include "main/frmHueloom.h"

#include "platform/grid/FlexGrid.h"

#include <QPoint>

void frmHueloom::flxColor_Drop(QPoint position, std::int32_t color) {
    const std::optional<platform::Cell> cell = flxColor->cellAt(position);
    if (!cell) return;
    const auto step = sCellStep();
    // A drop inside the selected block paints the block; elsewhere its cell alone, made current.
    if (!m_palette->block().contains(*cell)) {
        m_state.busy = true;
        m_palette->select(*cell);
        m_state.busy = false;
        sSetArrowPos();
    }
    sSetCellColor(*flxColor, flxColor->Col(), flxColor->Row(), flxColor->ColSel(),
                  flxColor->RowSel(), QVariant(), color);
    fraColor->showColor(color);
}
