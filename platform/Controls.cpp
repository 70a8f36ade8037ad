/*
 * Small Qt widgets that take colours as packed integers and report clicks as signals of their own.
 * toQColor() and fromQColor() convert between the packed form and QColor. The label keeps its
 * colours in its palette, while the picture box stores the packed value and paints it inside its
 * frame. The scroll bar maps plain navigation keys to slider actions itself and marks keyboard
 * focus with a frame.
 */
#include "platform/Controls.h"

#include "platform/Accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

// Red sits in the lowest byte, then green, then blue: 0xFF8000 gives red 0, green 128, blue 255.
// Bits above the 24th are ignored.
QColor toQColor(std::int32_t color) { return QColor(color & 255, (color >> 8) & 255, (color >> 16) & 255); }

// The inverse of toQColor(); alpha is dropped.
std::int32_t fromQColor(const QColor& color) {
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::SetBackColor(std::int32_t color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color));
    setPalette(p);
    // Without this the label would not paint the Window colour just set.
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
    // A click needs the left button pressed and released on the label; dragging off before the
    // release cancels it.
    const bool click = m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(e);
    if (click)
        emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base class treats a double click as another press and calls mousePressEvent(), so the
    // sequence of signals is Click, DblClick, then Click again on the second release.
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void PictureBox::SetBackColor(std::int32_t color) {
    // An unchanged colour causes neither a repaint nor an accessibility notice.
    if (color == m_backColor)
        return;
    m_backColor = color;
    update();
    accessible::ColorChanged(this);
}

void PictureBox::paintEvent(QPaintEvent* e) {
    {
        // This painter must end before QFrame::paintEvent() opens its own, as a widget takes one
        // active painter at a time.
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

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

void HScrollBar::keyPressEvent(QKeyEvent* e) {
    SliderAction action = SliderNoAction;
    // Keypad arrows carry KeypadModifier and count as plain keys; combinations with Shift, Ctrl or
    // Alt go to the base class.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up: action = SliderSingleStepSub; break;
        case Qt::Key_Right:
        case Qt::Key_Down: action = SliderSingleStepAdd; break;
        case Qt::Key_PageUp: action = SliderPageStepSub; break;
        case Qt::Key_PageDown: action = SliderPageStepAdd; break;
        case Qt::Key_Home: action = SliderToMinimum; break;
        case Qt::Key_End: action = SliderToMaximum; break;
        default: break;
        }
    }
    if (action == SliderNoAction) {
        QScrollBar::keyPressEvent(e);
        return;
    }
    triggerAction(action);
    e->accept();
}

void HScrollBar::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    if (!hasFocus())
        return;
    // The styles draw no focus on a scroll bar; a frame in the highlight colour marks it.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws one pixel past the rectangle's width and height, so both shrink by one
    // to keep the frame visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform
