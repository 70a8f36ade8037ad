#include "platform/forms/RepaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Screens that report no refresh rate, or a wild one, are taken to run at 60 Hz at the least.
constexpr double kSlowestRefreshHz = 60;
constexpr double kFastestRefreshHz = 240;
} // namespace

RepaintPacer::RepaintPacer(QWidget* window) : QObject(window), m_window(window) {
    m_heldBack.setSingleShot(true);
    connect(&m_heldBack, &QTimer::timeout, this, [this] {
        // Qt posts no new request while the one held back is outstanding: this one stands for all.
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    });
    window->installEventFilter(this);
}

int RepaintPacer::frameMs() const {
    const QScreen* screen = m_window->screen();
    const double hz = std::clamp(screen ? screen->refreshRate() : kSlowestRefreshHz,
                                 kSlowestRefreshHz, kFastestRefreshHz);
    return static_cast<int>(std::floor(1000.0 / hz));
}

bool RepaintPacer::eventFilter(QObject* watched, QEvent* e) {
    if (watched != m_window || e->type() != QEvent::UpdateRequest || !m_window->isWindow())
        return false;
    const int frame = frameMs();
    if (m_sinceLastPaint.isValid() && m_sinceLastPaint.elapsed() < frame) {
        if (!m_heldBack.isActive())
            m_heldBack.start(static_cast<int>(frame - m_sinceLastPaint.elapsed()));
        return true;
    }
    m_heldBack.stop();
    m_sinceLastPaint.start();
    return false;
}

} // namespace platform
