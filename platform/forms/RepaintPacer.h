#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

namespace platform {

// Paints a window at most once a frame of its screen. A window that follows the pointer (the
// eyedropper's magnifier) is told to repaint at every pointer move, and a mouse reports moves far
// more often than a screen shows frames; each paint waits on the window system, so painting every
// move would cost more than the move itself. A repaint asked for within a frame of the last one is
// held back and made when the frame is over, with everything asked for meanwhile. The pacer is a
// child of the window it paces.
class RepaintPacer final : public QObject {
public:
    explicit RepaintPacer(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int frameMs() const;

    QWidget* m_window;
    QElapsedTimer m_sinceLastPaint;
    QTimer m_heldBack;
};

} // namespace platform
