// The menu bar, the toolbar and the grid's pop-up menu: captions, keys, starting states, and the
// operation each entry reaches.
#include "TestFolder.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/forms/App.h"
#include "platform/grid/FlexGrid.h"
#include "platform/help/HelpViewer.h"
#include "platform/screen/ScreenSource.h"
#include "support/GridCells.h"
#include "support/MainWindowProbe.h"

#include <QFile>
#include <functional>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Gives a test a shown window in a folder of its own. The folder is declared first, so it exists
// before the window is built and outlives it. Nothing here waits for the window to become active:
// reading captions and states does not need that, and the tests that send keys activate the window
// and wait for it themselves.
class Routing : public ::testing::Test {
protected:
    TestFolder folder;
    std::unique_ptr<frmHueloom> form = [] {
        auto f = std::make_unique<frmHueloom>();
        f->Show();
        return f;
    }();
};

// A caption of "-" stands for a separator, whose shortcut and enabled fields are then not looked
// at.
struct MenuRow {
    const char16_t* caption;
    const char* shortcut; // "" for none
    bool enabled;
};

TEST_F(Routing, MenuBarAsDesigned) {
    const QList<QAction*> top = form->menuBar()->actions();
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[0]->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("編集(&E)"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("表示(&W)"));
    EXPECT_EQ(top[3]->text(), QStringLiteral("ヘルプ(&H)"));

    // Compares a menu with its rows position by position. A fatal assertion returns from this
    // lambda alone, so a menu with the wrong number of entries is reported and the test goes on to
    // the next menu.
    const auto check = [](QMenu* menu, std::initializer_list<MenuRow> rows) {
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(rows.size()));
        int i = 0;
        for (const MenuRow& row : rows) {
            QAction* a = items[i++];
            const QString caption = QString::fromUtf16(row.caption);
            if (caption == u"-") {
                EXPECT_TRUE(a->isSeparator()) << i;
                continue;
            }
            EXPECT_EQ(a->text(), caption);
            // An empty string makes an empty key sequence, which equals that of an action without
            // a shortcut. Where an action has several keys, shortcut() gives the first, so Redo's
            // second key is checked on its own below.
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)))
                << a->text().toStdString();
            EXPECT_EQ(a->isEnabled(), row.enabled) << a->text().toStdString();
        }
    };
    check(probe(*form).mnuMain, {{u"Hueloom ファイルを開く(&O)", "Ctrl+O", true},
                                 {u"-", "", true},
                                 {u"保存(&S)", "Ctrl+S", true},
                                 {u"名前をつけて保存(&A)", "", true},
                                 {u"インポート(&I)...", "", true},
                                 {u"エクスポート(&E)...", "", true},
                                 {u"-", "", true},
                                 {u"終了(&X)", "Ctrl+Q", true}});
    // Undo, redo and paste start disabled: a fresh window has no history and no copied cells.
    check(probe(*form).mnuEdits, {{u"元に戻す(&U)", "Ctrl+Z", false},
                                  {u"やり直し(&R)", "Ctrl+Y", false},
                                  {u"-", "", true},
                                  {u"切り取り(&T)", "Ctrl+X", true},
                                  {u"コピー(&C)", "Ctrl+C", true},
                                  {u"形式を選んでコピー(&F)", "", true},
                                  {u"貼り付け(&P)", "Ctrl+V", false},
                                  {u"削除(&D)", "Del", true},
                                  {u"-", "", true},
                                  {u"カラー選択(&P)", "Ctrl+P", true},
                                  {u"-", "", true},
                                  {u"スポイト(&S)", "Ctrl+T", true}});
    EXPECT_EQ(probe(*form).mnuRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Y")),
                                   QKeySequence(QStringLiteral("Ctrl+Shift+Z"))}));
    check(probe(*form).mnuViews(), {{u"コントラスト(&C)...", "", true},
                                    {u"-", "", true},
                                    {u"通常の色覚(&N)", "", true},
                                    {u"1型色覚（赤が見えにくい）(&P)", "", true},
                                    {u"2型色覚（緑が見えにくい）(&D)", "", true},
                                    {u"3型色覚（青が見えにくい）(&T)", "", true},
                                    {u"1色覚（色の区別がつかない）(&A)", "", true}});
    // The simulations are one choice, normal vision first.
    const auto visions = probe(*form).mnuVision();
    // Must hold before the next line follows the pointer.
    ASSERT_TRUE(visions[0]->actionGroup());
    EXPECT_TRUE(visions[0]->actionGroup()->isExclusive());
    for (QAction* vision : visions) {
        EXPECT_TRUE(vision->isCheckable()) << vision->text().toStdString();
        EXPECT_EQ(vision->isChecked(), vision == visions[0]) << vision->text().toStdString();
        EXPECT_EQ(vision->actionGroup(), visions[0]->actionGroup());
    }
    EXPECT_FALSE(probe(*form).mnuContrast()->isCheckable());
    check(probe(*form).mnuHelps, {{u"目次(&C)", "F1", true},
                                  {u"キーワード(&I)", "", true},
                                  {u"-", "", true},
                                  {u"バージョン情報(&A)", "", true}});
}

TEST_F(Routing, ToolbarAsDesigned) {
    // An empty key marks a separator, and the other fields of that row are then not compared.
    struct Button {
        const char* key;
        const char16_t* tip;
        bool checkable;
        bool enabled;
    };
    const Button expected[13] = {{"Open", u"開く(Ctrl+O)", false, true},
                                 {"Save", u"保存(Ctrl+S)", false, true},
                                 {"", u"", false, true},
                                 {"Cut", u"切り取り(Ctrl+X)", false, true},
                                 {"Copy", u"コピー(Ctrl+C)", false, true},
                                 {"Paste", u"貼り付け(Ctrl+V)", false, false},
                                 {"Delete", u"削除(DEL)", false, true},
                                 {"", u"", false, true},
                                 {"Palette", u"カラー選択(Ctrl+P)", false, true},
                                 {"", u"", false, true},
                                 {"ColorCapture", u"スポイト(Ctrl+T)", true, true},
                                 {"", u"", false, true},
                                 {"Exit", u"終了(Ctrl+Q)", false, true}};
    const QList<QAction*> actions = probe(*form).tbrNative->actions();
    // Fatal, because the loop below indexes all 13 places.
    ASSERT_EQ(actions.size(), 13);
    for (int i = 0; i < 13; ++i) {
        const Button& b = expected[i];
        QAction* a = actions[i];
        if (!*b.key) {
            EXPECT_TRUE(a->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(a->data().toString(), QString::fromLatin1(b.key));
        EXPECT_EQ(a->toolTip(), QString::fromUtf16(b.tip));
        EXPECT_EQ(a->isCheckable(), b.checkable) << b.key;
        EXPECT_EQ(a->isEnabled(), b.enabled) << b.key;
        EXPECT_TRUE(a->text().isEmpty()) << b.key; // pictures without captions
        EXPECT_FALSE(a->icon().isNull()) << b.key;
        // An icon can be non-null and still draw nothing at the size asked for, so a picture is
        // requested as well.
        EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << b.key;
        // The key kept in the action's data is also the name by which tbrButton finds it; the
        // lookup must lead back to the same action.
        EXPECT_EQ(probe(*form).tbrButton(QString::fromLatin1(b.key)), a);
        auto* button = qobject_cast<QToolButton*>(probe(*form).tbrNative->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->autoRaise()) << "flat look set at start-up";
    }
}

// A button's tip names the shortcut of the menu item that runs the same command, so that the two
// cannot drift apart.
TEST_F(Routing, EachButtonsTipNamesItsMenuItemsShortcut) {
    // Counted so that an empty toolbar cannot pass: 13 entries less 4 separators leave 9.
    int buttons = 0;
    for (QAction* button : probe(*form).tbrNative->actions()) {
        if (button->isSeparator()) continue;
        ++buttons;
        const QString key = button->data().toString();
        QAction* item = probe(*form).menuItem(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        const QString tip = button->toolTip();
        // The tip splits at the parenthesis: in 開く(Ctrl+O) it is found at 2, the name is the two
        // characters before it, and the text after it without the closing one is Ctrl+O.
        const qsizetype open = tip.indexOf(u'(');
        ASSERT_TRUE(open > 0 && tip.endsWith(u')')) << tip.toStdString();
        // Compared as key sequences, not as text, so DEL in the tip equals Del in the menu.
        EXPECT_EQ(QKeySequence(tip.mid(open + 1).chopped(1)), item->shortcut())
            << tip.toStdString();
        // The name may stand inside the caption: 開く comes after other words in the Open entry.
        EXPECT_TRUE(item->text().startsWith(tip.left(open)) ||
                    item->text().contains(tip.left(open)))
            << tip.toStdString() << " / " << item->text().toStdString();
    }
    EXPECT_EQ(buttons, 9);
}

TEST_F(Routing, ADisabledEntrysShortcutDoesNothing) {
    // The rest proves something only while Paste is disabled, so this is checked first.
    ASSERT_FALSE(probe(*form).mnuEdit[2]->isEnabled());
    int pasted = 0;
    // Listens to the action's own signal, which would show a trigger even if pasting then changed
    // nothing.
    QObject::connect(probe(*form).mnuEdit[2], &QAction::triggered, form.get(), [&] { ++pasted; });
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    probe(*form).flxColor->setFocus();
    QTest::keyClick(probe(*form).flxColor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted, 0);
}

// Every dialog answers Cancel and is counted.
struct CountingDialogs final : platform::CommonDialogs {
    // Counts for the three dialogs that the commands open; the font and print dialogs answer
    // without being counted.
    int open = 0, save = 0, color = 0;
    std::int32_t getOpenFileName(platform::OPENFILENAMEA&) override { return ++open, 0; }
    std::int32_t getSaveFileName(platform::OPENFILENAMEA&) override { return ++save, 0; }
    std::int32_t chooseColor(platform::CHOOSECOLORA&) override { return ++color, 0; }
    std::int32_t chooseFont(platform::CHOOSEFONTA&) override { return 0; }
    std::int32_t printDlg(platform::PRINTDLGA&) override { return 0; }
    std::uint32_t extendedError() override { return 0; }
};
// Stands in for the system beep, so a failed capture can be told by its number of beeps.
struct CountingBeeps final : platform::Beeper {
    int beeps = 0;
    void beep() override { ++beeps; }
};
// Keeps a copy of each request, so a check can read the command and keyword after the call has
// returned.
struct RecordingHelp final : platform::HelpViewer {
    std::vector<platform::HelpRequest> calls;
    int open(const platform::HelpRequest& r) override {
        calls.push_back(r);
        return 1;
    }
};
// Answers No at once, so an unexpected question shows up in the count instead of holding up the
// test.
struct NoMessages final : platform::MessageBoxes {
    int shown = 0;
    int show(const QString&, int, const QString&) override { return ++shown, platform::vbNo; }
};

enum class From { Menu, Shortcut, Toolbar };

struct Seams {
    CountingDialogs dialogs;
    CountingBeeps beeper;
    RecordingHelp help;
    NoMessages messages;
    platform::NullScreenSource screen;
    platform::Seam<platform::CommonDialogs>::Scope s1{dialogs};
    platform::Seam<platform::Beeper>::Scope s2{beeper};
    platform::Seam<platform::HelpViewer>::Scope s3{help};
    platform::Seam<platform::MessageBoxes>::Scope s4{messages};
    platform::Seam<platform::ScreenSource>::Scope s5{screen};
};

// One row of the table: how to reach a command from the menu, by key and on the toolbar, what to
// prepare, and how to tell that it ran. The same check serves all the places, so they must lead to
// the same result.
struct Command {
    const char* name;
    // A function rather than a pointer, because the table exists before any window does and each
    // test makes its own.
    std::function<QAction*(frmHueloom&)> menu;
    QKeySequence shortcut;  // empty: none
    const char* toolbarKey; // "": none
    // Null when the command needs no preparation.
    std::function<void(frmHueloom&)> before;
    std::function<void(frmHueloom&, Seams&)> check;
};

// Reads in the grid's terms: red is the lowest byte, and white is 16777215.
std::int32_t colourAt(frmHueloom& f, int col, int row) {
    return gridcells::ValueAt(probe(f).palette(), col, row);
}

// The indices into mnuSystem and mnuEdit are not positions in the shown menus: Exit is
// mnuSystem[5] although it is the eighth entry of its menu, after import, export and a separator.
// A changed menu layout therefore does not by itself call for new indices here.
const Command kCommands[] = {
    {"open", [](frmHueloom& f) { return probe(f).mnuSystem[0]; },
     QKeySequence(Qt::CTRL | Qt::Key_O), "Open", nullptr,
     [](frmHueloom&, Seams& s) { EXPECT_EQ(s.dialogs.open, 1); }},
    {"save", [](frmHueloom& f) { return probe(f).mnuSystem[2]; },
     QKeySequence(Qt::CTRL | Qt::Key_S), "Save", nullptr,
     [](frmHueloom& f, Seams& s) {
         EXPECT_TRUE(QFile::exists(probe(f).state().fileName));
         EXPECT_EQ(s.dialogs.save, 0); // no dialog for a plain save
     }},
    {"save as", [](frmHueloom& f) { return probe(f).mnuSystem[3]; }, QKeySequence(), "", nullptr,
     [](frmHueloom&, Seams& s) { EXPECT_EQ(s.dialogs.save, 1); }},
    {"exit", [](frmHueloom& f) { return probe(f).mnuSystem[5]; },
     QKeySequence(Qt::CTRL | Qt::Key_Q), "Exit", nullptr,
     [](frmHueloom& f, Seams& s) {
         // The window object is still held by the test after the command, so it can be asked
         // whether it is loaded.
         EXPECT_FALSE(f.IsLoaded());
         EXPECT_EQ(s.messages.shown, 0); // nothing unsaved, nothing asked
     }},
    {"cut", [](frmHueloom& f) { return probe(f).mnuEdit[0]; }, QKeySequence(Qt::CTRL | Qt::Key_X),
     "Cut", [](frmHueloom& f) { probe(f).lblRGB_Click(0); },
     [](frmHueloom& f, Seams&) {
         // The label clicked beforehand sets the current colour, so white here should come from
         // the cut. Paste becoming available shows that the cells were kept, which is what
         // separates cut from delete.
         EXPECT_EQ(colourAt(f, 0, 0), 16777215);
         EXPECT_TRUE(probe(f).mnuEdit[2]->isEnabled());
         EXPECT_TRUE(probe(f).tbrButton(QStringLiteral("Paste"))->isEnabled());
     }},
    {"copy", [](frmHueloom& f) { return probe(f).mnuEdit[1]; }, QKeySequence(Qt::CTRL | Qt::Key_C),
     "Copy", [](frmHueloom& f) { probe(f).lblRGB_Click(2); },
     [](frmHueloom& f, Seams&) {
         // Copying leaves the cell as it was: still the blue from label 2.
         EXPECT_EQ(colourAt(f, 0, 0), 0xFF0000);
         EXPECT_TRUE(probe(f).mnuEdit[2]->isEnabled());
     }},
    {"paste", [](frmHueloom& f) { return probe(f).mnuEdit[2]; }, QKeySequence(Qt::CTRL | Qt::Key_V),
     "Paste",
     [](frmHueloom& f) {
         // Paste is disabled until something is copied, so green is put in the first cell and
         // copied. The move to column 4 gives a target that does not hold the colour yet.
         probe(f).lblRGB_Click(1);
         f.sEditCommand(frmHueloom::ecCopy);
         probe(f).flxColor->SetCol(4);
     },
     [](frmHueloom& f, Seams&) { EXPECT_EQ(colourAt(f, 4, 0), 0x00FF00); }},
    {"delete", [](frmHueloom& f) { return probe(f).mnuEdit[3]; }, QKeySequence(Qt::Key_Delete),
     "Delete", [](frmHueloom& f) { probe(f).lblRGB_Click(0); },
     [](frmHueloom& f, Seams&) {
         EXPECT_EQ(colourAt(f, 0, 0), 16777215);
         EXPECT_FALSE(probe(f).mnuEdit[2]->isEnabled()); // delete does not fill the cell clipboard
     }},
    {"palette", [](frmHueloom& f) { return probe(f).mnuPalette; },
     QKeySequence(Qt::CTRL | Qt::Key_P), "Palette", nullptr,
     [](frmHueloom&, Seams& s) { EXPECT_EQ(s.dialogs.color, 1); }},
    {"eyedropper", [](frmHueloom& f) { return probe(f).mnuColorCapture; },
     QKeySequence(Qt::CTRL | Qt::Key_T), "ColorCapture", nullptr,
     [](frmHueloom& f, Seams& s) {
         EXPECT_EQ(s.beeper.beeps, 2); // no screen image here: the two beeps of a failed capture
         EXPECT_FALSE(probe(f).tbrButton(QStringLiteral("ColorCapture"))->isChecked());
         EXPECT_FALSE(probe(f).changed());
     }},
    {"help contents", [](frmHueloom& f) { return probe(f).mnuHelp[0]; }, QKeySequence(), "",
     nullptr,
     [](frmHueloom&, Seams& s) {
         // Fatal, so that an empty list is not indexed on the next line.
         ASSERT_EQ(s.help.calls.size(), 1u);
         EXPECT_EQ(s.help.calls[0].command, platform::HELP_CONTENTS);
     }},
    {"help keyword", [](frmHueloom& f) { return probe(f).mnuHelp[1]; }, QKeySequence(), "", nullptr,
     [](frmHueloom&, Seams& s) {
         ASSERT_EQ(s.help.calls.size(), 1u);
         EXPECT_EQ(s.help.calls[0].command, platform::HELP_KEY);
         EXPECT_TRUE(s.help.calls[0].keyword.isEmpty());
     }},
};

class EveryEntry : public ::testing::TestWithParam<std::tuple<int, From>> {};

TEST_P(EveryEntry, ReachesItsOperation) {
    const Command& c = kCommands[std::get<0>(GetParam())];
    const From from = std::get<1>(GetParam());
    TestFolder folder;
    Seams seams;
    auto form = std::make_unique<frmHueloom>();
    form->Show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The grid has the focus in all cases, before the preparation runs, so the shortcuts are tried
    // where the cell commands are used.
    probe(*form).flxColor->setFocus();
    if (c.before) c.before(*form);
    switch (from) {
    case From::Menu:
        // Triggers the action directly, without opening its menu; opening menus by key is covered
        // by the copy-code test below.
        c.menu(*form)->trigger();
        break;
    case From::Shortcut:
        QTest::keySequence(probe(*form).flxColor, c.shortcut);
        break;
    case From::Toolbar: {
        QAction* button = probe(*form).tbrButton(QString::fromLatin1(c.toolbarKey));
        // A real click on the button's widget, so the toolbar's own path to the command is covered
        // and not just its action.
        QTest::mouseClick(probe(*form).tbrNative->widgetForAction(button), Qt::LeftButton);
        break;
    }
    }
    c.check(*form, seams);
}

// Each command from every place that offers it.
std::vector<std::tuple<int, From>> places() {
    // The 12 commands give 12 menu cases, 9 shortcut cases and 9 toolbar cases, 30 in all. A
    // command without a key or button in the table simply has no such case.
    std::vector<std::tuple<int, From>> all;
    for (int i = 0; i < static_cast<int>(std::size(kCommands)); ++i) {
        all.emplace_back(i, From::Menu);
        if (!kCommands[i].shortcut.isEmpty()) all.emplace_back(i, From::Shortcut);
        if (*kCommands[i].toolbarKey) all.emplace_back(i, From::Toolbar);
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryEntry, ::testing::ValuesIn(places()), [](const auto& info) {
    // Googletest takes only letters, digits and underscores in these names, and they must be
    // unique: "save as" from the menu becomes save_as_menu.
    std::string n = kCommands[std::get<0>(info.param)].name;
    for (char& ch : n)
        if (ch == ' ') ch = '_';
    const From f = std::get<1>(info.param);
    return n + (f == From::Menu ? "_menu" : f == From::Shortcut ? "_shortcut" : "_toolbar");
});

// Alt+E, F and the entry's key: the code of the scroll bars' colour is on the clipboard, and the
// menus are closed again.
TEST_F(Routing, CopyCodeMenuPutsTheCurrentColoursCodeOnTheClipboard) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The value is in blue, green, red order: 06, 5D and C6 turn round into #C65D06, or 198 93 6
    // in decimal.
    probe(*form).sSetRGBScroll(0x065DC6); // #C65D06
    const std::pair<Qt::Key, const char*> entries[] = {{Qt::Key_H, "#C65D06"},
                                                       {Qt::Key_R, "rgb(198 93 6)"},
                                                       {Qt::Key_S, "hsl(27.2 94.1% 40%)"},
                                                       {Qt::Key_O, "oklch(59.75% 0.15613 49.94)"},
                                                       {Qt::Key_V, "&H065DC6"}};
    for (const auto& [key, code] : entries) {
        // Overwrites the code from the previous round, so an entry that copies nothing cannot
        // pass.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The keys go to whatever holds the focus, as they would from a keyboard; after that they
        // go to the open menu, and then to its submenu.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_EQ(menu, probe(*form).mnuEdits);
        QTest::keyClick(menu, Qt::Key_F);
        QWidget* sub = QApplication::activePopupWidget();
        ASSERT_NE(sub, menu) << "F opened no submenu";
        QTest::keyClick(sub, key);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(code));
        // A menu left open would also take the next round's Alt+E.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}

// The pop-up holds the Edit menu's own entries, and over a cell the entry that makes that cell's
// colour the contrast window's reference.
TEST_F(Routing, RightButtonOnTheGridOpensTheEditMenu) {
    QList<QAction*> shown;
    // Copied as text while the pop-up lives. The pointer to that entry in shown must not be
    // followed afterwards; the entries from the Edit menu live on with the window.
    QString ownEntry; // the pop-up's own entries go with it
    bool separated = false;
    // Queued before the press, because flxColor_MouseDown does not return until the pop-up is
    // closed; the timer fires inside the pop-up's loop.
    QTimer::singleShot(
        0, form.get(), [&] { // the pop-up runs its own loop; look at it, then close it
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                shown = menu->actions();
                ownEntry = shown.back()->text();
                separated = shown.size() >= 2 && shown[shown.size() - 2]->isSeparator();
                menu->close();
            }
        });
    // The handler is called with zeros for the position, so the cursor itself is put over a cell
    // beforehand.
    QCursor::setPos(
        probe(*form).flxColor->mapToGlobal(probe(*form).flxColor->cellRect(2, 3).center()));
    probe(*form).flxColor_MouseDown(2, 0, 0, 0);
    const QList<QAction*> edits = probe(*form).mnuEdits->actions();
    // Two more than the Edit menu: a separator and the pop-up's own entry. If no pop-up appeared,
    // shown is empty and the test stops here.
    ASSERT_EQ(shown.size(), edits.size() + 2);
    // Compares pointers: the pop-up must hold the very same actions, so their enabled states and
    // shortcuts cannot differ from the menu's.
    EXPECT_EQ(shown.mid(0, edits.size()), edits);
    EXPECT_TRUE(separated);
    EXPECT_EQ(ownEntry, QStringLiteral("コントラストの基準にする(&B)"));
    // No timer is waiting now, so a pop-up opened by this call would stay open and hold up the
    // test.
    probe(*form).flxColor_MouseDown(1, 0, 0, 0); // other buttons do nothing here
}

} // namespace

namespace {

// 形式を選んでコピー: every format with its code of the current colour, the format last chosen
// remembered across runs and given to Ctrl+Shift+C, which copies from the grid and the code boxes
// alike; Ctrl+C keeps copying cells.
TEST_F(Routing, CopyFormatsAndTheRememberedChoiceOnCtrlShiftC) {
    QMenu* formats = probe(*form).mnuEdits->findChild<QMenu*>(QStringLiteral("mnuCopyCode"));
    ASSERT_TRUE(formats);
    const QList<QAction*> entries = formats->actions();
    // In menu order, since entries are matched by index. A doubled ampersand in a caption is how
    // Qt shows a single one instead of marking an access key.
    const std::pair<const char16_t*, const char*> expected[] = {
        {u"HTML の値 #RRGGBB (&H)", "#FF8000"},
        {u"CSS の #rrggbb (小文字) (&L)", "#ff8000"},
        {u"CSS の rgb(R G B) (&R)", "rgb(255 128 0)"},
        {u"CSS の hsl(H S% L%) (&S)", "hsl(30.1 100% 50%)"},
        {u"CSS の oklch(L C H) (&O)", "oklch(73.19% 0.1858 52.98)"},
        {u"CSS の color(display-p3 R G B) (&D)", "color(display-p3 0.93612 0.52902 0.19873)"},
        {u"VB の値 &&HBBGGRR (&V)", "&H80FF&"},
    };
    ASSERT_EQ(entries.size(), std::ssize(expected));
    // Blue 00, green 80, red FF: orange, #FF8000 in HTML order.
    probe(*form).sSetRGBScroll(0x0080FF);
    const QKeySequence ctrlShiftC(QStringLiteral("Ctrl+Shift+C"));
    // The first run's choice is the HTML code.
    EXPECT_EQ(entries[0]->shortcut(), ctrlShiftC);
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(entries[i]->text(), QString::fromUtf16(expected[i].first));
        // Triggering does two things that are checked in turn: it copies the code, and it makes
        // this entry the remembered one.
        entries[i]->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(expected[i].second));
        // The key moves to the entry chosen last, and only there.
        for (std::size_t j = 0; j < std::size(expected); ++j)
            EXPECT_EQ(entries[j]->shortcut(), j == i ? ctrlShiftC : QKeySequence()) << i << j;
    }
    // Entry 5 is neither the first run's choice nor the one the loop ended on, so finding it in
    // the next window means that it was remembered.
    entries[5]->trigger(); // display-p3, for the next run
    // Ends the first run before the next window is built. The assignment below constructs the new
    // window while the old object still exists, so destruction alone would come too late.
    ASSERT_TRUE(form->Unload());
    form = std::make_unique<frmHueloom>();
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Pure red, a colour not used above, so the code expected below cannot be left over from the
    // first window.
    probe(*form).sSetRGBScroll(0x0000FF);
    // The code box is a text field with copying of its own, so the key is tried there as well as
    // on the grid.
    for (QWidget* where : {static_cast<QWidget*>(probe(*form).flxColor),
                           static_cast<QWidget*>(probe(*form).txtColorHex)}) {
        where->setFocus(Qt::MouseFocusReason);
        // Emptied each time, or the grid's result would also satisfy the check for the code box.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(where, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(),
                  QStringLiteral("color(display-p3 0.91749 0.20029 0.13856)"))
            << where->objectName().toStdString();
    }
    // Ctrl+C on the grid is still the cells' copy: the palette's paste comes alive.
    probe(*form).flxColor->setFocus(Qt::MouseFocusReason);
    // Without Shift. Paste starts disabled in the new window, and copying a code does not go
    // through the cell clipboard, so its becoming enabled is the sign of a cell copy.
    QTest::keyClick(probe(*form).flxColor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(probe(*form).mnuEdit[2]->isEnabled());
}

} // namespace
