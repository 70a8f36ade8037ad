// The main window's commands, one row each, and the menus and toolbar made from them.
#include "main/CommandTable.h"
#include "main/frmHueloom.h"

#include "common/ColorVision.h"
#include "common/CssColor.h"
#include "help/HelpCommands.h"
#include "platform/forms/Form.h"
#include "platform/forms/MenuText.h"
#include "platform/forms/SizedPictures.h"
#include "platform/forms/ToolbarLook.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <array>

using Row = CommandRow;
using Menu = CommandRow::Menu;
using colorvision::Vision;

namespace {

// The menu bar's titles, in the order of CommandRow::Menu.
constexpr std::array<const char*, 4> kMenuTitles{
    QT_TRANSLATE_NOOP("frmHueloom", "ファイル(&F)"),
    QT_TRANSLATE_NOOP("frmHueloom", "編集(&E)"),
    // Alt+V is the VB label's, which puts the focus on the VB box: the View menu takes Alt+W.
    QT_TRANSLATE_NOOP("frmHueloom", "表示(&W)"),
    QT_TRANSLATE_NOOP("frmHueloom", "ヘルプ(&H)"),
};
// Only the menus that stand in the bar, from left to right: CopyCode is made as a submenu of Edit,
// and GridPopup is filled for each click. Each value here also serves as an index into
// kMenuTitles, without a range check, so a menu added here needs its title at the matching place.
constexpr std::array kMenuBar{Menu::File, Menu::Edit, Menu::View, Menu::Help};

// The pictures come pre-rendered at 16, 24 and 32 pixels, so no SVG is parsed at start-up.
QIcon toolbarPicture(const QString& key) {
    QList<platform::SizedPicture> pictures;
    // The row's key is part of the file name: "Open" asks for Open-16.png, Open-24.png and
    // Open-32.png. Renaming the key of a row with a button therefore means renaming its pictures.
    for (int size : {16, 24, 32})
        pictures.append({QStringLiteral(":/toolbar/%1-%2.png").arg(key).arg(size), size});
    return platform::IconOfSizedPictures(std::move(pictures));
}

QList<QKeySequence> shortcutsOf(const Row& row) {
    // A row can hold several shortcuts separated by "; ": "Ctrl+Y; Ctrl+Shift+Z" gives Redo two.
    // The portable form reads the same in whatever language the program runs.
    return QKeySequence::listFromString(QString::fromLatin1(row.shortcuts),
                                        QKeySequence::PortableText);
}

// The terms alone tell nothing to most readers: each says what it means.
QString visionText(Vision vision) {
    QString text = colorvision::VisionName(vision);
    // Without a description the name stands alone, with no empty brackets after it.
    if (const QString description = colorvision::VisionDescription(vision); !description.isEmpty())
        text = frmHueloom::tr("%1（%2）").arg(text, description);
    return text;
}

// A menu entry as its row has it; what it runs is connected by the caller.
QAction* addEntry(QMenu& menu, const Row& row) {
    // Translated first and filled in second, so that translators see the pattern: "%1(&P)" keeps
    // its access key whatever the name of the vision is. captionPart runs when the entry is made,
    // not when the table is built, so its text follows the language in use at that time.
    QString caption = frmHueloom::tr(row.caption);
    if (row.captionPart) caption = caption.arg(row.captionPart());
    QAction* entry = menu.addAction(caption);
    // Looks at the first character, so a row's name may be empty but must not be null.
    if (*row.name) entry->setObjectName(QLatin1String(row.name));
    // The seven copy formats all list Ctrl+Shift+C. If each entry had it at once, Qt would find
    // the key ambiguous and run none of them, so they start without it and showKeyOnChoice gives
    // it to one.
    if (!(row.flags & Row::kKeyOnLastChoice)) entry->setShortcuts(shortcutsOf(row));
    // The menus' shortcuts work wherever the focus is in this window.
    entry->setShortcutContext(Qt::WindowShortcut);
    if (row.flags & Row::kStartsDisabled) entry->setEnabled(false);
    // kStartsChecked counts only together with kExclusive. Setting the check emits toggled but not
    // triggered, so marking the normal vision here does not run its command.
    if (row.flags & Row::kExclusive) {
        entry->setCheckable(true);
        entry->setChecked(row.flags & Row::kStartsChecked);
    }
    return entry;
}

} // namespace

// The texts are marked for translation here and translated where the menus and the toolbar are
// made, in the window's context.
std::span<const CommandRow> frmHueloom::commandRows() {
    // Entries appear in a menu in the order of their rows; rows of other menus in between, such as
    // the CopyCode rows inside Edit, make no difference. button is a place on the toolbar, and the
    // places no row takes (2, 7, 9 and 11) become separators. index counts within one menu, and
    // separators may have one too. The fields of a row have to be named in the order CommandRow
    // declares them, or it does not compile.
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
            .run = [](frmHueloom& w) { w.importPalette(); }},
        Row{.menu = Menu::File,
            .key = "Export",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "エクスポート(&E)..."),
            .run = [](frmHueloom& w) { w.exportPalette(); }},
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
            .run = [](frmHueloom& w) { w.undo(); }},
        Row{.menu = Menu::Edit,
            .key = "Redo",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "やり直し(&R)"),
            .shortcuts = "Ctrl+Y; Ctrl+Shift+Z",
            .flags = Row::kStartsDisabled | Row::kOverCodeBoxes,
            .run = [](frmHueloom& w) { w.redo(); }},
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
        Row{.menu = Menu::Edit,
            .kind = Row::Kind::Submenu,
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "形式を選んでコピー(&F)"),
            .name = "mnuCopyCode",
            .submenu = Menu::CopyCode},
        // The current colour's code, each key the format's name as the settings file keeps it.
        // Ctrl+Shift+C, which no other command has, copies in the format chosen last.
        Row{.menu = Menu::CopyCode,
            .key = "html",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "HTML の値 #RRGGBB (&H)"),
            .shortcuts = "Ctrl+Shift+C",
            .flags = Row::kKeyOnLastChoice,
            .name = "mnuCopyCode_html",
            .run = [](frmHueloom& w) { w.copyColorCode(int(csscolor::CodeFormat::Html)); }},
        Row{.menu = Menu::CopyCode,
            .key = "lower",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "CSS の #rrggbb (小文字) (&L)"),
            .shortcuts = "Ctrl+Shift+C",
            .flags = Row::kKeyOnLastChoice,
            .name = "mnuCopyCode_lower",
            .run = [](frmHueloom& w) { w.copyColorCode(int(csscolor::CodeFormat::Lower)); }},
        Row{.menu = Menu::CopyCode,
            .key = "rgb",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "CSS の rgb(R G B) (&R)"),
            .shortcuts = "Ctrl+Shift+C",
            .flags = Row::kKeyOnLastChoice,
            .name = "mnuCopyCode_rgb",
            .run = [](frmHueloom& w) { w.copyColorCode(int(csscolor::CodeFormat::Rgb)); }},
        Row{.menu = Menu::CopyCode,
            .key = "hsl",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "CSS の hsl(H S% L%) (&S)"),
            .shortcuts = "Ctrl+Shift+C",
            .flags = Row::kKeyOnLastChoice,
            .name = "mnuCopyCode_hsl",
            .run = [](frmHueloom& w) { w.copyColorCode(int(csscolor::CodeFormat::Hsl)); }},
        Row{.menu = Menu::CopyCode,
            .key = "oklch",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "CSS の oklch(L C H) (&O)"),
            .shortcuts = "Ctrl+Shift+C",
            .flags = Row::kKeyOnLastChoice,
            .name = "mnuCopyCode_oklch",
            .run = [](frmHueloom& w) { w.copyColorCode(int(csscolor::CodeFormat::Oklch)); }},
        Row{.menu = Menu::CopyCode,
            .key = "p3",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "CSS の color(display-p3 R G B) (&D)"),
            .shortcuts = "Ctrl+Shift+C",
            .flags = Row::kKeyOnLastChoice,
            .name = "mnuCopyCode_p3",
            .run = [](frmHueloom& w) { w.copyColorCode(int(csscolor::CodeFormat::P3)); }},
        Row{.menu = Menu::CopyCode,
            .key = "vb",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "VB の値 &&HBBGGRR (&V)"),
            .shortcuts = "Ctrl+Shift+C",
            .flags = Row::kKeyOnLastChoice,
            .name = "mnuCopyCode_vb",
            .run = [](frmHueloom& w) { w.copyColorCode(int(csscolor::CodeFormat::Vb)); }},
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

        Row{.menu = Menu::View,
            .key = "Contrast",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "コントラスト(&C)..."),
            .run = [](frmHueloom& w) { w.openContrastWindow(); }},
        Row{.menu = Menu::View, .kind = Row::Kind::Separator},
        // The simulations, numbered as colorvision::Vision.
        Row{.menu = Menu::View,
            .index = 0,
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "%1(&N)"),
            .flags = Row::kExclusive | Row::kStartsChecked,
            .captionPart = [] { return visionText(Vision::Normal); },
            .run = [](frmHueloom& w) { w.setVision(Vision::Normal); }},
        Row{.menu = Menu::View,
            .index = 1,
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "%1(&P)"),
            .flags = Row::kExclusive,
            .captionPart = [] { return visionText(Vision::Protan); },
            .run = [](frmHueloom& w) { w.setVision(Vision::Protan); }},
        Row{.menu = Menu::View,
            .index = 2,
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "%1(&D)"),
            .flags = Row::kExclusive,
            .captionPart = [] { return visionText(Vision::Deutan); },
            .run = [](frmHueloom& w) { w.setVision(Vision::Deutan); }},
        Row{.menu = Menu::View,
            .index = 3,
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "%1(&T)"),
            .flags = Row::kExclusive,
            .captionPart = [] { return visionText(Vision::Tritan); },
            .run = [](frmHueloom& w) { w.setVision(Vision::Tritan); }},
        Row{.menu = Menu::View,
            .index = 4,
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "%1(&A)"),
            .flags = Row::kExclusive,
            .captionPart = [] { return visionText(Vision::Achromat); },
            .run = [](frmHueloom& w) { w.setVision(Vision::Achromat); }},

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

        Row{.menu = Menu::GridPopup, .kind = Row::Kind::Separator},
        Row{.menu = Menu::GridPopup,
            .key = "ContrastReference",
            .caption = QT_TRANSLATE_NOOP("frmHueloom", "コントラストの基準にする(&B)"),
            .name = "mnuContrastReference",
            .runOnColor = [](frmHueloom& w,
                             palettecells::Color color) { w.setContrastReference(color.value()); }},
    };
    // The array is static, so the span and each pointer to a row stay valid until the program
    // ends, and a row keeps its position. menuItem relies on both.
    return rows;
}

void frmHueloom::createMenus() {
    // One slot for each row, at the row's own position. This has to come before addEntries, which
    // writes to the slots without checking the range. The slots of the GridPopup rows stay null,
    // because no menu of the window shows them.
    m_menuItems.assign(commandRows().size(), nullptr);
    for (Menu which : kMenuBar) {
        QMenu* menu = menuBar()->addMenu(tr(kMenuTitles[static_cast<std::size_t>(which)]));
        // menuOf returns a reference, so this sets the window's own member, mnuMain for File and
        // so on.
        menuOf(which) = menu;
        addEntries(*menu, which);
    }
    // Has to wait for the loop: the copy entries were made without their key, and giving it to one
    // of them needs their actions in m_menuItems.
    showCopyCodeKey();
    // mnuCopyCode is not in kMenuBar but is set by now, since filling the Edit menu made it. The
    // captions and shortcuts are in place here as well.
    for (QMenu* menu : {mnuMain, mnuEdits, mnuCopyCode, mnuViews, mnuHelps})
        platform::FitMenuText(*menu);
}

// Goes through the whole table and takes the rows of one menu, so i is the row's position in the
// table and not in the menu. Submenus are filled by calling this again with their own Menu value.
void frmHueloom::addEntries(QMenu& menu, Menu which) {
    const std::span<const Row> rows = commandRows();
    QActionGroup* exclusive = nullptr; // made for the menu's first exclusive entry
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (row.menu != which) continue;
        // A reference into m_menuItems: whichever branch runs stores its action in the row's slot.
        // The nested call below writes to other slots and does not resize the vector, so the
        // reference holds.
        QAction*& item = m_menuItems[i];
        if (row.kind == Row::Kind::Separator) {
            item = menu.addSeparator();
        } else if (row.kind == Row::Kind::Submenu) {
            QMenu* sub = menu.addMenu(tr(row.caption));
            sub->setObjectName(QLatin1String(row.name));
            // Recorded before the submenu is filled, so mnuCopyCode can be reached from the moment
            // it has entries.
            menuOf(row.submenu) = sub;
            // The slot gets the action that opens the submenu, so menuItem answers for a submenu
            // row as it does for a command.
            item = sub->menuAction();
            // Ends because the one submenu, CopyCode, has no submenu row itself. A row whose
            // submenu was its own menu would call this without end.
            addEntries(*sub, row.submenu);
        } else {
            item = addEntry(menu, row);
            if (row.flags & Row::kExclusive) {
                // The group belongs to the menu and goes with it. A group lets one of its entries
                // be checked at a time, so choosing one vision unchecks the one before. It is made
                // anew for each menu, so exclusive entries in two menus would not affect each
                // other.
                if (!exclusive) exclusive = new QActionGroup(&menu);
                exclusive->addAction(item);
            }
            // The connection keeps its own copy of the row's function and ends when the window is
            // destroyed. triggered comes from a click as well as from the shortcut, so both take
            // the same way.
            connect(item, &QAction::triggered, this, [this, run = row.run] { run(*this); });
        }
    }
}

// Adds the GridPopup rows to a popup the caller made. The actions belong to that popup and are not
// kept in m_menuItems, so menuItem gives null for these rows.
void frmHueloom::addCellEntries(QMenu& popup, palettecells::Color color) {
    for (const Row& row : commandRows()) {
        if (row.menu != Menu::GridPopup) continue;
        if (row.kind == Row::Kind::Separator) {
            popup.addSeparator();
            continue;
        }
        // The colour is captured by value: the command works on the one passed in here, even if
        // the cell has changed by the time the entry is chosen. These rows set runOnColor in place
        // of run.
        connect(addEntry(popup, row), &QAction::triggered, this,
                [this, run = row.runOnColor, color] { run(*this, color); });
    }
}

// Gives the member itself, not a copy of the pointer, so that callers can store a new menu in it.
// GridPopup has no member and must not be passed: reaching the end is undefined behaviour.
QMenu*& frmHueloom::menuOf(Menu which) {
    switch (which) {
    case Menu::File:
        return mnuMain;
    case Menu::Edit:
        return mnuEdits;
    case Menu::View:
        return mnuViews;
    case Menu::Help:
        return mnuHelps;
    case Menu::CopyCode:
        return mnuCopyCode;
    case Menu::GridPopup: // made anew for each click
        break;
    }
    Q_UNREACHABLE();
}

// Goes over the entries of the menu that share a key: with "rgb" chosen, that entry gets
// Ctrl+Shift+C and the other six get an empty list, which removes it from the one that had it. A
// name that matches no row leaves the key with none. Needs the actions createMenus made.
void frmHueloom::showKeyOnChoice(Menu menu, QStringView chosen) {
    for (const Row& row : commandRows())
        if (row.menu == menu && row.flags & Row::kKeyOnLastChoice)
            menuItem(&row)->setShortcuts(QLatin1String(row.key) == chosen ? shortcutsOf(row)
                                                                          : QList<QKeySequence>());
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
    // Takes its size from the outer widget, so that one has to be placed first.
    tbrNative->setGeometry(0, 0, tbrHueloom->width(), tbrHueloom->height());

    // Sorts the rows by toolbar place, independent of their order in the table. There are as many
    // places as tbrButtons has slots, and at() throws for a number beyond them. If two rows had
    // the same number, the later one would replace the earlier.
    std::array<const Row*, std::tuple_size_v<decltype(tbrButtons)>> places{};
    for (const Row& row : commandRows())
        if (row.button >= 0) places.at(static_cast<std::size_t>(row.button)) = &row;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Row* row = places[i];
        // No row asked for this place: place 2, for example, parts Save at 1 from Cut at 3. Its
        // slot in tbrButtons is left alone, which is why tbrButton tests for null.
        if (!row) {
            tbrNative->addSeparator();
            continue;
        }
        const QString key = QString::fromLatin1(row->key);
        // The text is empty because only the picture shows; the tip set below tells what the
        // button does.
        QAction* button = tbrNative->addAction(toolbarPicture(key), QString());
        button->setObjectName(QStringLiteral("tbr") + key);
        // The key travels with the action: the click handler and tbrButton both tell the buttons
        // apart by it.
        button->setData(key);
        button->setToolTip(tr(row->tip));
        if (row->flags & Row::kButtonPressed) button->setCheckable(true);
        // The button is a different action from the menu's entry, so the flag is applied to both.
        // Code that enables Paste later has to enable the entry and the button.
        if (row->flags & Row::kStartsDisabled) button->setEnabled(false);
        tbrButtons[i] = button;
    }
    platform::ShowSeparatorsInAnyPalette(tbrNative);
    // One connection serves all the buttons and passes on the key of the one clicked.
    connect(tbrNative, &QToolBar::actionTriggered, this,
            [this](QAction* button) { tbrHueloom_ButtonClick(button->data().toString()); });
}

// Finds commands only, not separators or submenus, and gives null for an unknown key. The search
// spans all the menus, so a key has to be unique in the whole table: the first match wins.
const CommandRow* frmHueloom::commandRow(QStringView key) {
    for (const Row& row : commandRows())
        if (row.kind == Row::Kind::Command && QLatin1String(row.key) == key) return &row;
    return nullptr;
}

// The number means something only together with the menu: 0 is Open in File but Cut in Edit. The
// kind is not tested, so File with 1 gives a separator. A negative number is refused at once, so
// it cannot match a row that has no number of its own.
const CommandRow* frmHueloom::commandRow(Menu menu, int index) {
    if (index < 0) return nullptr;
    for (const Row& row : commandRows())
        if (row.menu == menu && row.index == index) return &row;
    return nullptr;
}

// Passes null through, so the result of commandRow can be handed over unchecked.
QAction* frmHueloom::menuItem(const CommandRow* row) const {
    if (!row) return nullptr;
    // The row's distance from the start of the table is its slot: Save, the third row, has slot 2.
    // The pointer must therefore point into the table itself and not to a copy of a row. Before
    // createMenus has run the slots do not exist, and at() throws.
    return m_menuItems.at(static_cast<std::size_t>(row - commandRows().data()));
}

// Gives the entries of Undo, Redo, Cut, Copy, Paste and Delete, in table order. None of them is a
// GridPopup row, so once the menus are made the list holds no null.
std::vector<QAction*> frmHueloom::menuItemsOverCodeBoxes() const {
    std::vector<QAction*> items;
    for (const Row& row : commandRows())
        if (row.flags & Row::kOverCodeBoxes) items.push_back(menuItem(&row));
    return items;
}

// Null for a command without a button, such as Undo, as well as for an unknown key.
QAction* frmHueloom::tbrButton(const QString& key) const {
    for (QAction* button : tbrButtons)
        if (button && button->data().toString() == key) return button;
    return nullptr;
}
