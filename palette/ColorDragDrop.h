#pragma once

#include "platform/base/Seam.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QMouseEvent;
class QWidget;

// Colours carried by drag and drop, between our own widgets and to and from other programs: as
// Qt's colour type (application/x-color) and as the text #RRGGBB.
namespace colordrag {
std::unique_ptr<QMimeData> MimeDataOf(std::int32_t color);
// The colour a drop carries, or nothing when it carries none (text that is not a code).
std::optional<std::int32_t> ColorOf(const QMimeData& data);
} // namespace colordrag

// Runs a drag of the data from the source widget until it is dropped or given up. The real one is
// QDrag's; tests install one that records what would have been dragged.
class DragLauncher {
public:
    virtual ~DragLauncher() = default;
    virtual void run(QWidget& source, std::unique_ptr<QMimeData> data) = 0;
};

// Lets a widget give colours to drags and take colours dropped on it, as an event filter.
//
// A left press where colorAt gives a colour is kept from the widget until the pointer has moved by
// the system's drag distance, when the colour is dragged; a release before that gives the widget
// the press and the release after all, so that a click stays a click. Elsewhere presses reach the
// widget at once. Drops that carry no colour are refused, which the pointer shows while over it.
//
// Where pressing and moving means something of its own to the widget (dragging out a block on the
// grid), the press must first be held still for the system's drag start time: a move before that
// gives the widget the press and the move, as if nothing had been watching.
//
// On the palette grid (AfterHold) a press held still on a cell of the selected block drags that
// cell's colour; a press that moves at once, or one elsewhere, selects as before.
class ColorDragDrop : public QObject {
    Q_OBJECT

public:
    using ColorAt = std::function<std::optional<std::int32_t>(QPoint)>;
    enum class Start { OnMove, AfterHold };

    ~ColorDragDrop() override;

    // Owned by the widget.
    static ColorDragDrop* Attach(QWidget& widget, ColorAt colorAt, Start start = Start::OnMove);

signals:
    // A colour was dropped at the position (widget pixels).
    void Dropped(QPoint position, std::int32_t color);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorDragDrop(QWidget& widget, ColorAt colorAt, Start start);
    // Hands the held press to the widget after all.
    void replayPress();

    QWidget& m_widget;
    ColorAt m_colorAt;
    Start m_start;
    std::unique_ptr<QMouseEvent> m_heldPress;
    std::int32_t m_heldColor = 0;
    QElapsedTimer m_heldFor;
    bool m_replaying = false;
};
