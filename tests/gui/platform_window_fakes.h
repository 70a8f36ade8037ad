#pragma once

// Stand-ins for the window manager and the desktop in the window-layer and form-fit tests.
#include "platform/forms/WindowDecoration.h"

#include <QRect>
#include <vector>

// Writes down what the window manager would be told.
class RecordingHints final : public platform::WindowManagerHints {
public:
    void setShowInTaskbar(QWidget*, bool show) override { taskbar.push_back(show); }
    void setUrgent(QWidget*, bool urgent) override { this->urgent.push_back(urgent); }
    std::vector<bool> taskbar;
    std::vector<bool> urgent;
};

class FixedWorkArea final : public platform::WorkArea {
public:
    explicit FixedWorkArea(QRect r) : m_r(r) {}
    QRect pixels() const override { return m_r; }

private:
    QRect m_r;
};
