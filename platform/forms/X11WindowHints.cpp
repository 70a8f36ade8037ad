// The window manager's X11 protocol: the taskbar state and the urgency hint, which Qt 6.4
// does not offer.
#include "platform/base/Session.h"
#include "platform/forms/WindowDecoration.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace platform::detail {

namespace {

// The first two are actions for the first data word of a _NET_WM_STATE message; the third goes
// into its fourth word and marks the request as coming from an ordinary application.
constexpr std::uint32_t NetWmStateRemove = 0;
constexpr std::uint32_t NetWmStateAdd = 1;
constexpr std::uint32_t SourceApplication = 1;
constexpr std::uint32_t UrgencyHint = 1u << 8; // XUrgencyHint in WM_HINTS.flags
// Serves both as the read length, which xcb counts in 32-bit units, and as the number of elements
// written back.
constexpr int WmHintsLength = 9;               // CARD32 fields of WM_HINTS

// An xcb reply is allocated with malloc and belongs to the caller, so it has to go to free and not
// to delete. A null reply is held as null, which the callers test.
struct Reply {
    template <class T> static std::unique_ptr<T, decltype(&std::free)> take(T* reply) {
        return std::unique_ptr<T, decltype(&std::free)>(reply, &std::free);
    }
};

class X11WindowManagerHints;

// Keeps what the program asked of one window across unmapping: the window manager forgets a
// window's state when it is withdrawn, and hiding and showing a window is how the taskbar learns
// of a change.
class TaskbarWatch final : public QObject {
public:
    // The window is the QObject parent, so the watch goes away with it. The hints object is held
    // by reference and must outlive the watch, whose event filter calls back into it.
    TaskbarWatch(QWidget* window, X11WindowManagerHints& hints)
        : QObject(window), m_window(window), m_hints(hints) {
        window->installEventFilter(this);
    }
    bool showInTaskbar = true;
    void watchNativeWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* m_window;
    // The native window can be replaced or destroyed while the widget lives on, and this pointer
    // then turns null instead of dangling.
    QPointer<QWindow> m_native;
    X11WindowManagerHints& m_hints;
};

// Talks to the window manager over a borrowed connection. State is written straight into the
// window's property while the window is unmapped and requested by message once it is mapped; a
// TaskbarWatch per window repeats the request around each showing.
class X11WindowManagerHints final : public WindowManagerHints {
public:
    explicit X11WindowManagerHints(xcb_connection_t* connection) : m_c(connection) {
        m_netWmState = atom("_NET_WM_STATE");
        m_skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
        m_netSupported = atom("_NET_SUPPORTED");
    }

    // The wish is stored in the watch before the native window is looked up, so a call made too
    // early still takes effect at the next Show event. Child widgets are ignored.
    void setShowInTaskbar(QWidget* window, bool show) override {
        if (!window || !window->isWindow()) return;
        // A null entry means either a first request or a destroyed window whose address a new
        // widget now has; both get a fresh watch.
        QPointer<TaskbarWatch>& watch = m_watches[window];
        if (!watch) watch = new TaskbarWatch(window, *this);
        watch->showInTaskbar = show;
        watch->watchNativeWindow();
        const xcb_window_t id = nativeId(window);
        if (!id) return; // written when the window is first shown
        if (window->isVisible())
            sendSkipTaskbar(id, !show);
        else
            writeSkipTaskbar(id, !show);
    }

    // Reads WM_HINTS, changes one flag and writes the whole property back, so that the other hints
    // in it survive. Nothing is remembered: without a native window the request is dropped.
    void setUrgent(QWidget* window, bool urgent) override {
        const xcb_window_t id = nativeId(window);
        if (!id) return;
        // Starts as zeros, so a missing or shorter property leaves the remaining fields at zero.
        std::array<std::uint32_t, WmHintsLength> hints{};
        auto cookie =
            xcb_get_property(m_c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, WmHintsLength);
        if (auto reply = Reply::take(xcb_get_property_reply(m_c, cookie, nullptr));
            reply && reply->format == 32 && reply->type == XCB_ATOM_WM_HINTS) {
            const auto* values =
                static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
            // The value length is in bytes: a full property of 36 bytes gives 9 fields. The
            // minimum keeps the copy inside the array.
            const int n =
                std::min<int>(WmHintsLength, xcb_get_property_value_length(reply.get()) / 4);
            std::copy(values, values + n, hints.begin());
        }
        // With flags 3, marking gives 3 | 256 = 259 and unmarking gives 3 again; an unchanged
        // value saves the write.
        const std::uint32_t flags = urgent ? (hints[0] | UrgencyHint) : (hints[0] & ~UrgencyHint);
        if (flags == hints[0]) return;
        hints[0] = flags;
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                            32, WmHintsLength, hints.data());
        xcb_flush(m_c);
    }

    // Before the window is mapped: the window manager reads the state when it takes the window.
    void writeSkipTaskbar(xcb_window_t id, bool skip) {
        // The other states in the list are kept, since the property is replaced as a whole below.
        std::vector<xcb_atom_t> atoms = netWmState(id);
        const auto it = std::find(atoms.begin(), atoms.end(), m_skipTaskbar);
        const bool has = it != atoms.end();
        // Past this line an unwanted atom is known to be in the list, so the erase has a valid
        // iterator.
        if (has == skip) return;
        if (skip)
            atoms.push_back(m_skipTaskbar);
        else
            atoms.erase(it);
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, id, m_netWmState, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
        // xcb buffers requests; without the flush this one could wait until something else sends
        // the buffer.
        xcb_flush(m_c);
    }

    // A mapped window asks the window manager, which then updates the property itself.
    void sendSkipTaskbar(xcb_window_t id, bool skip) {
        // The message has to go to the root of the screen the window is on, and the tree reply
        // names it. No reply means the window is gone or the connection has failed.
        auto tree = Reply::take(xcb_query_tree_reply(m_c, xcb_query_tree(m_c, id), nullptr));
        if (!tree) return;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = m_netWmState;
        event.data.data32[0] = skip ? NetWmStateAdd : NetWmStateRemove;
        event.data.data32[1] = m_skipTaskbar;
        event.data.data32[2] = 0;
        event.data.data32[3] = SourceApplication;
        // The window manager selects these substructure events on the root window, which is how
        // the message reaches it.
        xcb_send_event(m_c, 0, tree->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_c);
    }

    // Once the window manager has taken the window: ask again if it lost what we asked for.
    void reconcileSkipTaskbar(xcb_window_t id, bool skip) {
        // Compares the property with the wish and sends a message only on a difference, so
        // repeated Expose events cause no further traffic once the two agree.
        const std::vector<xcb_atom_t> atoms = netWmState(id);
        const bool has = std::find(atoms.begin(), atoms.end(), m_skipTaskbar) != atoms.end();
        if (has != skip) sendSkipTaskbar(id, skip);
    }

    // True when the root window's _NET_SUPPORTED list names the skip-taskbar state. A missing or
    // malformed list counts as no support.
    bool taskbarHearsOfShownWindows() override {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        if (!screen) return false;
        auto cookie =
            xcb_get_property(m_c, 0, screen->root, m_netSupported, XCB_ATOM_ATOM, 0, 4096);
        auto reply = Reply::take(xcb_get_property_reply(m_c, cookie, nullptr));
        if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM) return false;
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        return std::find(atoms, atoms + count, m_skipTaskbar) != atoms + count;
    }

    static xcb_window_t nativeId(QWidget* window) {
        QWindow* handle = window ? window->windowHandle() : nullptr;
        // The platform window is tested first because winId() would otherwise create one. 0 stands
        // for no native window yet.
        return handle && handle->handle() ? static_cast<xcb_window_t>(handle->winId()) : 0;
    }

private:
    xcb_atom_t atom(const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet. A failed request
        // yields XCB_ATOM_NONE.
        auto cookie = xcb_intern_atom(m_c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        auto reply = Reply::take(xcb_intern_atom_reply(m_c, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // Returns an empty list when the property is missing, has another type or cannot be read,
    // which the callers treat as no state set.
    std::vector<xcb_atom_t> netWmState(xcb_window_t id) {
        std::vector<xcb_atom_t> atoms;
        auto cookie = xcb_get_property(m_c, 0, id, m_netWmState, XCB_ATOM_ATOM, 0, 1024);
        if (auto reply = Reply::take(xcb_get_property_reply(m_c, cookie, nullptr));
            reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* values =
                static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
        }
        return atoms;
    }

    xcb_connection_t* m_c;
    QHash<const QWidget*, QPointer<TaskbarWatch>> m_watches; // an entry goes null with its window
    xcb_atom_t m_netWmState = XCB_ATOM_NONE;
    xcb_atom_t m_skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t m_netSupported = XCB_ATOM_NONE;
};

bool TaskbarWatch::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_window && e->type() == QEvent::Show) {
        // Sent after the native window exists and before it is mapped; Qt merges what it finds.
        watchNativeWindow();
        // The native window may be new at this Show, so the stored wish is written again each
        // time.
        if (const xcb_window_t id = X11WindowManagerHints::nativeId(m_window))
            m_hints.writeSkipTaskbar(id, !showInTaskbar);
    } else if (watched == m_native && e->type() == QEvent::Expose && m_native->isExposed()) {
        if (const xcb_window_t id = X11WindowManagerHints::nativeId(m_window))
            m_hints.reconcileSkipTaskbar(id, !showInTaskbar);
    }
    // The watch only listens; returning false lets the event go on to its receiver.
    return false;
}

// Moves the filter from the old native window to the present one. Calling it again with the same
// window does nothing, so each event is filtered once.
void TaskbarWatch::watchNativeWindow() {
    QWindow* handle = m_window->windowHandle();
    if (handle == m_native) return;
    if (m_native) m_native->removeEventFilter(this);
    m_native = handle;
    if (handle) handle->installEventFilter(this);
}

} // namespace

std::unique_ptr<WindowManagerHints> makeX11WindowManagerHints() {
    // Without an X11 connection the result is null, so callers must allow for having no hints
    // object.
    xcb_connection_t* connection = X11Connection();
    if (!connection) return nullptr;
    return std::make_unique<X11WindowManagerHints>(connection);
}

} // namespace platform::detail
