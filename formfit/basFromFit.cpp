/*
 * Keeps a registry that maps window handles to form-fit controls, and works on the windows
 * themselves: size limits, system menu, taskbar button, topmost state, flashing and placement. A
 * control registers itself first and then installs fWindowProc, which looks the control up for
 * every message and answers the size-limit query from its properties. The arithmetic functions at
 * the end take sizes and twips-per-pixel factors as arguments, so they read neither a window nor
 * the screen.
 */
#include "formfit/basFromFit.h"

#include "formfit/kvFormFit.h"
#include "platform/base/Rounding.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"

#include <QHash>
#include <cstring>

using namespace platform;

namespace basFromFit {

LONG_PTR mlngPrevWndProc = 0;

namespace {
// Refers to the controls without owning them; each control removes its own entry when it ends.
QHash<QString, kvFormFit*>& mcolFormFit() {
    // Built on the first call, so the registry does not depend on the order in which static
    // objects are initialised.
    static QHash<QString, kvFormFit*> collection;
    return collection;
}

RECT workAreaTwips() {
    RECT pixels{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &pixels, 0);
    return fWorkAreaTwips(pixels, Screen::TwipsPerPixelX(), Screen::TwipsPerPixelY());
}
} // namespace

QString fFormFitKey(HWND vlnghWnd) {
    return QStringLiteral("My") + QString::number(vlnghWnd);
}

bool fAddFormFit(kvFormFit* rkffControl, HWND vlnghWnd) {
    const QString key = fFormFitKey(vlnghWnd);
    auto& col = mcolFormFit();
    // QHash::insert would replace an existing entry; this test keeps the first control in charge
    // of the window.
    if (col.contains(key)) return false;
    col.insert(key, rkffControl);
    return true;
}

bool fRemoveFormFit(HWND vlnghWnd) {
    // remove() gives the number of entries dropped, here 0 or 1. The control itself is not
    // deleted.
    return mcolFormFit().remove(fFormFitKey(vlnghWnd)) > 0;
}

kvFormFit* fGetFormFit(HWND vlnghWnd) {
    return mcolFormFit().value(fFormFitKey(vlnghWnd), nullptr);
}

LRESULT fWindowProc(HWND vlnghWnd, UINT vlngMsg, WPARAM wParam, LPARAM lParam) {
    // Every message looks its control up; a window without one gets the system's values.
    const kvFormFit* ctl = fGetFormFit(vlnghWnd);
    // The size-limit query is answered below and does not reach the previous procedure.
    if (vlngMsg != WM_GETMINMAXINFO)
        return CallWindowProcA(mlngPrevWndProc, vlnghWnd, vlngMsg, wParam, lParam);
    if (!lParam) return 0;
    MINMAXINFO mmiInfo;
    // The record is copied out, changed and copied back whole, so fields without a limit return
    // with the values they came with.
    std::memcpy(&mmiInfo, reinterpret_cast<const void*>(lParam), sizeof mmiInfo);
    if (ctl) {
        // Limits are read from the control at each query, so a changed property counts from the
        // next query on without registering again.
        SizeLimits limits;
        limits.minWidth = ctl->MinWidth();
        limits.minHeight = ctl->MinHeight();
        limits.maxWidth = ctl->MaxWidth();
        limits.maxHeight = ctl->MaxHeight();
        limits.minFix = ctl->MinFix();
        limits.maxFix = ctl->MaxFix();
        sApplySizeLimits(mmiInfo, limits, Screen::TwipsPerPixelX(), Screen::TwipsPerPixelY());
    }
    std::memcpy(reinterpret_cast<void*>(lParam), &mmiInfo, sizeof mmiInfo);
    return 0;
}

void sRemoveSystemMenu(HWND vlnghWnd, UINT vlngCommand) {
    // A second argument of 0 asks for the window's own copy of the system menu, which may be
    // changed; nonzero would restore the default menu.
    const HMENU hMenu = GetSystemMenu(vlnghWnd, 0);
    auto removeBox = [vlnghWnd](LONG_PTR box) {
        LONG_PTR style = GetWindowLongA(vlnghWnd, GWL_STYLE);
        if (style & box) style &= ~box;
        SetWindowLongA(vlnghWnd, GWL_STYLE, style); // written even when unchanged
    };
    switch (vlngCommand) {
    case SC_CLOSE:
        RemoveMenu(hMenu, SC_CLOSE, MF_BYCOMMAND);
        RemoveMenu(hMenu, 0, MF_BYCOMMAND); // the separator above Close
        break;
    case SC_MAXIMIZE:
        RemoveMenu(hMenu, SC_MAXIMIZE, MF_BYCOMMAND);
        // The title bar's button follows the window style, not the menu, so the style bit has to
        // go as well.
        removeBox(WS_MAXIMIZEBOX);
        break;
    case SC_MINIMIZE:
        RemoveMenu(hMenu, SC_MINIMIZE, MF_BYCOMMAND);
        removeBox(WS_MINIMIZEBOX);
        break;
    default:
        RemoveMenu(hMenu, vlngCommand, MF_BYCOMMAND);
        break;
    }
    DrawMenuBar(vlnghWnd);
}

bool fGetShowInTaskbar(HWND vlnghWnd) {
    return (GetWindowLongA(vlnghWnd, GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0;
}

// Hides the window if needed, changes the style, then shows it again. A style that already fits is
// not written and counts as success.
bool fSetShowInTaskbar(HWND vlnghWnd, bool vblnShow) {
    bool result = true;
    // The taskbar takes up or drops a button when the window is shown again, unless the desktop
    // hears of the change as it is made.
    const bool visible = IsWindowVisible(vlnghWnd) != 0 && TaskbarNeedsTheWindowShownAgain();
    // Visibility was noted beforehand, so a window that was hidden at the start is not shown at
    // the end.
    if (visible) ShowWindow(vlnghWnd, SW_HIDE);
    const LONG_PTR oldStyle = GetWindowLongA(vlnghWnd, GWL_EXSTYLE);
    const LONG_PTR newStyle =
        vblnShow ? (oldStyle | WS_EX_APPWINDOW) : (oldStyle & ~WS_EX_APPWINDOW);
    if (newStyle != oldStyle && SetWindowLongA(vlnghWnd, GWL_EXSTYLE, newStyle) == 0)
        result = false;
    if (visible) ShowWindow(vlnghWnd, SW_SHOW);
    return result;
}

// Position and size are passed along because the flags do not suppress moving or sizing: at 15
// twips per pixel, a width of 3000 twips goes in as 200 pixels. SWP_SHOWWINDOW also shows a hidden
// window, while SWP_NOACTIVATE leaves the focus where it is.
std::int32_t fSetTopMostAlways(Form& rfrmForm, bool vblnTopMost) {
    const double tx = Screen::TwipsPerPixelX();
    const double ty = Screen::TwipsPerPixelY();
    return SetWindowPos(rfrmForm.hWnd(), vblnTopMost ? HWND_TOPMOST : HWND_NOTOPMOST,
                        CLng(rfrmForm.Left() / tx), CLng(rfrmForm.Top() / ty),
                        CLng(rfrmForm.Width() / tx), CLng(rfrmForm.Height() / ty),
                        SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void sFlashWindow(HWND vlnghWnd, bool vblnFlash) {
    if (IsWindowVisible(vlnghWnd) != 0) FlashWindow(vlnghWnd, vblnFlash ? 1 : 0);
}

void sFitWorkArea(Form& rfrmForm) {
    const RECT rc = workAreaTwips();
    // The edges are subtracted as doubles, so the difference cannot overflow a 32-bit integer.
    rfrmForm.Move(rc.left, rc.top, static_cast<double>(rc.right) - rc.left,
                  static_cast<double>(rc.bottom) - rc.top);
}

void sMoveWorkAreaCenter(Form& rfrmForm) {
    const Placement p = fWorkAreaCenter(workAreaTwips(), rfrmForm.Width(), rfrmForm.Height());
    rfrmForm.Move(p.left, p.top);
}

// Example: a minimum width of 3000 twips at 15 twips per pixel sets a minimum track width of 200
// pixels. Each Fix flag governs width and height together.
void sApplySizeLimits(MINMAXINFO& rmmiInfo, const SizeLimits& limits, double vdblTwipsPerPixelX,
                      double vdblTwipsPerPixelY) {
    if (limits.minFix) {
        rmmiInfo.ptMinTrackSize.x = CLng(limits.minWidth / vdblTwipsPerPixelX);
        rmmiInfo.ptMinTrackSize.y = CLng(limits.minHeight / vdblTwipsPerPixelY);
    }
    if (limits.maxFix) {
        rmmiInfo.ptMaxTrackSize.x = CLng(limits.maxWidth / vdblTwipsPerPixelX);
        rmmiInfo.ptMaxTrackSize.y = CLng(limits.maxHeight / vdblTwipsPerPixelY);
    }
}

// Example: a window of 6000 by 4200 twips on a screen of 28800 by 16200 goes to left 11400, top
// 6000. A window wider than the screen gets a negative left: 30000 on 28800 gives -600.
Placement fScreenCenter(double vdblWidth, double vdblHeight, double vdblScreenWidth,
                        double vdblScreenHeight) {
    return {IntDiv(vdblScreenWidth - CLng(vdblWidth), 2),
            IntDiv(vdblScreenHeight - CLng(vdblHeight), 2)};
}

RECT fWorkAreaTwips(const RECT& rrctPixels, double vdblTwipsPerPixelX, double vdblTwipsPerPixelY) {
    return {CLng(rrctPixels.left * vdblTwipsPerPixelX), CLng(rrctPixels.top * vdblTwipsPerPixelY),
            CLng(rrctPixels.right * vdblTwipsPerPixelX),
            CLng(rrctPixels.bottom * vdblTwipsPerPixelY)};
}

// Half the spare room is added to the area's own origin, which need not be 0. Example: an area
// from 900 to 28800 and a window 6000 wide give 900 + (27900 - 6000) / 2 = 11850.
Placement fWorkAreaCenter(const RECT& rrctTwips, double vdblWidth, double vdblHeight) {
    return {rrctTwips.left +
                IntDiv((static_cast<double>(rrctTwips.right) - rrctTwips.left) - vdblWidth, 2),
            rrctTwips.top +
                IntDiv((static_cast<double>(rrctTwips.bottom) - rrctTwips.top) - vdblHeight, 2)};
}

} // namespace basFromFit
