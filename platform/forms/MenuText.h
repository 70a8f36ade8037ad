#pragma once

class QMenu;

namespace platform {

// Gives each item of the menu the room its text takes as the style draws it. Qt's styles elide a
// menu item's text against its room with every access-key '&' counted as a letter, while the menu
// measured the room without it; at some desktop fonts (11 and 12 pt) the difference is more than
// the spare pixels, and "Hueloom ファイルを開く(O)" shows as "Hueloom …ルを開く(O)".
void FitMenuText(QMenu& menu);

} // namespace platform
