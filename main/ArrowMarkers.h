#pragma once

#include <QPixmap>

// The four yellow triangles that point at the current row and column from around the grid.
namespace arrowmarkers {

enum Direction { Down, Up, Right, Left };

// A 16 x 16 icon (in device-independent pixels) with the triangle placed where its strip shows it.
QPixmap Pixmap(Direction direction, qreal devicePixelRatio);

} // namespace arrowmarkers
