#include "eyedropper/CapturePicture.h"

#include "platform/forms/Form.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QRegion>

namespace {

// The buttons held during a movement, in the program's codes.
int heldButtons(Qt::MouseButtons buttons) {
    int held = 0;
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (buttons & b) held |= platform::MouseButtonCode(b);
    return held;
}

} // namespace

bool IsCharacterKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
        return true;
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return false;
    default:
        break;
    }
    // Ctrl with a letter types a control character (Ctrl+A is code 1), which ends the pick too.
    return !key.text().isEmpty();
}

CapturePicture::CapturePicture(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // A frozen screen looks the same whether its window is active or not: becoming active (right
    // after it appears) must not repaint it.
    QPalette steady = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        steady.setBrush(QPalette::Inactive, QPalette::ColorRole(role),
                        steady.brush(QPalette::Active, QPalette::ColorRole(role)));
    setPalette(steady);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CapturePicture::SetPicture(const QImage& picture, QPoint deviceOrigin) {
    m_picture = picture;
    m_deviceOrigin = deviceOrigin;
    update();
}

void CapturePicture::Cls() {
    SetPicture(QImage());
}

QSize CapturePicture::LogicalSize() const {
    // Rounded as the window system rounds a screen's size at a fractional ratio.
    return m_picture.deviceIndependentSize().toSize();
}

std::int32_t CapturePicture::Point(QPoint pixel) const {
    if (!m_picture.valid(pixel)) return -1;
    const QRgb c = m_picture.pixel(pixel);
    return qRed(c) + 256 * qGreen(c) + 65536 * qBlue(c);
}

QImage CapturePicture::CrosshairShape() {
    const QBitmap bits(QStringLiteral(":/cursors/crosshair.xbm"));
    if (bits.isNull()) return QImage();
    const QImage bitmap = bits.toImage().convertToFormat(QImage::Format_ARGB32);
    // The bitmap's set bits are black in the image, with a white rim around them so that the
    // crosshair shows on dark pixels too; the rest is clear, and so are the row and column through
    // the hot spot, which show the pixels between the arms' lines.
    const auto set = [&bitmap](int x, int y) {
        return bitmap.rect().contains(x, y) && qGray(bitmap.pixel(x, y)) < 128;
    };
    QImage shape(bitmap.size(), QImage::Format_ARGB32);
    for (int y = 0; y < shape.height(); ++y)
        for (int x = 0; x < shape.width(); ++x) {
            bool rim = false;
            if (x == kCrosshairHotSpot.x() || y == kCrosshairHotSpot.y()) {
                shape.setPixel(x, y, set(x, y) ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0));
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    rim = rim || set(x + dx, y + dy);
            shape.setPixel(x, y,
                           set(x, y) ? qRgba(0, 0, 0, 255)
                           : rim     ? qRgba(255, 255, 255, 255)
                                     : qRgba(0, 0, 0, 0));
        }
    return shape;
}

void CapturePicture::ShowCrosshair(std::optional<QPoint> device) {
    if (device == m_crosshair) return;
    if (device && !m_crosshair) {
        m_ownCursor = cursor();
        setCursor(Qt::BlankCursor);
    } else if (!device) {
        setCursor(m_ownCursor);
    }
    m_crosshair = device;
    update();
}

void CapturePicture::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    // Only what the picture leaves uncovered is filled: the picture is a whole screen.
    const QRect shown = m_picture.isNull() ? QRect() : QRect(QPoint(0, 0), LogicalSize());
    for (const QRect& r : QRegion(e->rect()).subtracted(shown))
        painter.fillRect(r, palette().color(QPalette::Window));
    if (m_picture.isNull()) return;
    painter.drawImage(QPointF(0, 0),
                      m_picture); // at the picture's own ratio: one screen pixel each
    if (m_crosshair) {
        static const QImage shape = CrosshairShape();
        QImage drawn = shape;
        drawn.setDevicePixelRatio(m_picture.devicePixelRatio());
        const QPoint corner = *m_crosshair - m_deviceOrigin - kCrosshairHotSpot;
        painter.drawImage(QPointF(corner) / m_picture.devicePixelRatio(), drawn);
    }
}

void CapturePicture::mouseMoveEvent(QMouseEvent* e) {
    emit MouseMove(heldButtons(e->buttons()), platform::ShiftState(e->modifiers()),
                   e->position().x(), e->position().y());
}

void CapturePicture::mousePressEvent(QMouseEvent* e) {
    m_pressed = true;
    emit MouseDown(platform::MouseButtonCode(e->button()), platform::ShiftState(e->modifiers()),
                   e->position().x(), e->position().y());
}

void CapturePicture::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = m_pressed && rect().contains(e->position().toPoint());
    m_pressed = false;
    if (click) emit Click();
}

void CapturePicture::keyPressEvent(QKeyEvent* e) {
    if (!IsCharacterKey(*e)) {
        QWidget::keyPressEvent(e);
        return;
    }
    emit KeyPress(e->text().isEmpty() ? 0 : e->text().at(0).unicode());
}
