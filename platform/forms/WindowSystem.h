#pragma once

#include "platform/base/Session.h"

#include <QtGlobal>
#include <cstdint>

class QWidget;

// Window handles, window procedures and the window messages the program sends or answers,
// in the window system's own names and values, carried out on Qt widgets.
namespace platform {

using HWND = std::int32_t; // small integers handed out by this layer, never a native id
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using UINT = std::uint32_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using HMENU = std::int32_t; // handed out like window handles; 0 for none
using BOOL = std::int32_t;

inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT TB_SETSTYLE = 0x0438;
inline constexpr UINT TB_GETSTYLE = 0x0439;
inline constexpr LONG_PTR TBSTYLE_FLAT = 0x0800;
inline constexpr WPARAM HTCAPTION = 2;

inline constexpr LONG_PTR WS_MAXIMIZEBOX = 0x00010000;
inline constexpr LONG_PTR WS_MINIMIZEBOX = 0x00020000;
inline constexpr LONG_PTR WS_THICKFRAME = 0x00040000;
inline constexpr LONG_PTR WS_SYSMENU = 0x00080000;
inline constexpr LONG_PTR WS_CAPTION = 0x00C00000;
inline constexpr LONG_PTR WS_VISIBLE = 0x10000000;
inline constexpr LONG_PTR WS_CHILD = 0x40000000;
inline constexpr LONG_PTR WS_EX_TOPMOST = 0x00000008;
inline constexpr LONG_PTR WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr LONG_PTR WS_EX_APPWINDOW = 0x00040000;

inline constexpr int GW_CHILD = 5;

// Window-menu commands and RemoveMenu flags.
inline constexpr UINT SC_SIZE = 0xF000;
inline constexpr UINT SC_MOVE = 0xF010;
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_MAXIMIZE = 0xF030;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_RESTORE = 0xF120;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;

inline constexpr HWND HWND_TOP = 0;
inline constexpr HWND HWND_TOPMOST = -1;
inline constexpr HWND HWND_NOTOPMOST = -2;
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;

inline constexpr UINT SPI_GETWORKAREA = 0x0030;

struct POINT {
    std::int32_t x;
    std::int32_t y;
};
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
static_assert(sizeof(MINMAXINFO) == 40, "MINMAXINFO is five points of two 32-bit integers");

struct RECT {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// lParam of WM_STYLECHANGING and WM_STYLECHANGED; wParam is GWL_STYLE or GWL_EXSTYLE.
struct STYLESTRUCT {
    std::uint32_t styleOld;
    std::uint32_t styleNew;
};

// The handle of a widget, handed out on first request; 0 for none.
HWND hwndOf(const QWidget* widget);
// The widget behind a handle, or nullptr once it is gone.
QWidget* widgetOf(HWND hwnd);

LONG_PTR GetWindowLongA(HWND hwnd, int index);
// Returns the previous value; 0 for an unknown window.
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value);
LRESULT CallWindowProcA(LONG_PTR proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Delivers the message to the window's current procedure.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// What a window does with a message when no procedure of the program handles it.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetWindow(HWND hwnd, int command);

// Writing GWL_STYLE or GWL_EXSTYLE sends WM_STYLECHANGING and WM_STYLECHANGED to the window's
// procedure, as the window system does; ShowWindow sends WM_SHOWWINDOW when visibility changes.

// The window menu: Restore, Move, Size, Minimize, Maximize, a separator (id 0) and Close for a
// window with a caption. Removing Minimize, Maximize or Close takes that command from the window
// manager; without Close the user cannot close the window (close box, window menu, Alt+F4).
// The caption shows a change of the menu after DrawMenuBar.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position); // 0xFFFFFFFF when there is no such item
BOOL DrawMenuBar(HWND hwnd);

// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
// Place and size in pixels of the outer frame. HWND_TOPMOST and HWND_NOTOPMOST put the window in
// or out of the topmost band (WS_EX_TOPMOST); SWP_SHOWWINDOW with SWP_NOACTIVATE shows it without
// giving it the focus.
// Whether a shown window must be hidden and shown again for the taskbar to take up or drop its
// button: not under a compositor, which would place it anew, nor under an X11 manager that hears
// of the change directly (hiding and showing there let openbox frame it anew at a wrong place).
bool TaskbarNeedsTheWindowShownAgain();
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// invert nonzero marks the window as wanting attention (its caption flashed), zero restores it.
// Returns whether it was marked before.
BOOL FlashWindow(HWND hwnd, BOOL invert);
// Lets go of the mouse so that the window manager can take it for a caption drag.
BOOL ReleaseCapture();
// SPI_GETWORKAREA: the desktop work area in pixels into the RECT at pvParam.
BOOL SystemParametersInfoA(UINT action, UINT uiParam, void* pvParam, UINT winIni);

// Asks the top-level window's procedure for its size limits (WM_GETMINMAXINFO, outer size in
// pixels) and makes them the window's real minimum and maximum size. The layer calls it whenever
// the limits may have changed (show, frame change, new procedure); code that changes what a
// procedure answers calls it too. As in the window system, new limits hold from the next sizing:
// a shown window that lies outside them keeps its size until it is sized again, in code or by
// the user.
void RequerySizeLimits(HWND hwnd);
// The same, just before the window is sized in code: the limits hold for that sizing.
void RequerySizeLimitsForSizing(HWND hwnd);

} // namespace platform
