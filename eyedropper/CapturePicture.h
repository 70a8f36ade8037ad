#pragma once

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <optional>

class QKeyEvent;

// A picture box of the capture: shows one frozen screen unscaled from its top-left corner and
// reports the pointer and the keys. The picture keeps the screen's device pixels and knows where
// they lie on the desktop.
class CapturePicture : public QWidget {
    Q_OBJECT

public:
    explicit CapturePicture(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture; }
    // The picture and the desktop's device pixel at its top-left corner.
    void SetPicture(const QImage& picture, QPoint deviceOrigin = QPoint());
    // Clears what was drawn (the picture goes too).
    void Cls();
    // The picture has a handle: something was captured.
    bool HasPicture() const { return !m_picture.isNull(); }
    // The desktop's device pixels the picture shows.
    QRect DeviceRect() const { return QRect(m_deviceOrigin, m_picture.size()); }
    // The picture's size in logical pixels, as its screen has it.
    QSize LogicalSize() const;

    // The colour value of a picture pixel, or -1 outside the picture.
    std::int32_t Point(QPoint pixel) const;

    // Draws the crosshair over the picture with its hot spot on that desktop device pixel, one
    // shape pixel to each device pixel, and hides the pointer's own cursor over the picture; none
    // takes the drawing away and gives the cursor back. For a pointer the program cannot move.
    void ShowCrosshair(std::optional<QPoint> device);
    std::optional<QPoint> Crosshair() const { return m_crosshair; }
    // 32 x 32, black where drawn: two lines one pixel apart along each arm, with the pixel row and
    // column through the hot spot left clear.
    static QImage CrosshairShape();
    static constexpr QPoint kCrosshairHotSpot{15, 15};

signals:
    // Buttons and shift as the form's mouse events give them (1 left, 2 right, 4 middle); the
    // position is the box's own, in logical pixels.
    void MouseMove(int button, int shift, double x, double y);
    void MouseDown(int button, int shift, double x, double y);
    void Click();
    // A key that produces a character; keyAscii is its first character.
    void KeyPress(int keyAscii);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QImage m_picture;
    QPoint m_deviceOrigin;
    bool m_pressed = false;
    std::optional<QPoint> m_crosshair;
    QCursor m_ownCursor; // the cursor given back when the drawn crosshair goes
};

// A key that ends a pick: one that types a character (letters, digits, punctuation, Space, a
// control character such as Ctrl+A's), Enter or Backspace. Esc, Tab, Shift+Tab, Delete, the arrows
// and the other keys that type nothing do not.
bool IsCharacterKey(const QKeyEvent& key);
