/*
 * Carries out Win32-style window calls on Qt widgets. hwndOf gives a widget a numeric handle and a
 * record of what Qt does not keep (styles, window procedure, window menu), and the other calls
 * find that record again by handle, mostly answering 0 once the widget is gone. Messages run
 * synchronously from SendMessageA to the record's procedure, with DefWindowProcA as the default
 * end of the chain. Style and menu changes reach Qt through applyDecoration, and flags set
 * directly on the widget come back through syncWithFlags. A procedure may destroy its window, so
 * code that goes on after a message looks the record up again.
 */
#include "platform/forms/WindowSystem.h"

#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowDecoration.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

struct WindowRecord {
    QPointer<QWidget> widget;
    LONG_PTR wndProc = 0;
    LONG_PTR style = 0;
    LONG_PTR exStyle = 0;
    LONG_PTR toolbarStyle = 0;
    Qt::WindowFlags flagsSeen;    // the flags the styles were last brought in line with
    bool menuMade = false;        // the window menu was asked for and may differ from the standard
    std::vector<UINT> windowMenu; // command identifiers in order; 0 is a separator
    HMENU menuHandle = 0;
    bool urgent = false;
};

// Handles are counted upwards and not reused, so a stale one finds nothing rather than another
// window. References into an unordered_map survive insertions, so a record pointer stays good
// while other widgets get handles; only erasing its own entry ends it.
struct Registry {
    std::unordered_map<HWND, WindowRecord> byHandle;
    std::unordered_map<const QWidget*, HWND> byWidget;
    std::unordered_map<HMENU, HWND> menus;
    HWND next = 0x1000;
    HMENU nextMenu = 0x2000;
};

Registry& registry() {
    static Registry r;
    return r;
}

// A record whose widget is already gone counts as absent, so callers may use rec->widget without a
// null check of their own.
WindowRecord* recordOf(HWND hwnd) {
    auto& r = registry();
    auto it = r.byHandle.find(hwnd);
    if (it == r.byHandle.end() || it->second.widget.isNull()) return nullptr;
    return &it->second;
}

// The styles a window's Qt flags stand for. A plain window without customised hints gets the
// window manager's full decoration.
LONG_PTR styleFromFlags(const QWidget* w) {
    if (!w->isWindow()) return WS_CHILD;
    LONG_PTR style = 0;
    const Qt::WindowFlags f = w->windowFlags();
    const bool customised = f.testFlag(Qt::CustomizeWindowHint);
    if (!(f & Qt::FramelessWindowHint) && (!customised || f.testFlag(Qt::WindowTitleHint)))
        style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    // A dialog's type contains the Window bit, so the whole type is compared under the mask: a
    // dialog gets a box only from its explicit hint.
    const bool plainWindow = (f & Qt::WindowType_Mask) == Qt::Window && !customised;
    if (plainWindow || (f & Qt::WindowMinimizeButtonHint)) style |= WS_MINIMIZEBOX;
    if (plainWindow || (f & Qt::WindowMaximizeButtonHint)) style |= WS_MAXIMIZEBOX;
    return style;
}

LONG_PTR exStyleFromFlags(const QWidget* w) {
    if (!w->isWindow()) return 0;
    LONG_PTR ex = 0;
    const Qt::WindowFlags f = w->windowFlags();
    if (f & Qt::WindowStaysOnTopHint) ex |= WS_EX_TOPMOST;
    // A top-level window with a parent that is not a tool window gets neither style.
    if ((f & Qt::WindowType_Mask) == Qt::Tool)
        ex |= WS_EX_TOOLWINDOW;
    else if (!w->parentWidget())
        ex |= WS_EX_APPWINDOW;
    return ex;
}

// Code that set Qt flags directly (rather than through the styles) changed the caption buttons
// or the topmost state: the styles follow.
void syncWithFlags(WindowRecord& rec) {
    const Qt::WindowFlags now = rec.widget->windowFlags();
    if (now == rec.flagsSeen) return;
    constexpr LONG_PTR boxes = WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Only the two box bits are taken from the flags. The other bits stay as SetWindowLongA stored
    // them, even those Qt has no flag for.
    rec.style = (rec.style & ~boxes) | (styleFromFlags(rec.widget) & boxes);
    rec.exStyle = (rec.exStyle & ~WS_EX_TOPMOST) | (exStyleFromFlags(rec.widget) & WS_EX_TOPMOST);
    rec.flagsSeen = now;
}

// The order matters to callers that remove by position: Close is at 6, behind the separator at 5.
std::vector<UINT> standardWindowMenu() {
    return {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE};
}

// Until GetSystemMenu makes the menu the list is empty, and the standard menu counts as present.
bool menuHolds(const WindowRecord& rec, UINT command) {
    if (!rec.menuMade) return true;
    return std::find(rec.windowMenu.begin(), rec.windowMenu.end(), command) != rec.windowMenu.end();
}

void applyDecoration(WindowRecord& rec) {
    QWidget* w = rec.widget;
    if (!w || !w->isWindow()) return;
    detail::Decoration d;
    d.style = rec.style;
    d.exStyle = rec.exStyle;
    d.minimizeCommand = menuHolds(rec, SC_MINIMIZE);
    d.maximizeCommand = menuHolds(rec, SC_MAXIMIZE);
    d.closeCommand = menuHolds(rec, SC_CLOSE);
    const Qt::WindowFlags flags = detail::windowFlagsFor(w->windowFlags(), d);
    detail::setWindowFlagsInPlace(w, flags);
    // Noting the flags just set keeps syncWithFlags from taking them for a direct change. With
    // Minimize removed from the menu, for example, the button hint is off while the style must
    // keep WS_MINIMIZEBOX.
    rec.flagsSeen = w->windowFlags();
}

WindowRecord* recordOfMenu(HMENU menu) {
    auto& r = registry();
    auto it = r.menus.find(menu);
    return it == r.menus.end() ? nullptr : recordOf(it->second);
}

// A limit change holds from the next sizing; this is set while a sizing is about to happen.
bool s_sizing = false;

// What the window system does around a top-level window on its own: refuse the user's close when
// the window menu has no Close, hold a user's sizing to the limits, and stop asking for attention
// once the window is active.
class WindowWatch final : public QObject {
public:
    // The watch is a child of the window and dies with it. It keeps the handle rather than a
    // record pointer and looks the record up at each event.
    WindowWatch(QWidget* window, HWND hwnd) : QObject(window), m_hwnd(hwnd) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::Close:
            // Only a close that comes from the window system is spontaneous; the program's own
            // close() still goes through without a Close command.
            if (e->spontaneous()) {
                const WindowRecord* rec = recordOf(m_hwnd);
                if (rec && !menuHolds(*rec, SC_CLOSE)) {
                    e->ignore();
                    return true;
                }
            }
            break;
        case QEvent::Resize:
            if (e->spontaneous()) RequerySizeLimitsForSizing(m_hwnd);
            break;
        case QEvent::WindowActivate:
            if (WindowRecord* rec = recordOf(m_hwnd); rec && rec->urgent) {
                rec->urgent = false;
                Seam<WindowManagerHints>::get().setUrgent(rec->widget, false);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    HWND m_hwnd;
};

void sendShowWindow(HWND hwnd, bool show) {
    SendMessageA(hwnd, WM_SHOWWINDOW, show ? 1 : 0, 0);
}

// Sets the attribute and the native window's property for the one show() call, then puts both back
// so that later shows activate as before.
void showWithoutActivating(QWidget* w) {
    // Qt reads the attribute only when it creates the native window; a window that exists already
    // is told through the property its platform plugin reads when mapping.
    static const char* const property = "_q_showWithoutActivating";
    const bool before = w->testAttribute(Qt::WA_ShowWithoutActivating);
    QWindow* handle = w->windowHandle();
    const QVariant handleBefore = handle ? handle->property(property) : QVariant();
    w->setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (handle) handle->setProperty(property, true);
    w->show();
    w->setAttribute(Qt::WA_ShowWithoutActivating, before);
    // Showing may replace the native window, so the property is restored only if the handle is
    // still the widget's. An invalid saved value removes the property again.
    if (handle && w->windowHandle() == handle) handle->setProperty(property, handleBefore);
}

LONG_PTR defaultProc() {
    return reinterpret_cast<LONG_PTR>(&DefWindowProcA);
}

LRESULT editMessage(QLineEdit* edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case EM_SETSEL: {
        const int length = edit->text().size();
        const auto start = static_cast<std::intptr_t>(wParam);
        if (start < 0) { // -1 removes the selection
            edit->deselect();
            return 0;
        }
        // Both ends are cut to the text: with 5 characters, 2 to 10 selects 3 from position 2. A
        // negative end means the end of the text. An end before the start gives a negative length,
        // which QLineEdit accepts.
        const int from = static_cast<int>(qMin<std::intptr_t>(start, length));
        const int to = lParam < 0 ? length : static_cast<int>(qMin<std::intptr_t>(lParam, length));
        edit->setSelection(from, to - from);
        return 0;
    }
    case WM_CUT:
        if (!edit->isReadOnly()) edit->cut();
        return 0;
    case WM_COPY:
        edit->copy();
        return 0;
    case WM_PASTE:
        if (!edit->isReadOnly()) edit->paste();
        return 0;
    case WM_CLEAR:
        // Without a selection del() would delete the character after the cursor, so the selection
        // is checked first.
        if (!edit->isReadOnly() && edit->hasSelectedText()) edit->del();
        return 0;
    default:
        return 0;
    }
}

void applyToolbarStyle(QToolBar* bar, LONG_PTR style) {
    const bool flat = (style & TBSTYLE_FLAT) != 0;
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        button->setAutoRaise(flat);
    bar->update();
}

} // namespace

// Returns the same handle for a widget on every call, and makes the record and handle on the first
// one. The styles start from the widget's flags at that moment.
HWND hwndOf(const QWidget* widget) {
    if (!widget) return 0;
    auto& r = registry();
    if (auto it = r.byWidget.find(widget); it != r.byWidget.end()) return it->second;
    const HWND h = r.next++;
    WindowRecord rec;
    rec.widget = const_cast<QWidget*>(widget);
    rec.wndProc = defaultProc();
    rec.style = styleFromFlags(widget);
    rec.exStyle = exStyleFromFlags(widget);
    rec.flagsSeen = widget->windowFlags();
    if (qobject_cast<const QToolBar*>(widget))
        rec.toolbarStyle = 0x0001; // plain buttons, not flat, until told otherwise
    r.byHandle.emplace(h, rec);
    r.byWidget.emplace(widget, h);
    // The widget pointer serves only as a key here and is not dereferenced. Erasing it matters
    // because a later widget may get the same address and would otherwise inherit this handle.
    QObject::connect(widget, &QObject::destroyed, qApp, [widget, h] {
        auto& reg = registry();
        // The menu entry goes first, since its handle is known only from the record erased below.
        if (auto it = reg.byHandle.find(h); it != reg.byHandle.end() && it->second.menuHandle)
            reg.menus.erase(it->second.menuHandle);
        reg.byWidget.erase(widget);
        reg.byHandle.erase(h);
    });
    if (widget->isWindow()) new WindowWatch(const_cast<QWidget*>(widget), h);
    return h;
}

QWidget* widgetOf(HWND hwnd) {
    WindowRecord* rec = recordOf(hwnd);
    return rec ? rec->widget.data() : nullptr;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return rec->wndProc;
    case GWL_STYLE:
        syncWithFlags(*rec);
        // Visibility is read from the widget at each call, so showing or hiding it through Qt
        // needs no update of the record.
        return rec->style | (rec->widget->isVisible() ? WS_VISIBLE : 0);
    case GWL_EXSTYLE:
        syncWithFlags(*rec);
        return rec->exStyle;
    default:
        return 0;
    }
}

// Returns the previous value, which for a procedure is what the new one passes to CallWindowProcA
// to go on with the chain. A style change is announced, stored, applied to the Qt flags and then
// reported.
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec) return 0;
    if (index == GWL_WNDPROC) {
        const LONG_PTR previous = rec->wndProc;
        rec->wndProc = value ? value : defaultProc();
        // The new procedure may answer WM_GETMINMAXINFO differently, so the limits are asked for
        // again at once.
        RequerySizeLimits(hwnd);
        return previous;
    }
    if (index != GWL_STYLE && index != GWL_EXSTYLE) return 0;
    // Picks up flags set directly on the widget first; otherwise the previous value would be out
    // of date and applyDecoration would undo them.
    syncWithFlags(*rec);
    const bool styleIndex = index == GWL_STYLE;
    const LONG_PTR previous = styleIndex ? rec->style : rec->exStyle;
    // GetWindowLongA adds WS_VISIBLE to what it returns, so a caller that reads, changes one bit
    // and writes back passes it in again; it is dropped here.
    STYLESTRUCT change{static_cast<std::uint32_t>(previous),
                       static_cast<std::uint32_t>(styleIndex ? value & ~WS_VISIBLE : value)};
    SendMessageA(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(static_cast<std::intptr_t>(index)),
                 reinterpret_cast<LPARAM>(&change));
    rec = recordOf(hwnd); // the procedure may have ended the window
    if (!rec) return 0;
    // The procedure can alter styleNew while handling WM_STYLECHANGING, so its value is stored
    // rather than the caller's.
    const LONG_PTR next = static_cast<LONG_PTR>(change.styleNew);
    (styleIndex ? rec->style : rec->exStyle) = next;
    applyDecoration(*rec);
    // The exclusive or leaves the bit set only if it changed, so the taskbar is not told again of
    // a state it already has.
    if (!styleIndex && ((previous ^ next) & WS_EX_APPWINDOW))
        Seam<WindowManagerHints>::get().setShowInTaskbar(rec->widget,
                                                         (next & WS_EX_APPWINDOW) != 0);
    change.styleOld = static_cast<std::uint32_t>(previous);
    SendMessageA(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(static_cast<std::intptr_t>(index)),
                 reinterpret_cast<LPARAM>(&change));
    // WM_STYLECHANGED may also have ended the window, hence another lookup. WS_VISIBLE is added so
    // that the result matches what GetWindowLongA would have returned.
    if (styleIndex && (rec = recordOf(hwnd)) && rec->widget->isVisible())
        return previous | WS_VISIBLE;
    return previous;
}

LRESULT CallWindowProcA(LONG_PTR proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto fn = reinterpret_cast<WNDPROC>(proc ? proc : defaultProc());
    return fn(hwnd, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec) return 0;
    return CallWindowProcA(rec->wndProc, hwnd, msg, wParam, lParam);
}

// Handles edits and toolbars by their widget class, and otherwise only the caption drag. Other
// messages get 0 and leave the data behind lParam untouched.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec) return 0;
    QWidget* w = rec->widget;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return editMessage(edit, msg, wParam, lParam);
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
        if (msg == TB_GETSTYLE) return rec->toolbarStyle;
        if (msg == TB_SETSTYLE) {
            rec->toolbarStyle = lParam;
            applyToolbarStyle(bar, lParam);
        }
        return 0;
    }
    // Code that calls ReleaseCapture and then sends this message lets the user drag the window
    // from any point inside it, even without a caption.
    if (msg == WM_NCLBUTTONDOWN && wParam == HTCAPTION && w->isWindow()) {
        detail::startCaptionDrag(w);
        return 0;
    }
    return 0; // WM_GETMINMAXINFO: the system's values stand
}

HWND GetWindow(HWND hwnd, int command) {
    QWidget* w = widgetOf(hwnd);
    if (!w || command != GW_CHILD) return 0;
    const auto children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The child gets a handle here if it had none.
    return children.isEmpty() ? 0 : hwndOf(children.first());
}

// The first call without revert makes the window's own copy of the menu; later ones return the
// same handle. Reverting refills the list, applies it and returns 0, while a handle given out
// earlier stays valid.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec || !rec->widget->isWindow()) return 0;
    if (revert) {
        if (rec->menuMade) {
            rec->windowMenu = standardWindowMenu();
            applyDecoration(*rec);
        }
        return 0;
    }
    if (!rec->menuMade) {
        rec->menuMade = true;
        rec->windowMenu = standardWindowMenu();
    }
    if (!rec->menuHandle) {
        auto& r = registry();
        rec->menuHandle = r.nextMenu++;
        r.menus.emplace(rec->menuHandle, hwnd);
    }
    return rec->menuHandle;
}

// The flags decide whether the number is an index or a command. The caption buttons follow at the
// next applyDecoration, for instance through DrawMenuBar, but WindowWatch reads the list directly
// and refuses a user's close as soon as Close is gone.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    WindowRecord* rec = recordOfMenu(menu);
    if (!rec) return 0;
    auto& items = rec->windowMenu;
    if (flags & MF_BYPOSITION) {
        if (position >= items.size()) return 0;
        // Later entries move down: with the separator at 5 removed, Close goes from 6 to 5.
        // Callers that remove several by position work from the end.
        items.erase(items.begin() + position);
        return 1;
    }
    const auto it = std::find(items.begin(), items.end(), position);
    if (it == items.end()) return 0;
    items.erase(it);
    return 1;
}

int GetMenuItemCount(HMENU menu) {
    const WindowRecord* rec = recordOfMenu(menu);
    return rec ? static_cast<int>(rec->windowMenu.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    const WindowRecord* rec = recordOfMenu(menu);
    if (!rec || position < 0 || position >= static_cast<int>(rec->windowMenu.size()))
        return 0xFFFFFFFFu;
    return rec->windowMenu[static_cast<std::size_t>(position)];
}

BOOL DrawMenuBar(HWND hwnd) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec) return 0;
    // Must come before applyDecoration, which would otherwise write the older styles over flags
    // the program set directly.
    syncWithFlags(*rec);
    applyDecoration(*rec);
    return 1;
}

// Returns whether the window was visible before the call, not whether the call worked.
// WM_SHOWWINDOW is sent only when the visibility is about to change, and before it does.
BOOL ShowWindow(HWND hwnd, int command) {
    QWidget* w = widgetOf(hwnd);
    if (!w) return 0;
    const bool wasVisible = w->isVisible();
    switch (command) {
    case SW_HIDE:
        if (wasVisible) {
            sendShowWindow(hwnd, false);
            // The procedure may have destroyed the window during the message, so the widget is
            // looked up again.
            if ((w = widgetOf(hwnd))) w->hide();
        }
        break;
    case SW_SHOWNORMAL:
    case SW_SHOWNOACTIVATE:
    case SW_SHOW:
        if (!wasVisible) {
            sendShowWindow(hwnd, true);
            if (!(w = widgetOf(hwnd))) break;
        }
        // A window already visible takes the plain show() path for SW_SHOWNOACTIVATE.
        // SW_SHOWNORMAL also brings back a visible window that is minimised or maximised.
        if (command == SW_SHOWNOACTIVATE && !wasVisible)
            showWithoutActivating(w);
        else if (command == SW_SHOWNORMAL)
            w->showNormal();
        else
            w->show();
        break;
    default:
        break;
    }
    return wasVisible ? 1 : 0;
}

BOOL IsWindowVisible(HWND hwnd) {
    const QWidget* w = widgetOf(hwnd);
    return w && w->isVisible() ? 1 : 0;
}

bool TaskbarNeedsTheWindowShownAgain() {
    return !CompositorPlacesWindows() &&
           !Seam<WindowManagerHints>::get().taskbarHearsOfShownWindows();
}

// Works in a fixed order: topmost state, place and size, visibility, then activation. Each step
// can be switched off by its flag, and an insertAfter other than the two topmost values does not
// restack.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec) return 0;
    QWidget* w = rec->widget;
    if (w->isWindow() && CompositorPlacesWindows()) {
        // Changing the stay-on-top hint would only make Qt create the surface anew; a place asked
        // for would be ignored; a full-screen window keeps the size the compositor gave it.
        flags |= SWP_NOZORDER | SWP_NOMOVE;
        if (w->isFullScreen()) flags |= SWP_NOSIZE;
    }
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) &&
        w->isWindow()) {
        syncWithFlags(*rec);
        const LONG_PTR ex = insertAfter == HWND_TOPMOST ? (rec->exStyle | WS_EX_TOPMOST)
                                                        : (rec->exStyle & ~WS_EX_TOPMOST);
        if (ex != rec->exStyle) {
            rec->exStyle = ex;
            applyDecoration(*rec);
        }
    }
    const bool move = !(flags & SWP_NOMOVE);
    const bool size = !(flags & SWP_NOSIZE);
    if (move || size) {
        if (auto* form = qobject_cast<Form*>(w)) {
            // Form::Move takes twips, so pixels are multiplied: at 15 twips a pixel, 100 becomes
            // 1500. kKeep stands for a value the flags leave alone.
            const double tx = Screen::TwipsPerPixelX();
            const double ty = Screen::TwipsPerPixelY();
            form->Move(move ? x * tx : Form::kKeep, move ? y * ty : Form::kKeep,
                       size ? cx * tx : Form::kKeep, size ? cy * ty : Form::kKeep);
        } else if (w->isWindow()) {
            const QRect frame = w->frameGeometry();
            // The size asked for includes the frame, while resize() takes it without. With a frame
            // adding 16 by 39, a request for 400 x 300 resizes to 384 x 261, and never below 0.
            const QSize extra = frame.size() - w->size();
            if (move) w->move(x, y);
            if (size) w->resize(std::max(0, cx - extra.width()), std::max(0, cy - extra.height()));
        } else {
            w->setGeometry(move ? x : w->x(), move ? y : w->y(), size ? cx : w->width(),
                           size ? cy : w->height());
        }
    }
    if (flags & SWP_HIDEWINDOW) {
        ShowWindow(hwnd, SW_HIDE);
    } else if (flags & SWP_SHOWWINDOW) {
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNOACTIVATE : SW_SHOW);
    }
    // Showing or hiding sends messages that may end the window, so it is looked up again. A hidden
    // window is neither raised nor activated.
    if (!(flags & SWP_NOACTIVATE) && (w = widgetOf(hwnd)) && w->isWindow() && w->isVisible()) {
        w->raise();
        w->activateWindow();
    }
    return 1;
}

// Sets the attention state to the argument rather than toggling it, and returns the state before.
// WindowWatch clears it when the window becomes active.
BOOL FlashWindow(HWND hwnd, BOOL invert) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec || !rec->widget->isWindow()) return 0;
    const bool before = rec->urgent;
    rec->urgent = invert != 0;
    Seam<WindowManagerHints>::get().setUrgent(rec->widget, rec->urgent);
    return before ? 1 : 0;
}

BOOL ReleaseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
    return 1;
}

BOOL SystemParametersInfoA(UINT action, UINT, void* pvParam, UINT) {
    if (action != SPI_GETWORKAREA || !pvParam) return 0;
    const QRect area = Seam<WorkArea>::get().pixels();
    // RECT's right and bottom lie one past the area, while QRect::right() is the last pixel
    // inside, so they are computed: left 0 and width 1920 give 1920, not 1919.
    RECT rc{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    std::memcpy(pvParam, &rc, sizeof rc);
    return 1;
}

void RequerySizeLimitsForSizing(HWND hwnd) {
    // The old value is put back rather than false, because the procedure run inside may itself
    // start another requery.
    const bool before = s_sizing;
    s_sizing = true;
    RequerySizeLimits(hwnd);
    s_sizing = before;
}

// Fills in default limits, lets the window procedure change them through WM_GETMINMAXINFO, and
// hands the result to the form as outer sizes. Widgets that are not a Form are left alone.
void RequerySizeLimits(HWND hwnd) {
    auto* form = qobject_cast<Form*>(widgetOf(hwnd));
    if (!form) return;
    MINMAXINFO mmi{};
    const QScreen* screen = form->screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    mmi.ptMaxSize = {screenSize.width(), screenSize.height()};
    mmi.ptMinTrackSize = {0, 0};
    mmi.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    const QMargins m = form->outerMargins();
    // Limits of 0 (a control whose maximum was never set) would leave a window of no size, which
    // the window system cannot show at all: the frame and one pixel of client area remain.
    const QSize smallest(m.left() + m.right() + 1, m.top() + m.bottom() + 1);
    QSize minOuter = QSize(mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y).expandedTo(smallest);
    QSize maxOuter(mmi.ptMaxTrackSize.x, mmi.ptMaxTrackSize.y);
    if (!s_sizing && form->isVisible()) {
        // Changing the limits does not size the window; the next sizing meets them.
        const QSize outer = form->size().grownBy(m);
        // A visible window 300 wide whose new minimum is 400 gets 300 for now, so Qt does not
        // enlarge it. The next sizing comes with s_sizing set and applies the 400.
        minOuter = minOuter.boundedTo(outer);
        maxOuter = maxOuter.expandedTo(outer);
    }
    form->applySizeLimits(minOuter, maxOuter);
}

} // namespace platform
