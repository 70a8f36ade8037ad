#pragma once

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

inline constexpr int GWL_WNDPROC = -4;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;

inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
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

// Asks the top-level window's procedure for its size limits (WM_GETMINMAXINFO, outer size in
// pixels) and makes them the window's real minimum and maximum size. The layer calls it whenever
// the limits may have changed (show, move, resize, frame change, new procedure); code that changes
// what a procedure answers calls it too.
void RequerySizeLimits(HWND hwnd);

} // namespace platform
