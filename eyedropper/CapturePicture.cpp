#include "eyedropper/CapturePicture.h"

#include "platform/Form.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {

// The buttons held during a movement, in the program's codes.
int heldButtons(Qt::MouseButtons buttons) {
    int held = 0;
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons & b)
            held |= platform::MouseButtonCode(b);
    return held;
}

} // namespace

int DevicePixelIndex(double p, double devicePixelRatio) {
    // The window system hands out device / ratio; the small allowance keeps the round trip from
    // landing one pixel short (7 / 1.25 * 1.25 is a hair under 7).
    return static_cast<int>(std::floor(p * devicePixelRatio + 1e-6));
}

CapturePicture::CapturePicture(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CapturePicture::SetPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void CapturePicture::Cls() { SetPicture(QImage()); }

QPoint CapturePicture::PixelAt(double x, double y) const {
    const double ratio = m_picture.isNull() ? 1.0 : m_picture.devicePixelRatio();
    return QPoint(DevicePixelIndex(x, ratio), DevicePixelIndex(y, ratio));
}

std::int32_t CapturePicture::Point(QPoint pixel) const {
    if (!m_picture.valid(pixel))
        return -1;
    const QRgb c = m_picture.pixel(pixel);
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

void CapturePicture::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    painter.fillRect(e->rect(), palette().color(QPalette::Window));
    if (!m_picture.isNull())
        painter.drawImage(QPointF(0, 0), m_picture); // at the picture's own ratio: one screen pixel each
}

void CapturePicture::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(heldButtons(e->buttons()), platform::ShiftState(e->modifiers()), e->position().x(), e->position().y());
}

void CapturePicture::mousePressEvent(QMouseEvent* e) {
    m_pressed = true;
    emit MouseDown(platform::MouseButtonCode(e->button()), platform::ShiftState(e->modifiers()), e->position().x(), e->position().y());
}

void CapturePicture::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = m_pressed && rect().contains(e->position().toPoint());
    m_pressed = false;
    if (click)
        emit Click();
}

void CapturePicture::keyPressEvent(QKeyEvent* e) {
    const QString text = e->text();
    if (text.isEmpty() || e->key() == Qt::Key_Escape) {
        QWidget::keyPressEvent(e);
        return;
    }
    emit KeyPress(text.at(0).unicode());
}
