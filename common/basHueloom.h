#pragma once

#include "platform/forms/WindowSystem.h"

#include <QString>
#include <cstdint>

class QToolBar;
class QWidget;

namespace platform {
class Form;
}

// Small window helpers shared by the program's forms.
namespace basHueloom {

// 1-based position of the last occurrence of vstrFind in vstrText, 0 when there is none. With
// vlngLength above 0 only that many leading characters are searched; -1 searches all. Compare mode
// 0 compares character codes exactly.
std::int32_t fInStrRev(const QString& vstrText, const QString& vstrFind,
                       std::int32_t vlngLength = -1, int vintCompare = 0);

// Switches the toolbar's flat look on or off through its inner native toolbar.
void sSetFlatToolbar(QWidget* rtbrToolbar, bool vblnFlat);

// Selects the whole text of an edit box.
void sSelectAllText(platform::HWND vlnghWnd);

// One edit message each to the given window; the result is the message's.
platform::LRESULT fSendCut(platform::HWND vlnghWnd);
platform::LRESULT fSendCopy(platform::HWND vlnghWnd);
platform::LRESULT fSendPaste(platform::HWND vlnghWnd);
platform::LRESULT fSendClear(platform::HWND vlnghWnd);

// The help file's contents; non-zero on success.
std::int32_t fShowHelpContents(platform::Form& rfrmForm);
// The help file's keyword index, searching for the keyword (empty: just the index).
void sShowHelpKeyword(platform::Form& rfrmForm, const QString& vstrKeyword);

} // namespace basHueloom
