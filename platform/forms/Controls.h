#pragma once

#include "platform/base/PaintColor.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <cstdint>

// Ordinary controls that need events a plain Qt widget does not offer.
namespace platform {

// A label that reports clicks and double-clicks, and underlines its access key where the style
// asks for it.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent = nullptr);
    void SetBackColor(std::int32_t color);
    void SetForeColor(std::int32_t color);
    // Back to the system's button-text colour.
    void ResetForeColor();

signals:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    bool m_pressed = false;
};

// A picture box: a sunken area with a back colour (the swatch) that reports double-clicks.
class PictureBox : public QFrame {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);
    std::int32_t BackColor() const { return m_backColor; }
    void SetBackColor(std::int32_t color);
    // How the colour is drawn (a colour-vision simulation); BackColor stays as set.
    void SetPaintColor(PaintColor paintColor);

signals:
    void DblClick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    std::int32_t m_backColor = 0xFFFFFF;
    PaintColor m_paintColor;
};

// A horizontal scroll bar whose keys move it the way its arrow buttons do (Qt's scroll bars invert
// Left and Right): Left, Up and Page Up towards the left button, Right, Down and Page Down towards
// the right one, Home and End to the ends. A focused bar shows a focus frame.
class HScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit HScrollBar(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

// A colour value (red in the low byte) as a QColor.
QColor toQColor(std::int32_t color);
std::int32_t fromQColor(const QColor& color);

} // namespace platform
