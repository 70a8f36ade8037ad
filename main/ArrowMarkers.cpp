#include "main/ArrowMarkers.h"

#include <QPainter>
#include <QPolygonF>

namespace arrowmarkers {

QPixmap Pixmap(Direction direction, qreal devicePixelRatio) {
    QPixmap pixmap(QSize(16, 16) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    // Each marker sits at the start of a strip a few pixels deep, so its triangle fills the
    // corner of the icon that the strip leaves visible, tip towards the grid.
    QPolygonF triangle;
    switch (direction) {
    case Down:
        triangle << QPointF(0.5, 0.5) << QPointF(10.5, 0.5) << QPointF(5.5, 6.0);
        break;
    case Up:
        triangle << QPointF(1.5, 8.5) << QPointF(11.5, 8.5) << QPointF(6.5, 1.0);
        break;
    case Right:
        triangle << QPointF(0.5, 1.5) << QPointF(0.5, 11.5) << QPointF(8.0, 6.5);
        break;
    case Left:
        triangle << QPointF(6.5, 0.5) << QPointF(6.5, 10.5) << QPointF(0.5, 5.5);
        break;
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(QColor(255, 255, 0));
    painter.drawPolygon(triangle);
    return pixmap;
}

} // namespace arrowmarkers
