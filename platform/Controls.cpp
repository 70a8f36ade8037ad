#include "platform/Controls.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

QColor toQColor(std::int32_t color) { return QColor(color & 255, (color >> 8) & 255, (color >> 16) & 255); }

std::int32_t fromQColor(const QColor& color) {
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::SetBackColor(std::int32_t color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color));
    setPalette(p);
    setAutoFillBackground(true);
}

void Label::SetForeColor(std::int32_t color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, toQColor(color));
    setPalette(p);
}

void Label::ResetForeColor() {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QPalette().color(QPalette::ButtonText));
    setPalette(p);
}

void Label::mousePressEvent(QMouseEvent* e) {
    m_pressed = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(e);
    if (click)
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void PictureBox::SetBackColor(std::int32_t color) {
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
}

void PictureBox::paintEvent(QPaintEvent* e) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), toQColor(m_backColor));
    }
    QFrame::paintEvent(e);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QFrame::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

} // namespace platform
