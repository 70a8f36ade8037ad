// Colours dropped on the grid; the editor takes those dropped on its swatch.
#include "main/frmHueloom.h"

#include "palette/ColorDragDrop.h"
#include "platform/grid/FlexGrid.h"

#include <QPoint>

void frmHueloom::flxColor_Drop(QPoint position, std::int32_t color) {
    const std::optional<QPoint> cell = flxColor->cellAt(position);
    if (!cell) return;
    const auto step = sCellStep();
    // A drop inside the selected block paints the block; elsewhere its cell alone, made current.
    if (!colordrag::InSelectedBlock(*flxColor, *cell)) {
        m_state.busy = true;
        flxColor->SetRow(cell->y());
        flxColor->SetCol(cell->x());
        m_state.busy = false;
        sSetArrowPos();
    }
    sSetCellColor(*flxColor, flxColor->Col(), flxColor->Row(), flxColor->ColSel(),
                  flxColor->RowSel(), QVariant(), color);
    fraColor->showColor(color);
    m_state.changed = true;
}
