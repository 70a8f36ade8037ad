/*
 * Pairs small integer handles with Qt widgets and carries out style access, messages and
 * size-limit queries on them. hwndOf makes a record on first request; the other calls find it
 * through recordOf and answer 0 or do nothing for an unknown handle. A message goes from
 * SendMessageA to the procedure stored in the record, which is DefWindowProcA until SetWindowLongA
 * replaces it.
 */
#include "platform/WindowSystem.h"

#include "platform/Form.h"
#include "platform/WindowDecoration.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>
#include <unordered_map>

namespace platform {

namespace {

struct WindowRecord {
    QPointer<QWidget> widget;
    LONG_PTR wndProc = 0;
    LONG_PTR style = 0;
    LONG_PTR exStyle = 0;
    LONG_PTR toolbarStyle = 0;
};

struct Registry {
    std::unordered_map<HWND, WindowRecord> byHandle;
    std::unordered_map<const QWidget*, HWND> byWidget;
    // The counter only goes up, so a handle of a destroyed widget does not come to mean a later
    // one, and 0 stays free for "none".
    HWND next = 0x1000;
};

Registry& registry() {
    static Registry r;
    return r;
}

WindowRecord* recordOf(HWND hwnd) {
    auto& r = registry();
    auto it = r.byHandle.find(hwnd);
    // The QPointer turns null with its widget, so a record without a living widget counts as
    // unknown.
    if (it == r.byHandle.end() || it->second.widget.isNull())
        return nullptr;
    return &it->second;
}

LONG_PTR initialStyle(const QWidget* w) {
    if (!w->isWindow())
        return WS_CHILD;
    LONG_PTR style = 0;
    const Qt::WindowFlags f = w->windowFlags();
    if (!(f & Qt::FramelessWindowHint))
        style |= WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    if (f & Qt::WindowMinimizeButtonHint)
        style |= WS_MINIMIZEBOX;
    if (f & Qt::WindowMaximizeButtonHint)
        style |= WS_MAXIMIZEBOX;
    return style;
}

LONG_PTR initialExStyle(const QWidget* w) {
    if (!w->isWindow())
        return 0;
    LONG_PTR ex = 0;
    const Qt::WindowFlags f = w->windowFlags();
    if (f & Qt::WindowStaysOnTopHint)
        ex |= WS_EX_TOPMOST;
    // Qt::Tool shares bits with other window types, so the masked type is compared whole.
    if ((f & Qt::WindowType_Mask) == Qt::Tool)
        ex |= WS_EX_TOOLWINDOW;
    else if (!w->parentWidget())
        ex |= WS_EX_APPWINDOW;
    return ex;
}

LONG_PTR defaultProc() { return reinterpret_cast<LONG_PTR>(&DefWindowProcA); }

LRESULT editMessage(QLineEdit* edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case EM_SETSEL: {
        const int length = edit->text().size();
        const auto start = static_cast<std::intptr_t>(wParam);
        if (start < 0) { // -1 removes the selection
            edit->deselect();
            return 0;
        }
        // Both ends are cut to the text: with 5 characters, start 2 and end -1 select 3 characters
        // from 2, and start 9 becomes 5.
        const int from = static_cast<int>(qMin<std::intptr_t>(start, length));
        const int to = lParam < 0 ? length : static_cast<int>(qMin<std::intptr_t>(lParam, length));
        edit->setSelection(from, to - from);
        return 0;
    }
    case WM_CUT:
        if (!edit->isReadOnly())
            edit->cut();
        return 0;
    case WM_COPY: edit->copy(); return 0;
    case WM_PASTE:
        if (!edit->isReadOnly())
            edit->paste();
        return 0;
    case WM_CLEAR:
        // Without a selection del() would remove the character right of the cursor.
        if (!edit->isReadOnly() && edit->hasSelectedText())
            edit->del();
        return 0;
    default: return 0;
    }
}

// Reaches only the buttons the bar holds now; one added later is not touched until the style is
// set again.
void applyToolbarStyle(QToolBar* bar, LONG_PTR style) {
    const bool flat = (style & TBSTYLE_FLAT) != 0;
    for (QToolButton* button : bar->findChildren<QToolButton*>())
        button->setAutoRaise(flat);
    bar->update();
}

} // namespace

HWND hwndOf(const QWidget* widget) {
    if (!widget)
        return 0;
    auto& r = registry();
    if (auto it = r.byWidget.find(widget); it != r.byWidget.end())
        return it->second;
    const HWND h = r.next++;
    WindowRecord rec;
    rec.widget = const_cast<QWidget*>(widget);
    rec.wndProc = defaultProc();
    // Both styles are a snapshot of the widget's flags at this moment; afterwards only
    // SetWindowLongA changes them.
    rec.style = initialStyle(widget);
    rec.exStyle = initialExStyle(widget);
    if (qobject_cast<const QToolBar*>(widget))
        rec.toolbarStyle = 0x0001; // plain buttons, not flat, until told otherwise
    r.byHandle.emplace(h, rec);
    r.byWidget.emplace(widget, h);
    // The dying widget serves only as a map key here. Both maps are cleared together, so a new
    // widget at the same address gets a fresh handle and record.
    QObject::connect(widget, &QObject::destroyed, qApp, [widget, h] {
        auto& reg = registry();
        reg.byWidget.erase(widget);
        reg.byHandle.erase(h);
    });
    return h;
}

QWidget* widgetOf(HWND hwnd) {
    WindowRecord* rec = recordOf(hwnd);
    return rec ? rec->widget.data() : nullptr;
}

LONG_PTR GetWindowLongA(HWND hwnd, int index) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec)
        return 0;
    switch (index) {
    case GWL_WNDPROC: return rec->wndProc;
    // The visible bit is not kept in the record but read from the widget, so showing or hiding
    // through Qt cannot make it stale.
    case GWL_STYLE: return rec->style | (rec->widget->isVisible() ? WS_VISIBLE : 0);
    case GWL_EXSTYLE: return rec->exStyle;
    default: return 0;
    }
}

LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec)
        return 0;
    switch (index) {
    case GWL_WNDPROC: {
        const LONG_PTR previous = rec->wndProc;
        // Writing 0 brings back the default procedure, so the record holds a callable one at all
        // times.
        rec->wndProc = value ? value : defaultProc();
        // The new procedure may answer with other limits. It must be stored first, because the
        // query is sent to the stored one.
        RequerySizeLimits(hwnd);
        return previous;
    }
    case GWL_STYLE: {
        const LONG_PTR previous = rec->style;
        // Stored before the flags change, so a read while the window is being re-created already
        // gets the new style.
        rec->style = value & ~WS_VISIBLE;
        detail::applyStyle(rec->widget, previous, rec->style);
        return previous | (rec->widget->isVisible() ? WS_VISIBLE : 0);
    }
    case GWL_EXSTYLE: {
        const LONG_PTR previous = rec->exStyle;
        rec->exStyle = value;
        detail::applyExStyle(rec->widget, previous, rec->exStyle);
        return previous;
    }
    default: return 0;
    }
}

// A procedure that replaced another passes messages on through here, with the value SetWindowLongA
// returned to it.
LRESULT CallWindowProcA(LONG_PTR proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto fn = reinterpret_cast<WNDPROC>(proc ? proc : defaultProc());
    return fn(hwnd, msg, wParam, lParam);
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec)
        return 0;
    return CallWindowProcA(rec->wndProc, hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    WindowRecord* rec = recordOf(hwnd);
    if (!rec)
        return 0;
    QWidget* w = rec->widget;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return editMessage(edit, msg, wParam, lParam);
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
        if (msg == TB_GETSTYLE)
            return rec->toolbarStyle;
        // The style travels in lParam and is kept whole, so TB_GETSTYLE returns bits that have no
        // effect on the buttons too.
        if (msg == TB_SETSTYLE) {
            rec->toolbarStyle = lParam;
            applyToolbarStyle(bar, lParam);
        }
        return 0;
    }
    if (msg == WM_NCLBUTTONDOWN && wParam == HTCAPTION && w->isWindow()) {
        detail::startCaptionDrag(w);
        return 0;
    }
    return 0; // WM_GETMINMAXINFO: the system's values stand
}

HWND GetWindow(HWND hwnd, int command) {
    QWidget* w = widgetOf(hwnd);
    if (!w || command != GW_CHILD)
        return 0;
    // Takes the first direct child in Qt's own order; asking for its handle registers it if it had
    // none.
    const auto children = w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? 0 : hwndOf(children.first());
}

void RequerySizeLimits(HWND hwnd) {
    auto* form = qobject_cast<Form*>(widgetOf(hwnd));
    if (!form)
        return;
    // The procedure edits this structure in place during the call. Fields it leaves alone keep the
    // values set here, so a form whose procedure ignores the message gets a minimum of 0 and Qt's
    // largest size as maximum. Only the two track sizes are read back.
    MINMAXINFO mmi{};
    const QScreen* screen = form->screen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    mmi.ptMaxSize = {screenSize.width(), screenSize.height()};
    mmi.ptMinTrackSize = {0, 0};
    mmi.ptMaxTrackSize = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    form->applySizeLimits(QSize(mmi.ptMinTrackSize.x, mmi.ptMinTrackSize.y),
                          QSize(mmi.ptMaxTrackSize.x, mmi.ptMaxTrackSize.y));
}

} // namespace platform
