#pragma once

#include "platform/WindowSystem.h"

class QWidget;

// How window styles, the window menu, placement and flashing are carried out on Qt and X11.
namespace platform {

namespace detail {
// Called when the program writes a window's style or extended style.
void applyStyle(QWidget* window, LONG_PTR oldStyle, LONG_PTR newStyle);
void applyExStyle(QWidget* window, LONG_PTR oldExStyle, LONG_PTR newExStyle);
// The window manager moves the window with the pointer, as a caption drag does.
void startCaptionDrag(QWidget* window);
} // namespace detail

} // namespace platform
