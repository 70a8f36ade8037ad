#pragma once

#include "common/ColorVision.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The contrast tool window: the current colour as text on the reference colour and the other way
// round, their contrast ratio and which of the WCAG levels the pair passes. A tool window of its
// owner, shown beside it; it reports the colours the user gives it by signals and changes nothing
// else itself.
class frmContrast : public QWidget {
    Q_OBJECT

public:
    explicit frmContrast(QWidget* owner);
    ~frmContrast() override;

    std::int32_t Current() const { return m_current; }
    void SetCurrent(std::int32_t color);
    std::int32_t Reference() const { return m_reference; }
    void SetReference(std::int32_t color);
    // How the samples are drawn; the colours, codes and ratio stay those of the colours themselves.
    void SetVision(colorvision::Vision vision);
    // Off while a picture of the screen is taken, which must hold the colours themselves: the
    // samples are then drawn as they are, and the vision and its note stay. Repaints at once.
    void SetSimulationShown(bool shown);

    // Shows the window and brings it to the front. The first time it opens at `place` (its frame's
    // top-left in pixels) moved onto its screen, or beside its owner without one, no larger than
    // the screen's work area (its contents scroll above the buttons where they do not fit); later
    // it stays where the user left it.
    void Open(std::optional<QPoint> place);
    // Where the window's frame is, to open there next time; nothing before it first opened.
    std::optional<QPoint> Place() const;

signals:
    // The reference was changed in the window (button, typed code, drop, exchange).
    void ReferenceChanged(std::int32_t color);
    // The exchange button: the reference should become the current colour; the window has
    // already taken the current colour as its reference.
    void CurrentWanted(std::int32_t color);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    class Sample;

    void takeCurrent();
    void exchange();
    void referenceTyped();
    void setReferenceFromUser(std::int32_t color);
    void showPair();

    std::int32_t m_current = 0;
    std::int32_t m_reference = 0xFFFFFF;
    colorvision::Vision m_vision = colorvision::Vision::Normal;
    bool m_simulationShown = true;
    bool m_placed = false;

    // children of the window
    QLineEdit* m_currentCode = nullptr;
    QLineEdit* m_referenceCode = nullptr;
    std::array<Sample*, 2> m_samples{}; // current on reference, reference on current
    QLabel* m_ratio = nullptr;
    std::array<QLabel*, colorvision::kCriteria.size()> m_results{};
    QLabel* m_visionNote = nullptr;
    QPushButton* m_takeCurrent = nullptr;
    QPushButton* m_exchange = nullptr;
};
