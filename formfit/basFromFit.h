#pragma once

#include "platform/forms/WindowSystem.h"

#include <QString>
#include <cstdint>

class kvFormFit;

namespace platform {
class Form;
}

// The form-fit module: the registry of governed windows, the window procedure that answers the
// size-limit query, and the window-level routines of the form-fit control.
namespace basFromFit {

// The window procedure that the most recent subclassing replaced; one for the whole program.
extern platform::LONG_PTR mlngPrevWndProc;

// The registry key of a window: "My" and the handle in signed decimal.
QString fFormFitKey(platform::HWND vlnghWnd);
// False when the window already has a control.
bool fAddFormFit(kvFormFit* rkffControl, platform::HWND vlnghWnd);
// False when the window has none.
bool fRemoveFormFit(platform::HWND vlnghWnd);
// nullptr when the window has none.
kvFormFit* fGetFormFit(platform::HWND vlnghWnd);
platform::LRESULT fWindowProc(platform::HWND vlnghWnd, platform::UINT vlngMsg,
                              platform::WPARAM wParam, platform::LPARAM lParam);

void sRemoveSystemMenu(platform::HWND vlnghWnd, platform::UINT vlngCommand);
bool fGetShowInTaskbar(platform::HWND vlnghWnd);
bool fSetShowInTaskbar(platform::HWND vlnghWnd, bool vblnShow);
std::int32_t fSetTopMostAlways(platform::Form& rfrmForm, bool vblnTopMost);
void sFlashWindow(platform::HWND vlnghWnd, bool vblnFlash);
void sFitWorkArea(platform::Form& rfrmForm);
void sMoveWorkAreaCenter(platform::Form& rfrmForm);

// --- the arithmetic, in twips and pixels ---

struct SizeLimits {
    std::int32_t minWidth = 0; // twips
    std::int32_t minHeight = 0;
    std::int32_t maxWidth = 0;
    std::int32_t maxHeight = 0;
    bool minFix = true;
    bool maxFix = true;
};
// Sets the track sizes of the record whose Fix is on; the others keep the system's values.
void sApplySizeLimits(platform::MINMAXINFO& rmmiInfo, const SizeLimits& limits,
                      double vdblTwipsPerPixelX, double vdblTwipsPerPixelY);

struct Placement {
    std::int32_t left;
    std::int32_t top;
};
// The top-left corner that centres a window of that size on a screen of that size.
Placement fScreenCenter(double vdblWidth, double vdblHeight, double vdblScreenWidth,
                        double vdblScreenHeight);
// The work area in twips from its pixels.
platform::RECT fWorkAreaTwips(const platform::RECT& rrctPixels, double vdblTwipsPerPixelX,
                              double vdblTwipsPerPixelY);
// The top-left corner that centres a window of that size in the work area (twips).
Placement fWorkAreaCenter(const platform::RECT& rrctTwips, double vdblWidth, double vdblHeight);

} // namespace basFromFit
