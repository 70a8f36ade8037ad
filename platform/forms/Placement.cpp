/*
 * Computes a window's place from plain rectangles in PlaceOverOwner, while OpenOverOwner gathers
 * those from the live owner and screen and applies the result.
 */
#include "platform/forms/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

QRect PlaceOverOwner(const QRect& ownerFrame, const QRect& workArea, QSize wanted,
                     const QMargins& frame) {
    // A frame larger than the work area would leave a negative size; at least 1x1 remains.
    const QSize room = workArea.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    const QSize outer = wanted.boundedTo(room).grownBy(frame);
    QRect placed(QPoint(), outer);
    placed.moveCenter(ownerFrame.center());
    // QRect::right() is left + width - 1, hence the + 1. The max keeps clamp's upper bound from
    // falling below its lower one: an outer width of 1000 in an area 800 wide at 0 gives x = 0.
    const int x = std::clamp(placed.left(), workArea.left(),
                             std::max(workArea.left(), workArea.right() + 1 - outer.width()));
    const int y = std::clamp(placed.top(), workArea.top(),
                             std::max(workArea.top(), workArea.bottom() + 1 - outer.height()));
    placed.moveTopLeft(QPoint(x, y));
    return placed;
}

void OpenOverOwner(QWidget* window, const QWidget* owner, QSize wanted) {
    const QWidget* top = owner ? owner->window() : nullptr;
    QScreen* screen = top ? top->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    QRect ownerFrame = area;
    QMargins frame;
    if (top && top->isVisible()) {
        ownerFrame = top->frameGeometry();
        const QRect inside = top->geometry();
        frame =
            QMargins(inside.left() - ownerFrame.left(), inside.top() - ownerFrame.top(),
                     ownerFrame.right() - inside.right(), ownerFrame.bottom() - inside.bottom());
    }
    const QRect placed = PlaceOverOwner(ownerFrame, area, wanted, frame);
    // resize takes the size without the frame, so the margins come off again.
    window->resize(placed.size().shrunkBy(frame));
    window->move(placed.topLeft()); // a window's position is its frame's
}

} // namespace platform
