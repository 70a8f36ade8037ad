#include "platform/forms/Placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace platform {

namespace {

QSize framedSize(const QRect& workArea, QSize wanted, const QMargins& frame) {
    const QSize room = workArea.size().shrunkBy(frame).expandedTo(QSize(1, 1));
    return wanted.boundedTo(room).grownBy(frame);
}

// A frame's top-left pulled inside the work area, its top-left edge first when it cannot fit.
QPoint inside(const QRect& workArea, QPoint topLeft, QSize outer) {
    return QPoint(std::clamp(topLeft.x(), workArea.left(),
                             std::max(workArea.left(), workArea.right() + 1 - outer.width())),
                  std::clamp(topLeft.y(), workArea.top(),
                             std::max(workArea.top(), workArea.bottom() + 1 - outer.height())));
}

qint64 covered(const QRect& window, const QRect& owner) {
    const QRect both = window.intersected(owner);
    return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

qint64 distance(QPoint a, QPoint b) {
    const QPoint d = a - b;
    return qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
}

// The owner's screen and frame; the owner's frame margins stand for those the window will get,
// which are not known before it is shown.
struct OwnerMeasure {
    QScreen* screen = nullptr;
    QRect ownerFrame;
    QMargins frame;
};

OwnerMeasure measure(const QWidget* owner) {
    const QWidget* top = owner ? owner->window() : nullptr;
    OwnerMeasure m;
    m.screen = top ? top->screen() : QGuiApplication::primaryScreen();
    if (!m.screen) return m;
    m.ownerFrame = m.screen->availableGeometry();
    if (top && top->isVisible()) {
        m.ownerFrame = top->frameGeometry();
        const QRect in = top->geometry();
        m.frame = QMargins(in.left() - m.ownerFrame.left(), in.top() - m.ownerFrame.top(),
                           m.ownerFrame.right() - in.right(), m.ownerFrame.bottom() - in.bottom());
    }
    // At a fractional scale the frame, drawn in device pixels, can reach into one logical pixel
    // more than its rounded measure says: at 1.5 a window of the work area's height stood a
    // device pixel below the screen.
    const qreal ratio = m.screen->devicePixelRatio();
    if (ratio != std::floor(ratio)) m.frame += QMargins(0, 0, 1, 1);
    return m;
}

void apply(QWidget* window, const QRect& placed, const QMargins& frame) {
    window->resize(placed.size().shrunkBy(frame));
    window->move(placed.topLeft()); // a window's position is its frame's
}

} // namespace

QRect PlaceOverOwner(const QRect& ownerFrame, const QRect& workArea, QSize wanted,
                     const QMargins& frame) {
    const QSize outer = framedSize(workArea, wanted, frame);
    QRect placed(QPoint(), outer);
    placed.moveCenter(ownerFrame.center());
    placed.moveTopLeft(inside(workArea, placed.topLeft(), outer));
    return placed;
}

QRect PlaceBesideOwner(const QRect& ownerFrame, const QRect& workArea, QSize wanted,
                       const QMargins& frame) {
    const QSize outer = framedSize(workArea, wanted, frame);
    const int w = outer.width();
    const int h = outer.height();
    // Level with the owner's top, or as near it as the work area lets the window be.
    const QPoint level = inside(workArea, ownerFrame.topLeft(), outer);
    const std::array<QRect, 3> beside{QRect(QPoint(ownerFrame.right() + 1, level.y()), outer),
                                      QRect(QPoint(ownerFrame.left() - w, level.y()), outer),
                                      QRect(QPoint(level.x(), ownerFrame.bottom() + 1), outer)};
    for (const QRect& r : beside)
        if (workArea.contains(r)) return r;

    // No side is free: along the work area's edges and the owner's, the place that covers least
    // of the owner, the nearest to the right-hand place among equals.
    const std::array<int, 4> xs{workArea.right() + 1 - w, ownerFrame.right() + 1, workArea.left(),
                                ownerFrame.left() - w};
    const std::array<int, 5> ys{level.y(), workArea.top(), workArea.bottom() + 1 - h,
                                ownerFrame.bottom() + 1, ownerFrame.top() - h};
    QRect best;
    qint64 bestCover = std::numeric_limits<qint64>::max();
    qint64 bestDistance = 0;
    for (int x : xs)
        for (int y : ys) {
            const QRect r(inside(workArea, QPoint(x, y), outer), outer);
            const qint64 cover = covered(r, ownerFrame);
            const qint64 away = distance(r.topLeft(), beside[0].topLeft());
            if (cover < bestCover || (cover == bestCover && away < bestDistance)) {
                best = r;
                bestCover = cover;
                bestDistance = away;
            }
        }
    return best;
}

void OpenOverOwner(QWidget* window, const QWidget* owner, QSize wanted) {
    const OwnerMeasure m = measure(owner);
    if (!m.screen) return;
    apply(window, PlaceOverOwner(m.ownerFrame, m.screen->availableGeometry(), wanted, m.frame),
          m.frame);
}

void OpenBesideOwner(QWidget* window, const QWidget* owner, QSize wanted) {
    const OwnerMeasure m = measure(owner);
    if (!m.screen) return;
    apply(window, PlaceBesideOwner(m.ownerFrame, m.screen->availableGeometry(), wanted, m.frame),
          m.frame);
}

void OpenAtPlace(QWidget* window, const QWidget* owner, QPoint frameTopLeft, QSize wanted) {
    const OwnerMeasure m = measure(owner);
    QScreen* screen = ScreenForPlace(window, QRect(frameTopLeft, wanted.grownBy(m.frame)));
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QSize outer = framedSize(area, wanted, m.frame);
    apply(window, QRect(inside(area, frameTopLeft, outer), outer), m.frame);
}

QScreen* ScreenForPlace(const QWidget* window, const QRect& frame) {
    QScreen* own = window ? window->screen() : QGuiApplication::primaryScreen();
    if (!own) own = QGuiApplication::primaryScreen();
    if (!own) return nullptr;
    QScreen* nearest = own;
    qint64 best = -1;
    for (QScreen* s : own->virtualSiblings()) {
        if (s->geometry().contains(frame.center())) return s;
        const qint64 away = distance(s->geometry().center(), frame.center());
        if (best < 0 || away < best) {
            best = away;
            nearest = s;
        }
    }
    return nearest;
}

} // namespace platform
