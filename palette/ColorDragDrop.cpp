/*
 * Lets a widget give and take colours by drag and drop, working as an event filter on it. A left
 * press on a colour is held back until its meaning is clear: enough movement turns it into a drag,
 * while a release, or with AfterHold a move that comes too early, replays it to the widget as an
 * ordinary press. A dropped colour is only reported through Dropped; the palette is not changed
 * here.
 */
#include "palette/ColorDragDrop.h"

#include "common/ColorCodes.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>

namespace colordrag {

std::unique_ptr<QMimeData> MimeDataOf(std::int32_t color) {
    auto data = std::make_unique<QMimeData>();
    // Carried both as a colour and as text, so a target that takes only text gets the code.
    data->setColorData(platform::toQColor(color));
    data->setText(colorcodes::HashCode(color));
    return data;
}

std::optional<std::int32_t> ColorOf(const QMimeData& data) {
    if (data.hasColor()) {
        const QColor color = qvariant_cast<QColor>(data.colorData());
        // An invalid colour falls through to the text instead of refusing the data.
        if (color.isValid()) return platform::fromQColor(color.toRgb());
    }
    if (data.hasText()) return colorcodes::ReadHashCode(data.text());
    return std::nullopt;
}

} // namespace colordrag

namespace {

// The drag shows a small square of the colour under the pointer.
class QtDragLauncher final : public DragLauncher {
public:
    void run(QWidget& source, std::unique_ptr<QMimeData> data) override {
        const std::optional<std::int32_t> color = colordrag::ColorOf(*data);
        auto* drag = new QDrag(&source);
        // Sized in device pixels: at a ratio of 2 the pixmap is 32 by 32 but is still drawn on as
        // 16 by 16, so the frame's coordinates hold at any ratio.
        QPixmap square(QSize(16, 16) * source.devicePixelRatio());
        square.setDevicePixelRatio(source.devicePixelRatio());
        square.fill(platform::toQColor(color.value_or(0)));
        {
            // The inner scope ends the painter before the pixmap is handed to the drag.
            QPainter frame(&square);
            frame.setPen(Qt::black);
            frame.drawRect(0, 0, 15, 15);
        }
        drag->setPixmap(square);
        // A negative hot spot sets the square 4 pixels right of and below the pointer, clear of
        // its tip.
        drag->setHotSpot(QPoint(-4, -4));
        // The drag owns the data from here, which is why the colour was read first.
        drag->setMimeData(data.release());
        drag->exec(Qt::CopyAction);
    }
};

} // namespace

template <> DragLauncher& platform::Seam<DragLauncher>::defaultInstance() {
    static QtDragLauncher launcher;
    return launcher;
}

ColorDragDrop::ColorDragDrop(QWidget& widget, ColorAt colorAt, Start start)
    : QObject(&widget), m_widget(widget), m_colorAt(std::move(colorAt)), m_start(start) {}

ColorDragDrop::~ColorDragDrop() = default;

ColorDragDrop* ColorDragDrop::Attach(QWidget& widget, ColorAt colorAt, Start start) {
    // The widget is the parent and deletes the component with itself; callers need not keep the
    // pointer.
    auto* component = new ColorDragDrop(widget, std::move(colorAt), start);
    widget.setAcceptDrops(true);
    widget.installEventFilter(component);
    return component;
}

// Needs a held press. It is taken out of m_heldPress before sending, and m_replaying makes the
// filter let it through rather than hold it again.
void ColorDragDrop::replayPress() {
    const std::unique_ptr<QMouseEvent> press = std::move(m_heldPress);
    m_replaying = true;
    QApplication::sendEvent(&m_widget, press.get());
    m_replaying = false;
}

bool ColorDragDrop::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_widget || m_replaying) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || press->modifiers() != Qt::NoModifier) break;
        const std::optional<std::int32_t> color = m_colorAt(press->position().toPoint());
        if (!color) break;
        // Qt's event lasts only for this call, so a copy is kept for the replay.
        m_heldPress.reset(press->clone());
        m_heldColor = *color;
        m_heldFor.start();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_heldPress) break;
        const auto* move = static_cast<QMouseEvent*>(event);
        if (!(move->buttons() & Qt::LeftButton)) { // the release went elsewhere
            m_heldPress.reset();
            break;
        }
        const QPoint moved = move->position().toPoint() - m_heldPress->position().toPoint();
        // The distance is the sum of both axes: with a limit of 10, a move by (4, 5) counts as 9
        // and stays hidden from the widget.
        if (moved.manhattanLength() < QApplication::startDragDistance()) return true;
        if (m_start == Start::AfterHold &&
            m_heldFor.elapsed() < QGuiApplication::styleHints()->startDragTime()) {
            replayPress(); // the widget takes this move as its own
            break;
        }
        // Cleared first because the drag runs its own event loop, and nothing arriving then may
        // find a press still held.
        m_heldPress.reset();
        platform::Seam<DragLauncher>::get().run(m_widget, colordrag::MimeDataOf(m_heldColor));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_heldPress) break;
        replayPress();
        break; // the release follows its press
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData() && colordrag::ColorOf(*drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::optional<std::int32_t> color =
            drop->mimeData() ? colordrag::ColorOf(*drop->mimeData()) : std::nullopt;
        if (!color) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        emit Dropped(drop->position().toPoint(), *color);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
