#pragma once

class QToolBar;

namespace platform {

// Draws the toolbar's separators as a line half-way between the toolbar's text and background
// colours, which shows on a light and a dark palette alike (some styles draw it in a shade of the
// background that vanishes on a dark one).
void ShowSeparatorsInAnyPalette(QToolBar* toolbar);

} // namespace platform
