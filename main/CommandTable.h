#pragma once

#include "palette/PaletteCells.h"

class QString;
class frmHueloom;

// One row of the main window's command table: where the command's menu entry and toolbar button
// are, what they say, its keys, its states and what it runs. Every menu of the menu bar, the Edit
// menu's 形式を選んでコピー, the grid's pop-up (the Edit menu and its own entries), the toolbar and
// the routing of the Edit keys over the code boxes are all made from the one table,
// frmHueloom::commandRows().
struct CommandRow {
    enum class Menu {
        File, // the menu bar's, in its order
        Edit,
        View,
        Help,
        CopyCode,  // the Edit menu's 形式を選んでコピー
        GridPopup, // what the grid's pop-up adds to the Edit menu over a cell
    };
    enum class Kind {
        Command,
        Separator,
        Submenu, // opens the rows of its own menu, `submenu`
    };
    enum Flag : unsigned {
        kNoFlags = 0,
        kStartsDisabled = 1, // menu entry and button, until the window enables them
        kOverCodeBoxes = 2,  // the shortcut wins over the code boxes' own key while enabled
        kButtonPressed = 4,  // the button stays pressed while the command runs
        kExclusive = 8,      // checkable, one of its menu's entries checked at a time
        kStartsChecked = 16,
        kKeyOnLastChoice = 32, // the shortcut is only on the entry of its menu chosen last
    };

    Menu menu;
    Kind kind = Kind::Command;
    // The entry's number in its menu's control array (mnuSystem, mnuEdit, mnuHelp, mnuVision); -1
    // for none.
    int index = -1;
    const char* key = "";       // names the command; the toolbar's key and picture
    const char* caption = "";   // the entry's source text for tr(); "%1" is captionPart's
    const char* shortcuts = ""; // portable key text, several separated by "; "
    const char* tip = "";       // the button's tip, source text for tr()
    int button = -1;            // place on the toolbar; places no row takes are separators
    unsigned flags = kNoFlags;
    const char* name = ""; // the entry's object name, for those that have one
    Menu submenu = Menu::File;
    QString (*captionPart)() = nullptr; // a caption made of texts kept elsewhere
    void (*run)(frmHueloom&) = nullptr;
    // The grid pop-up's own entries act on the colour of the cell under the pointer.
    void (*runOnColor)(frmHueloom&, palettecells::Color) = nullptr;
};
