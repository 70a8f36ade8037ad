// The main window's commands, one row each, and the menus and toolbar made from them.
#include "main/CommandTable.h"
#include "main/frmHueloom.h"

#include "help/HelpCommands.h"
#include "platform/forms/Form.h"
#include "platform/forms/MenuText.h"
#include "platform/forms/SizedPictures.h"
#include "platform/forms/ToolbarLook.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <array>

using Row = CommandRow;
using Menu = CommandRow::Menu;

namespace {

// The menu bar's titles, in the order of CommandRow::Menu; the View menu comes before Help.
constexpr std::array<const char*, 3> kMenuTitles{
    QT_TRANSLATE_NOOP("frmHueloom", "ファイル(&F)"),
    QT_TRANSLATE_NOOP("frmHueloom", "編集(&E)"),
    QT_TRANSLATE_NOOP("frmHueloom", "ヘルプ(&H)"),
};

// The pictures come pre-rendered at 16, 24 and 32 pixels, so no SVG is parsed at start-up.
QIcon toolbarPicture(const QString& key) {
    QList<platform::SizedPicture> pictures;
    // The key is part of the resource name: "Open" at 16 pixels is :/toolbar/Open-16.png. A row
    // with a toolbar place therefore needs its three pictures under exactly its key.
    for (int size : {16, 24, 32})
        pictures.append({QStringLiteral(":/toolbar/%1-%2.png").arg(key).arg(size), size});
    return platform::IconOfSizedPictures(std::move(pictures));
}

// Several shortcuts are separated by a semicolon and a space: "Ctrl+Y; Ctrl+Shift+Z" gives Redo
// two sequences. PortableText reads the key names the same way in every language.
QList<QKeySequence> shortcutsOf(const Row& row) {
    return QKeySequence::listFromString(QString::fromLatin1(row.shortcuts),
                                        QKeySequence::PortableText);
}

} // namespace

// The texts are marked for translation here and translated where the menus and the toolbar are
// made, in the window's context.
std::span<const CommandRow> frmHueloom::fCommands() {
    // The table is built at the first call and stays at one address, so pointers to its rows
    // remain valid and a row's position can serve as its number in m_menuItems. The order of the
    // rows is the order within each menu. The index is a separate number for look-ups, which
    // separators use up too: in the File menu 1 and 4 are separators, and Import and Export have
    // none. The button is a place on the toolbar, where the unused numbers 2, 7, 9 and 11 become
    // separators.
    static const std::array rows{
        Row{.menu = Menu::File,
            .index = 0,
            .key = "Open",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "Hueloom ファイルを開く(&O)"),
            .shortcuts = "Ctrl+O",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "開く(Ctrl+O)"),
            .button = 0,
            .run = [](frmHueloom& w) { w.sOpenColorFile(); }},
        Row{.menu = Menu::File, .kind = Row::Kind::Separator, .index = 1},
        Row{.menu = Menu::File,
            .index = 2,
            .key = "Save",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "保存(&S)"),
            .shortcuts = "Ctrl+S",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "保存(Ctrl+S)"),
            .button = 1,
            .run = [](frmHueloom& w) { w.sWriteColorFile(); }},
        Row{.menu = Menu::File,
            .index = 3,
            .key = "SaveAs",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "名前をつけて保存(&A)"),
            .run = [](frmHueloom& w) { w.sSaveColorFileAs(); }},
        Row{.menu = Menu::File,
            .key = "Import",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "インポート(&I)..."),
            .run = [](frmHueloom& w) { w.sImportPalette(); }},
        Row{.menu = Menu::File,
            .key = "Export",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "エクスポート(&E)..."),
            .run = [](frmHueloom& w) { w.sExportPalette(); }},
        Row{.menu = Menu::File, .kind = Row::Kind::Separator, .index = 4},
        Row{.menu = Menu::File,
            .index = 5,
            .key = "Exit",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "終了(&X)"),
            .shortcuts = "Ctrl+Q",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "終了(Ctrl+Q)"),
            .button = 12,
            .run = [](frmHueloom& w) { w.sExitProgram(); }},

        Row{.menu = Menu::Edit,
            .key = "Undo",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "元に戻す(&U)"),
            .shortcuts = "Ctrl+Z",
            .flags = Row::kStartsDisabled | Row::kOverCodeBoxes,
            .run = [](frmHueloom& w) { w.sUndo(); }},
        Row{.menu = Menu::Edit,
            .key = "Redo",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "やり直し(&R)"),
            .shortcuts = "Ctrl+Y; Ctrl+Shift+Z",
            .flags = Row::kStartsDisabled | Row::kOverCodeBoxes,
            .run = [](frmHueloom& w) { w.sRedo(); }},
        Row{.menu = Menu::Edit, .kind = Row::Kind::Separator},
        Row{.menu = Menu::Edit,
            .index = 0,
            .key = "Cut",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "切り取り(&T)"),
            .shortcuts = "Ctrl+X",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "切り取り(Ctrl+X)"),
            .button = 3,
            .flags = Row::kOverCodeBoxes,
            .run = [](frmHueloom& w) { w.sEditCommand(ecCut); }},
        Row{.menu = Menu::Edit,
            .index = 1,
            .key = "Copy",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "コピー(&C)"),
            .shortcuts = "Ctrl+C",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "コピー(Ctrl+C)"),
            .button = 4,
            .flags = Row::kOverCodeBoxes,
            .run = [](frmHueloom& w) { w.sEditCommand(ecCopy); }},
        Row{.menu = Menu::Edit, .kind = Row::Kind::CopyCodeMenu},
        Row{.menu = Menu::Edit,
            .index = 2,
            .key = "Paste",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "貼り付け(&P)"),
            .shortcuts = "Ctrl+V",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "貼り付け(Ctrl+V)"),
            .button = 5,
            .flags = Row::kStartsDisabled | Row::kOverCodeBoxes,
            .run = [](frmHueloom& w) { w.sEditCommand(ecPaste); }},
        Row{.menu = Menu::Edit,
            .index = 3,
            .key = "Delete",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "削除(&D)"),
            .shortcuts = "Del",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "削除(DEL)"),
            .button = 6,
            .flags = Row::kOverCodeBoxes,
            .run = [](frmHueloom& w) { w.sEditCommand(ecDelete); }},
        Row{.menu = Menu::Edit, .kind = Row::Kind::Separator},
        Row{.menu = Menu::Edit,
            .key = "Palette",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "カラー選択(&P)"),
            .shortcuts = "Ctrl+P",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "カラー選択(Ctrl+P)"),
            .button = 8,
            .run = [](frmHueloom& w) { w.mnuPalette_Click(); }},
        Row{.menu = Menu::Edit, .kind = Row::Kind::Separator},
        Row{.menu = Menu::Edit,
            .key = "ColorCapture",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "スポイト(&S)"),
            .shortcuts = "Ctrl+T",
            .tip = QT_TRANSLATE_NOOP("frmHueloom", "スポイト(Ctrl+T)"),
            .button = 10,
            .flags = Row::kButtonPressed,
            .run = [](frmHueloom& w) { w.mnuColorCapture_Click(); }},

        Row{.menu = Menu::Help,
            .index = 0,
            .key = "Contents",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "目次(&C)"),
            .shortcuts = "F1",
            .run = [](frmHueloom& w) { helpcommands::ShowContents(w); }},
        Row{.menu = Menu::Help,
            .index = 1,
            .key = "Index",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "キーワード(&I)"),
            .run = [](frmHueloom& w) { helpcommands::ShowIndex(w); }},
        Row{.menu = Menu::Help, .kind = Row::Kind::Separator, .index = 2},
        Row{.menu = Menu::Help,
            .index = 3,
            .key = "About",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "バージョン情報(&A)"),
            .run = [](frmHueloom& w) { helpcommands::ShowAbout(w); }},
    };
    return rows;
}

void frmHueloom::createMenus() {
    const std::span<const Row> rows = fCommands();
    // One slot for each row, at the same position as in the table; fMenuItem relies on this. The
    // slot of the CopyCodeMenu row stays null, because the loop below goes on before storing
    // anything.
    m_menuItems.assign(rows.size(), nullptr);
    QMenuBar* bar = menuBar();
    for (Menu which : {Menu::File, Menu::Edit, Menu::Help}) {
        // A menu bar shows its menus in the order they are added, so the View menu has to be made
        // before the Help menu is.
        if (which == Menu::Help) createViewMenu();
        QMenu* menu = bar->addMenu(tr(kMenuTitles[static_cast<std::size_t>(which)]));
        (which == Menu::File ? mnuMain : which == Menu::Edit ? mnuEdits : mnuHelps) = menu;
        // Each menu walks the whole table and picks its own rows, so rows of different menus could
        // be mixed without harm; only the order among rows of the same menu shows.
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            if (row.menu != which) continue;
            // mnuEdits already points at the Edit menu when the submenu is made here, between Copy
            // and Paste.
            if (row.kind == Row::Kind::CopyCodeMenu) {
                createCopyCodeMenu();
                continue;
            }
            QAction* item = row.kind == Row::Kind::Separator ? menu->addSeparator()
                                                             : menu->addAction(tr(row.caption));
            m_menuItems[i] = item;
            // A separator is stored like a command, so it can be found by its index, but it has no
            // shortcut and nothing to run.
            if (row.kind != Row::Kind::Command) continue;
            item->setShortcuts(shortcutsOf(row));
            // The menus' shortcuts work wherever the focus is in this window.
            item->setShortcutContext(Qt::WindowShortcut);
            // Undo, Redo and Paste start this way. A disabled action ignores its shortcut as well
            // as the mouse, so their run functions need not expect an early call.
            if (row.flags & Row::kStartsDisabled) item->setEnabled(false);
            // The row's function is copied into the connection. The window is the context object,
            // so the connection ends with it and run never gets a window that is gone.
            connect(item, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        }
    }
    // Comes after the loop because it dereferences all five menus, and mnuCopyCode and mnuViews
    // are not assigned in this function: the calls made in the loop have to have set them.
    for (QMenu* menu : {mnuMain, mnuEdits, mnuCopyCode, mnuViews, mnuHelps})
        platform::FitMenuText(*menu);
}

void frmHueloom::createToolbar() {
    tbrHueloom = new QWidget(client());
    tbrHueloom->setObjectName(QStringLiteral("tbrHueloom"));
    platform::place(tbrHueloom, 0, 0, 6000, 420);
    tbrNative = new QToolBar(tbrHueloom);
    tbrNative->setMovable(false);
    tbrNative->setFloatable(false);
    tbrNative->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tbrNative->setIconSize(QSize(16, 16));
    // The bar takes its size in pixels from the strip around it, so the strip must be placed
    // first.
    tbrNative->setGeometry(0, 0, tbrHueloom->width(), tbrHueloom->height());

    std::array<const Row*, std::tuple_size_v<decltype(tbrButtons)>> places{};
    // Sorts the rows by toolbar place, so the toolbar's order does not depend on the table's. A
    // place beyond the end of tbrButtons throws from at(), and of two rows with the same place the
    // later one would win. Rows with a negative button, such as Undo's, get no button.
    for (const Row& row : fCommands())
        if (row.button >= 0) places.at(static_cast<std::size_t>(row.button)) = &row;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Row* row = places[i];
        // A place no row claims is a gap between groups: place 2 separates Save from Cut. Nothing
        // is stored in tbrButtons for it, which is why tbrButton tests for null.
        if (!row) {
            tbrNative->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(row->key);
        // The button is an action of its own, not the menu's, so enabling or disabling a command
        // has to reach both. It gets no shortcut, since the same keys on two actions of one window
        // would be ambiguous and trigger neither.
        QAction* button = tbrNative->addAction(toolbarPicture(key), QString());
        button->setObjectName(QStringLiteral("tbr") + key);
        // The key travels with the action; the one connection below reads it back to tell which
        // button was clicked.
        button->setData(key);
        // The tips spell out the shortcut by hand, as in "Ctrl+O", so a changed shortcut needs its
        // tip changed too.
        button->setToolTip(tr(row->tip));
        // Only the ColorCapture button has this flag. Qt flips a checkable action's state before
        // it reports the click, so the handler finds the button already in its new state.
        if (row->flags & Row::kButtonPressed) button->setCheckable(true);
        if (row->flags & Row::kStartsDisabled) button->setEnabled(false);
        tbrButtons[i] = button;
    }
    platform::ShowSeparatorsInAnyPalette(tbrNative);
    connect(tbrNative, &QToolBar::actionTriggered, this,
            [this](QAction* button) { tbrHueloom_ButtonClick(button->data().toString()); });
}

// Finds a command by its key, comparing upper and lower case as they are. Separators and the
// CopyCodeMenu row are passed over, so an empty key cannot match one of them. An unknown key gives
// null, which fMenuItem accepts.
const CommandRow* frmHueloom::fCommand(QStringView key) {
    for (const Row& row : fCommands())
        if (row.kind == Row::Kind::Command && QLatin1String(row.key) == key) return &row;
    return nullptr;
}

// Finds a row by its number within a menu: Edit with 2 is Paste. Unlike the look-up by key it can
// return a separator, as File with 4 does, so a caller must not take run for granted. A negative
// index finds nothing, whatever the unnumbered rows hold.
const CommandRow* frmHueloom::fCommand(Menu menu, int index) {
    if (index < 0) return nullptr;
    for (const Row& row : fCommands())
        if (row.menu == menu && row.index == index) return &row;
    return nullptr;
}

QAction* frmHueloom::fMenuItem(const CommandRow* row) const {
    if (!row) return nullptr;
    // The distance from the start of the table is the slot: Save is the third row, so 2. The row
    // must therefore point into the table itself and not at a copy, and createMenus must have
    // filled m_menuItems before.
    return m_menuItems.at(static_cast<std::size_t>(row - fCommands().data()));
}

// Gives Undo, Redo, Cut, Copy, Paste and Delete, in the table's order. All of them are commands,
// so after createMenus none of the pointers is null.
std::vector<QAction*> frmHueloom::fMenuItemsOverCodeBoxes() const {
    std::vector<QAction*> items;
    for (const Row& row : fCommands())
        if (row.flags & Row::kOverCodeBoxes) items.push_back(fMenuItem(&row));
    return items;
}

// Searches by the key stored in each action and not by place. A command without a button, such as
// Undo or SaveAs, gives null, so callers have to test the result.
QAction* frmHueloom::tbrButton(const QString& key) const {
    for (QAction* button : tbrButtons)
        if (button && button->data().toString() == key) return button;
    return nullptr;
}
