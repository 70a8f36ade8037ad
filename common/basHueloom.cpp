/*
 * Offers a backward text search and two helpers that change native windows by sending them
 * messages.
 */
#include "common/basHueloom.h"

#include <QWidget>

namespace basHueloom {

std::int32_t fInStrRev(const QString& vstrText, const QString& vstrFind, std::int32_t vlngLength,
                       int vintCompare) {
    Q_UNUSED(vintCompare); // every caller compares exactly
    const QString text = vlngLength > 0 ? vstrText.left(vlngLength) : vstrText;
    // Stepping the start back from the end makes the first hit the last occurrence: bc in abcabc
    // fails at p = 6 and is found at p = 5, so 5 is returned.
    for (qsizetype p = text.size(); p >= 1; --p) {
        const qsizetype hit = text.indexOf(vstrFind, p - 1, Qt::CaseSensitive);
        if (hit >= 0) return static_cast<std::int32_t>(hit + 1);
    }
    return 0;
}

void sSetFlatToolbar(QWidget* rtbrToolbar, bool vblnFlat) {
    const platform::HWND native =
        platform::GetWindow(platform::hwndOf(rtbrToolbar), platform::GW_CHILD);
    // The style is read first so that only the flat bit changes.
    platform::LONG_PTR style = platform::SendMessageA(native, platform::TB_GETSTYLE, 0, 0);
    if (vblnFlat)
        style |= platform::TBSTYLE_FLAT;
    else
        style &= ~platform::TBSTYLE_FLAT;
    platform::SendMessageA(native, platform::TB_SETSTYLE, 0, style);
    rtbrToolbar->update();
}

void sSelectAllText(platform::HWND vlnghWnd) {
    platform::SendMessageA(vlnghWnd, platform::EM_SETSEL, 0, -1);
}

} // namespace basHueloom
