#pragma once

class frmHueloom;

// One row of the main window's command table: where the command's menu item and toolbar button
// are, what they say, its keys and what it runs. The File, Edit and Help menus, the toolbar, the
// grid's pop-up (which is the Edit menu) and the routing of the Edit keys over the code boxes are
// all made from the one table, frmHueloom::fCommands().
struct CommandRow {
    enum class Menu { File, Edit, Help };
    enum class Kind {
        Command,
        Separator,
        CopyCodeMenu, // the Edit menu's 形式を選んでコピー, made from the code formats
    };
    enum Flag : unsigned {
        kNoFlags = 0,
        kStartsDisabled = 1, // menu item and button, until the window enables them
        kOverCodeBoxes = 2,  // the shortcut wins over the code boxes' own key while enabled
        kButtonPressed = 4,  // the button stays pressed while the command runs
    };

    Menu menu;
    Kind kind = Kind::Command;
    // The item's number in its menu's control array (mnuSystem, mnuEdit, mnuHelp); -1 for none.
    int index = -1;
    const char* key = "";       // names the command; the toolbar's key and picture
    const char* caption = "";   // the menu item's source text for tr()
    const char* shortcuts = ""; // portable key text, several separated by "; "
    const char* tip = "";       // the button's tip, source text for tr()
    int button = -1;            // place on the toolbar; places no row takes are separators
    unsigned flags = kNoFlags;
    void (*run)(frmHueloom&) = nullptr;
};
