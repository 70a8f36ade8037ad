#pragma once

#include "platform/base/CellBlock.h"

#include <QString>
#include <cstdint>
#include <functional>

class QAccessibleInterface;
class QObject;

namespace platform {
class FlexGrid;
}

// The palette grid as a table for assistive technology: each cell with its place and colour, the
// current cell as the focus, the selected block as the selection.
namespace platform::accessible {

// How a cell's stored colour is spoken; by default the code of the colour it is painted in.
using CellColorText = std::function<QString(std::int32_t back)>;
void SetCellColorText(FlexGrid& grid, CellColorText text);

// The grid tells a listening screen reader of its changes through these.
void CurrentCellMoved(FlexGrid& grid);
void SelectionChanged(FlexGrid& grid);
void CellsChanged(FlexGrid& grid, const Block& cells);

// The interface of a grid.
QAccessibleInterface* CreateFlexGridInterface(QObject* grid);
// Lets assistive technology find the grids' interfaces, beside the forms' factory (Install); once
// is enough, further calls do nothing.
void InstallFlexGridFactory();

} // namespace platform::accessible
