/*
 * Draws and handles input for the form's labels, colour swatches and scroll bars, adding click
 * signals and own painting to Qt's widgets. Colours travel as integers with red in the lowest byte
 * and become QColor only for painting. The setters store a colour and leave the drawing to the
 * next paint event; a swatch also notifies the accessibility code.
 */
#include "platform/forms/Controls.h"

#include "platform/forms/Accessible.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace platform {

// For 0x0080FF red is 255, green 128 and blue 0. Bits above the low 24 are ignored.
QColor toQColor(std::int32_t color) {
    return QColor(color & 255, (color >> 8) & 255, (color >> 16) & 255);
}

std::int32_t fromQColor(const QColor& color) {
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

Label::Label(QWidget* parent) : QLabel(parent) {}

void Label::SetBackColor(std::int32_t color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color));
    setPalette(p);
    // Without this Qt would not fill the label with its Window colour.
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

namespace {
// The caption as shown ("&&" as "&", the access key's "&" left out) and where its access key is
// in it, -1 for none.
std::pair<QString, int> mnemonic(const QString& caption) {
    QString shown;
    int key = -1;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != u'&' && key < 0) key = static_cast<int>(shown.size());
        }
        shown.append(caption[i]);
    }
    return {shown, key};
}
} // namespace

// A caption with an access key is placed by its letters' own height rather than the font's line,
// which in the window's fixed places is taller than the label: the underline then falls inside
// the label instead of being cut off below it.
void Label::paintEvent(QPaintEvent* e) {
    const auto [shown, key] = mnemonic(text());
    // Without an access key, or with a picture, QLabel's own painting serves.
    if (key < 0 || !pixmap().isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    // Draws just the frame, since QLabel's version would draw the text a second time.
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect r = contentsRect();
    const QFontMetrics fm(font());
    const int line = std::max(1, fm.lineWidth());
    const int below = std::max(1, fm.underlinePos());
    const int ink = fm.capHeight();
    const int baseline = r.top() + (r.height() - (ink + below + line)) / 2 + ink;
    const int width = fm.horizontalAdvance(shown);
    int x = r.left();
    if (alignment() & Qt::AlignHCenter)
        x += (r.width() - width) / 2;
    else if (alignment() & Qt::AlignRight)
        x = r.right() + 1 - width;
    const QColor ink_colour =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole());
    p.setPen(ink_colour);
    p.drawText(x, baseline, shown);
    QStyleOption option;
    option.initFrom(this);
    // The style decides whether access keys are underlined; the line starts after the width of the
    // letters before the key.
    if (style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this))
        p.fillRect(x + fm.horizontalAdvance(shown.left(key)), baseline + below,
                   fm.horizontalAdvance(shown.mid(key, 1)), line, ink_colour);
}

void Label::mousePressEvent(QMouseEvent* e) {
    // Another button pressed while the left is held clears the flag, so that press no longer
    // counts as a click.
    m_pressed = e->button() == Qt::LeftButton;
    QLabel::mousePressEvent(e);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    const bool click =
        m_pressed && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(e);
    // Emitted last, when the press is forgotten and the base class has finished with the event.
    if (click) emit Click();
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
    // Qt's default handler passes the second press to mousePressEvent, so its release emits Click
    // again, after DblClick.
    QLabel::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit DblClick();
}

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

void PictureBox::SetBackColor(std::int32_t color) {
    if (color == m_backColor) return;
    m_backColor = color;
    update();
    // Must follow the assignment, because the listener reads the colour back from the box.
    accessible::ColorChanged(this);
}

// Changes only what is painted; the colour reported to others stays m_backColor. An empty function
// paints that colour as it is.
void PictureBox::SetPaintColor(PaintColor paintColor) {
    m_paintColor = std::move(paintColor);
    update();
}

void PictureBox::paintEvent(QPaintEvent* e) {
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(),
                         toQColor(m_paintColor ? m_paintColor(m_backColor) : m_backColor));
    }
    QFrame::paintEvent(e);
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QFrame::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) emit DblClick();
}

HScrollBar::HScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

void HScrollBar::keyPressEvent(QKeyEvent* e) {
    SliderAction action = SliderNoAction;
    // Arrows on the number pad carry KeypadModifier. With other modifiers the key goes to
    // QScrollBar.
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            action = SliderSingleStepSub;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            action = SliderSingleStepAdd;
            break;
        case Qt::Key_PageUp:
            action = SliderPageStepSub;
            break;
        case Qt::Key_PageDown:
            action = SliderPageStepAdd;
            break;
        case Qt::Key_Home:
            action = SliderToMinimum;
            break;
        case Qt::Key_End:
            action = SliderToMaximum;
            break;
        default:
            break;
        }
    }
    if (action == SliderNoAction) {
        QScrollBar::keyPressEvent(e);
        return;
    }
    // Moves by the bar's own step sizes and stops at its range; accepting the event keeps the key
    // from reaching the parent.
    triggerAction(action);
    e->accept();
}

void HScrollBar::paintEvent(QPaintEvent* e) {
    QScrollBar::paintEvent(e);
    if (!hasFocus()) return;
    // The styles draw no focus on a scroll bar; a frame in the highlight colour marks it.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's size, so the right and bottom
    // edges would otherwise fall outside the bar.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace platform
