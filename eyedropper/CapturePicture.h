#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

// The capture window's picture box: shows the frozen screen unscaled from its top-left corner and
// reports the pointer and the keys. Positions are the box's own (logical) pixels; the picture keeps
// the screen's device pixels.
class CapturePicture : public QWidget {
    Q_OBJECT

public:
    explicit CapturePicture(QWidget* parent = nullptr);

    const QImage& Picture() const { return m_picture; }
    void SetPicture(const QImage& picture);
    // Clears what was drawn (the picture goes too).
    void Cls();
    // The picture has a handle: something was captured.
    bool HasPicture() const { return !m_picture.isNull(); }

    // The picture pixel under a point of the box: floor(p * device pixel ratio) on each axis.
    QPoint PixelAt(double x, double y) const;
    // The colour value of a picture pixel, or -1 outside the picture.
    std::int32_t Point(QPoint pixel) const;

signals:
    // Buttons and shift as the form's mouse events give them (1 left, 2 right, 4 middle).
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
    bool m_pressed = false;
};

// A logical coordinate p on a screen of the given device pixel ratio as a device pixel index.
int DevicePixelIndex(double p, double devicePixelRatio);
