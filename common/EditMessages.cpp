/*
 * Each function sends one edit message straight to the given window, with both parameters zero,
 * and returns the answer; the window itself works on its current selection.
 */
#include "common/basHueloom.h"

namespace basHueloom {

platform::LRESULT fSendCut(platform::HWND vlnghWnd) {
    return platform::SendMessageA(vlnghWnd, platform::WM_CUT, 0, 0);
}

platform::LRESULT fSendCopy(platform::HWND vlnghWnd) {
    return platform::SendMessageA(vlnghWnd, platform::WM_COPY, 0, 0);
}

platform::LRESULT fSendPaste(platform::HWND vlnghWnd) {
    return platform::SendMessageA(vlnghWnd, platform::WM_PASTE, 0, 0);
}

platform::LRESULT fSendClear(platform::HWND vlnghWnd) {
    return platform::SendMessageA(vlnghWnd, platform::WM_CLEAR, 0, 0);
}

} // namespace basHueloom
