#pragma once
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRectF>

#include <algorithm>

// Where a label's letters lie, relative to its contents rectangle: the text drawn as QLabel draws
// it (aligned in that rectangle) onto a canvas with room all round, so nothing is clipped, and its
// painted pixels found again. The access key's underline is left out: in the channel labels'
// 240 twips it may touch the border, which hides no letter.
inline QRectF inkOf(const QLabel* label) {
    const QRectF cr = label->contentsRect();
    const qreal dpr = label->devicePixelRatioF();
    constexpr int pad = 40;
    QImage canvas(((cr.size() + QSizeF(2 * pad, 2 * pad)) * dpr).toSize(),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(label->font());
        painter.setPen(Qt::black);
        painter.drawText(QRectF(QPointF(pad, pad), cr.size()),
                         int(label->alignment()) | Qt::TextHideMnemonic, label->text());
    }
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(canvas.pixel(x, y)) > 96) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return {};
    return QRectF(left / dpr - pad, top / dpr - pad, (right - left + 1) / dpr,
                  (bottom - top + 1) / dpr);
}
