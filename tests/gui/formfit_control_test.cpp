// The form-fit control on a form: stored values, life cycle, registry and subclassing, the
// design-time-only buttons, taskbar, topmost, dragging, placement and flashing.
#include "formfit/basFromFit.h"
#include "formfit/kvFormFit.h"
#include "platform/base/VbError.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowDecoration.h"
#include "platform_window_fakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

// The screen the control's figures are worked out for: 1024 x 768 pixels at 96 dpi, 15 twips a
// pixel. Set before the test main creates the application.
QString screenConfigPath() {
    // The process id in the name keeps test processes that run side by side from overwriting each
    // other's screen file.
    return QDir::temp().filePath(QStringLiteral("hueloom_formfit_screen_%1.json").arg(getpid()));
}
// The value tells whether the configured screen is in force. It is false when the caller asked for
// another platform or the file could not be opened, and SetUp then stops each test instead of
// comparing figures against an unknown screen.
const bool g_screen = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // An unset variable or a plain "offscreen" is replaced below; any other value, even offscreen
    // with options of its own, is left as the caller set it.
    if (!platform.isEmpty() && platform != "offscreen") return false;
    const QString path = screenConfigPath();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // The bytes may stay in QFile's buffer until its destructor closes the file at the end of this
    // lambda, which is still before the application starts.
    file.write(
        R"({"screens":[{"name":"fit","x":0,"y":0,"width":1024,"height":768,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path).toLocal8Bit());
    // The platform reads the file once, when the application starts; nothing needs it at exit.
    std::atexit([] { QFile::remove(screenConfigPath()); });
    return true;
}();

// A window procedure installed before the control hooks the window: what the control passes on
// arrives here.
struct Message {
    UINT msg;
    WPARAM wParam;
    // Bits that differ between the old and the new style; it stays 0 for messages other than
    // WM_STYLECHANGED.
    std::uint32_t styleChange = 0;
};
// A window procedure is a plain function with no object behind it, so the recorded messages and
// the replaced procedure have to be globals. SetUp empties the list for each test.
std::vector<Message> g_messages;
// Set by recordMessages to the procedure the recorder replaced; the recorder forwards every
// message to it.
LONG_PTR g_before = 0;
// The message is noted before it is forwarded, so a message sent while another is being handled
// comes after it in the list.
LRESULT recorder(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Message m{msg, w};
    if (msg == WM_STYLECHANGED) {
        // The STYLESTRUCT behind lParam belongs to the sender and is good only during the call, so
        // the difference is worked out now and no pointer is kept.
        const auto* s = reinterpret_cast<const STYLESTRUCT*>(l);
        // Exclusive or leaves just the changed bits: 0x40100 before and 0x100 after give 0x40000.
        m.styleChange = s->styleOld ^ s->styleNew;
    }
    // Size queries can come with any sizing and would upset the exact message counts some tests
    // make, so they are forwarded but not listed.
    if (msg != WM_GETMINMAXINFO) g_messages.push_back(m);
    return CallWindowProcA(g_before, h, msg, w, l);
}

class MdiChildForm final : public Form {
public:
    // This answer is all that sets the class apart from a plain Form. No MDI parent is needed to
    // see the placement methods hold back.
    bool MDIChild() const override { return true; }
};

// The main window's stored data for its control.
PropertyBag mainWindowStore() {
    PropertyBag stored;
    // 582 is the extent a control 330 twips wide saves: in hundredths of a millimetre, 330 / 1440
    // * 2540 = 582.08.
    stored.Write(QStringLiteral("_extentx"), 582);
    stored.Write(QStringLiteral("_extenty"), 582);
    // The limits are in twips, 15 to a pixel: at least 411 x 362 pixels and at most 1600 x 1200,
    // so this maximum is larger than the test screen.
    stored.Write(QStringLiteral("minwidth"), 6165);
    stored.Write(QStringLiteral("minheight"), 5430);
    stored.Write(QStringLiteral("maxwidth"), 24000);
    stored.Write(QStringLiteral("maxheight"), 18000);
    return stored;
}

class FormFit : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body. The form may then still be
        // null when TearDown runs, which reset() accepts.
        ASSERT_TRUE(g_screen);
        // 1024 pixels * 15 twips = 15360, so this checks the screen width and the resolution
        // together.
        ASSERT_EQ(Screen::Width(), 15360);
        g_messages.clear();
        form = std::make_unique<Form>();
        // 6045 x 4740 twips is smaller than the stored minimum of 6165 x 5430, so a loaded control
        // has to enlarge this form at its next sizing.
        form->Move(1095, 1770, 6045, 4740);
    }
    void TearDown() override { form.reset(); }
    void recordMessages() {
        // Call this before the control is loaded. Installed later, the recorder would sit in front
        // of the control and also see the messages the control answers itself.
        g_before = SetWindowLongA(form->hWnd(), GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&recorder));
    }
    void showForm(Form& f) {
        f.show();
        // A fatal assertion in a helper leaves just the helper, so the calling test would go on
        // after a failed wait.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    }
    // A running control loaded from the store, as the main window creates its own.
    kvFormFit* runningControl(PropertyBag stored = mainWindowStore()) {
        // The control has to exist before Load, because the stored values take effect during
        // loading. No test deletes this pointer or uses it after the form's Unload.
        auto* k = new kvFormFit(*form, std::move(stored));
        form->Load();
        return k;
    }

    RecordingHints hints;
    // Members are built in this order and destroyed in reverse: the recorder must exist before the
    // scope that installs it, and both outlast the form, whose window may still report hints while
    // it closes.
    Seam<WindowManagerHints>::Scope hintsScope{hints};
    std::unique_ptr<Form> form;
};

// --- stored values and the life cycle ---

TEST_F(FormFit, FirstPlacedInTheDesignerTakesTheFormAndTheScreen) {
    kvFormFit k(*form, HostMode::Design);
    EXPECT_EQ(k.Width(), 330);
    EXPECT_EQ(k.Height(), 330);
    // Width and height are fixed before this call; the limits are what it fills in.
    ComponentHost::InitProperties(k);
    // The minimum is the size SetUp gave the form, and the maximum is the screen: 1024 * 15 =
    // 15360 by 768 * 15 = 11520 twips.
    EXPECT_EQ(k.MinWidth(), 6045);
    EXPECT_EQ(k.MinHeight(), 4740);
    EXPECT_EQ(k.MaxWidth(), 15360);
    EXPECT_EQ(k.MaxHeight(), 11520);
    EXPECT_TRUE(k.MinFix() && k.MaxFix());
    EXPECT_TRUE(k.MinButton() && k.MaxButton() && k.CloseButton());
    EXPECT_FALSE(k.TopMostAlways() || k.DragMoveable());
    EXPECT_TRUE(k.ShowInTaskbar());
    EXPECT_EQ(k.FlashInterval(), 5);
    EXPECT_FALSE(k.FlashEnabled());
}

TEST_F(FormFit, AStoreWithOnlyMinWidthLoadsDefaultsForTheRest) {
    kvFormFit k(*form, HostMode::Design);
    PropertyBag stored;
    stored.Write(QStringLiteral("minwidth"), 6165);
    stored.Write(QStringLiteral("TopMostAlways"), true); // names in any case
    stored.Write(QStringLiteral("DRAGMOVEABLE"), -1);    // a stored Boolean may be -1
    ComponentHost::ReadProperties(k, stored);
    EXPECT_EQ(k.MinWidth(), 6165);
    // A limit absent from the store becomes 0. It is not taken from the form or the screen, as it
    // is when the control is first placed.
    EXPECT_EQ(k.MinHeight(), 0);
    EXPECT_EQ(k.MaxWidth(), 0);
    EXPECT_EQ(k.MaxHeight(), 0);
    EXPECT_TRUE(k.MinFix() && k.MaxFix());
    EXPECT_TRUE(k.TopMostAlways());
    EXPECT_TRUE(k.DragMoveable());
    EXPECT_TRUE(k.Enabled());
    EXPECT_TRUE(k.PropertyChanges().isEmpty()) << "loading notifies nothing";
    // In the designer it stops before registering.
    EXPECT_EQ(basFromFit::fGetFormFit(form->hWnd()), nullptr);
}

TEST_F(FormFit, SavingWritesOnlyWhatDiffersFromTheDefaults) {
    kvFormFit k(*form, HostMode::Design);
    PropertyBag defaults = ComponentHost::WriteProperties(k);
    // The two extents are written even for an untouched control, while every other property is
    // left out as long as it has its default.
    EXPECT_EQ(defaults.Names(), (QStringList{"_extentx", "_extenty"}));
    EXPECT_EQ(defaults.Read(QStringLiteral("_EXTENTX")).toInt(), 582);

    k.SetMinWidth(6165);
    k.SetMaxFix(false);
    k.SetShowInTaskbar(false);
    k.SetShowInTaskbar(true); // back to the default: not stored
    k.SetEnabled(false);
    // Each set of these properties is notified, even one that returns the value to its default,
    // and SetEnabled adds no entry.
    EXPECT_EQ(k.PropertyChanges(),
              (QStringList{"MinWidth", "MaxFix", "ShowInTaskbar", "ShowInTaskbar"}));
    const PropertyBag saved = ComponentHost::WriteProperties(k);
    // The order of the names is that of writing, not of setting: Enabled was changed last but
    // stands before MinWidth.
    EXPECT_EQ(saved.Names(),
              (QStringList{"_extentx", "_extenty", "Enabled", "MinWidth", "MaxFix"}));

    // And what was saved loads back, into a control in the running program too.
    kvFormFit back(*form, HostMode::Design);
    ComponentHost::ReadProperties(back, saved);
    EXPECT_EQ(back.MinWidth(), 6165);
    EXPECT_FALSE(back.MaxFix());
    EXPECT_FALSE(back.Enabled());
}

TEST_F(FormFit, ResizingInTheDesignerSnapsBack) {
    kvFormFit k(*form, HostMode::Design);
    ComponentHost::Resize(k, 900, 120);
    EXPECT_EQ(k.Width(), 330);
    EXPECT_EQ(k.Height(), 330);
    PropertyBag wide;
    // An extent of 2000 would be about 1134 twips, yet the control keeps its 330.
    wide.Write(QStringLiteral("_extentx"), 2000);
    ComponentHost::ReadProperties(k, wide);
    EXPECT_EQ(k.Width(), 330);
}

TEST_F(FormFit, LoadingHooksTheWindowAndUnloadingPutsItBack) {
    // With the recorder in place first, the procedure that the control must save and later restore
    // has a known address.
    recordMessages();
    const HWND h = form->hWnd();
    kvFormFit* k = runningControl();
    EXPECT_EQ(basFromFit::fGetFormFit(h), k);
    EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&basFromFit::fWindowProc));
    EXPECT_EQ(basFromFit::mlngPrevWndProc, reinterpret_cast<LONG_PTR>(&recorder));

    // The query is answered from the properties; every other message goes on.
    MINMAXINFO mmi{};
    // A result of 0 tells the sender that the message was handled.
    EXPECT_EQ(SendMessageA(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)), 0);
    EXPECT_EQ(mmi.ptMinTrackSize.x, 411); // 6165 / 15
    EXPECT_EQ(mmi.ptMaxTrackSize.y, 1200);
    // WM_COPY serves as a message the control does not answer, and the 7 is a marker that shows
    // wParam arriving unchanged.
    SendMessageA(h, WM_COPY, 7, 0);
    ASSERT_FALSE(g_messages.empty());
    EXPECT_EQ(g_messages.back().msg, WM_COPY);
    EXPECT_EQ(g_messages.back().wParam, 7u);

    EXPECT_TRUE(form->Unload());
    // Unloading puts back the procedure that was found at loading, here the recorder, and not the
    // form's first one.
    EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&recorder));
    EXPECT_EQ(basFromFit::fGetFormFit(h), nullptr);
    EXPECT_FALSE(basFromFit::fRemoveFormFit(h)) << "nothing left to remove, and no error";
}

TEST_F(FormFit, ASecondControlOnTheSameWindowStaysPassive) {
    const HWND h = form->hWnd();
    kvFormFit* first = runningControl();
    PropertyBag stored = mainWindowStore();
    stored.Write(QStringLiteral("MinWidth"), 9000);
    stored.Write(QStringLiteral("CloseButton"), false);
    stored.Write(QStringLiteral("DragMoveable"), true);
    {
        // The inner block ends the second control while the first is still running, so the checks
        // after it see what its destruction left behind.
        kvFormFit second(*form, HostMode::Run);
        ComponentHost::ReadProperties(second, stored);
        // A window has one entry in the registry. Adding a second control is refused with false,
        // and the first stays registered.
        EXPECT_FALSE(basFromFit::fAddFormFit(&second, h));
        EXPECT_EQ(basFromFit::fGetFormFit(h), first);
        // Seven is the full system menu: restore, move, size, minimize, maximize, the separator
        // and close. Had CloseButton false been applied, entries would be gone.
        EXPECT_EQ(GetMenuItemCount(GetSystemMenu(h, 0)), 7)
            << "its design-time buttons are not applied";
        MINMAXINFO mmi{};
        SendMessageA(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        // 411 pixels come from the first control's 6165 twips; the second one's 9000 would have
        // given 600.
        EXPECT_EQ(mmi.ptMinTrackSize.x, 411) << "it sets no limits";
        // Its direct properties still act on the window.
        second.SetShowInTaskbar(false);
        // The property is read from the window's own style, so the first control reports what the
        // second one changed.
        EXPECT_FALSE(first->ShowInTaskbar());
    }
    // Its end leaves the first control's hook and entry alone.
    EXPECT_EQ(basFromFit::fGetFormFit(h), first);
    EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&basFromFit::fWindowProc));
}

TEST_F(FormFit, MainWindowLimitsHoldAtTheFirstSizing) {
    // As the main window: stored limits, replaced in Load, then the width set from the settings.
    kvFormFit* k = runningControl();
    k->SetMinWidth(6000);
    k->SetMinHeight(5100);
    k->SetMaxWidth(11750);
    k->SetMaxHeight(5100);
    // 20000 is cut to the maximum of 11750 twips. A window has whole pixels, so 11750 / 15 =
    // 783.33 becomes 783, which reads back as 783 * 15 = 11745.
    form->SetWidth(20000);
    EXPECT_EQ(form->Width(), 11745); // 783 pixels
    // Minimum and maximum height are both 5100, so any sizing, even one of the width alone, brings
    // the height to that value.
    EXPECT_EQ(form->Height(), 5100);
    form->SetWidth(100);
    EXPECT_EQ(form->Width(), 6000);
    EXPECT_EQ(form->Height(), 5100);
    // The control's limits are for the outer window, whereas Qt's minimum and maximum sizes leave
    // out the frame, so the margins are taken off. 6000 / 15 = 400 and 5100 / 15 = 340 pixels.
    const QMargins m = form->outerMargins();
    EXPECT_EQ(form->minimumSize(), QSize(400 - m.left() - m.right(), 340 - m.top() - m.bottom()));
    EXPECT_EQ(form->maximumSize(), QSize(783 - m.left() - m.right(), 340 - m.top() - m.bottom()));

    // With MinFix off the minimum is the system's, at once for a hidden window.
    k->SetMinFix(false);
    form->SetWidth(1500);
    EXPECT_EQ(form->Width(), 1500);
}

// --- design-time-only buttons ---

TEST_F(FormFit, ButtonPropertiesFailWith393WhileRunning) {
    kvFormFit* k = runningControl();
    // Emptied here so that the check after the loop sees just what the refused setters might have
    // notified.
    k->ClearPropertyChanges();
    using Setter = void (kvFormFit::*)(bool);
    using Getter = bool (kvFormFit::*)() const;
    // Each setter is paired with its getter, so the loop can show that a refused call left the
    // value as it was.
    const std::pair<Setter, Getter> buttons[] = {
        {&kvFormFit::SetMaxButton, &kvFormFit::MaxButton},
        {&kvFormFit::SetMinButton, &kvFormFit::MinButton},
        {&kvFormFit::SetCloseButton, &kvFormFit::CloseButton}};
    for (const auto& [set, get] : buttons) {
        try {
            (k->*set)(false);
            ADD_FAILURE() << "no error";
        } catch (const VbError& e) {
            // The number is what callers can test for, so it is compared and not just the type of
            // the exception.
            EXPECT_EQ(e.Number(), 393);
        }
        EXPECT_TRUE((k->*get)());
    }
    EXPECT_TRUE(k->PropertyChanges().isEmpty());
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(form->hWnd(), 0)), 7);

    kvFormFit designed(*form, HostMode::Design);
    // The same setter succeeds on a control in design mode and notifies its change, so the refusal
    // depends on the mode alone.
    designed.SetCloseButton(false);
    EXPECT_FALSE(designed.CloseButton());
    EXPECT_EQ(designed.PropertyChanges(), QStringList{"CloseButton"});
}

TEST_F(FormFit, StoredButtonsComeOffWhileLoading) {
    const HWND h = form->hWnd();
    PropertyBag stored = mainWindowStore();
    stored.Write(QStringLiteral("MaxButton"), false);
    stored.Write(QStringLiteral("CloseButton"), false);
    runningControl(stored);
    const HMENU menu = GetSystemMenu(h, 0);
    std::vector<UINT> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        items.push_back(GetMenuItemID(menu, i));
    // Of the seven entries, maximize goes with MaxButton, and close goes with CloseButton together
    // with the separator above it, which leaves four.
    EXPECT_EQ(items, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE}));
    const LONG_PTR style = GetWindowLongA(h, GWL_STYLE);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    // Taking away the close button must not clear WS_SYSMENU, because that would remove the whole
    // system menu and the remaining buttons with it.
    EXPECT_TRUE(style & WS_SYSMENU);
    // The Qt flags have to agree with the native style, or the two views of the window would show
    // different buttons.
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
}

// --- taskbar and topmost ---

TEST_F(FormFit, TaskbarOffOnAShownWindowHidesClearsTheBitAndShowsAgain) {
    recordMessages();
    kvFormFit* k = runningControl();
    showForm(*form);
    // Hiding and showing can make a window manager place a window anew, so the position is kept
    // for comparison.
    const QRect place = form->geometry();
    g_messages.clear();

    k->SetShowInTaskbar(false);
    // The order matters: the window is hidden, its style changes while it is hidden, and then it
    // is shown again.
    ASSERT_EQ(g_messages.size(), 4u);
    EXPECT_EQ(g_messages[0].msg, WM_SHOWWINDOW);
    EXPECT_EQ(g_messages[0].wParam, 0u);
    EXPECT_EQ(g_messages[1].msg, WM_STYLECHANGING);
    EXPECT_EQ(g_messages[2].msg, WM_STYLECHANGED);
    // GWL_EXSTYLE is negative and arrives in the unsigned wParam, so it is turned back into a
    // signed number before comparing.
    EXPECT_EQ(static_cast<int>(static_cast<std::intptr_t>(g_messages[2].wParam)), GWL_EXSTYLE);
    EXPECT_EQ(g_messages[2].styleChange, static_cast<std::uint32_t>(WS_EX_APPWINDOW))
        << "only that bit";
    EXPECT_EQ(g_messages[3].msg, WM_SHOWWINDOW);
    EXPECT_EQ(g_messages[3].wParam, 1u);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->geometry(), place);
    EXPECT_EQ(hints.taskbar, std::vector<bool>{false});
    EXPECT_FALSE(k->ShowInTaskbar());
    EXPECT_TRUE(k->PropertyChanges().isEmpty()) << "the stored value is not touched";

    // Already without the bit: hidden and shown, but no style written.
    g_messages.clear();
    k->SetShowInTaskbar(false);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[0].msg, WM_SHOWWINDOW);
    EXPECT_EQ(g_messages[1].msg, WM_SHOWWINDOW);

    // Reading follows the window, whoever changed it.
    SetWindowLongA(form->hWnd(), GWL_EXSTYLE,
                   GetWindowLongA(form->hWnd(), GWL_EXSTYLE) | WS_EX_APPWINDOW);
    EXPECT_TRUE(k->ShowInTaskbar());
}

TEST_F(FormFit, StoredTaskbarOffTakesTheButtonAwayWhileLoading) {
    PropertyBag stored = mainWindowStore();
    stored.Write(QStringLiteral("ShowInTaskbar"), false);
    kvFormFit* k = runningControl(stored);
    EXPECT_FALSE(k->ShowInTaskbar());
    EXPECT_FALSE(form->isVisible()) << "a window not shown yet stays hidden";
    // The window manager is told once, although the window has not been shown yet.
    EXPECT_EQ(hints.taskbar, std::vector<bool>{false});
}

TEST_F(FormFit, TopmostWhileRunningShowsAHiddenFormInPlace) {
    kvFormFit* k = runningControl();
    form->Move(3000, 1500);
    ASSERT_FALSE(form->isVisible());
    k->SetTopMostAlways(true);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(form->Left(), 3000);
    EXPECT_EQ(form->Top(), 1500);
    EXPECT_EQ(form->Width(), 6165) << "the stored minimum widened the 6045 twips it was given";
    EXPECT_EQ(form->Height(), 5430);
    EXPECT_TRUE(k->TopMostAlways());
    // Just the last notification is compared, so earlier ones do not matter.
    EXPECT_EQ(k->PropertyChanges().back(), QStringLiteral("TopMostAlways"));
    k->SetTopMostAlways(false);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);

    // Stored topmost is not applied while loading.
    Form other;
    PropertyBag stored;
    stored.Write(QStringLiteral("TopMostAlways"), true);
    new kvFormFit(other, stored);
    other.Load();
    EXPECT_FALSE(other.windowFlags() & Qt::WindowStaysOnTopHint);
}

// --- dragging ---

TEST_F(FormFit, ALeftPressOnTheClientAreaStartsACaptionDrag) {
    recordMessages();
    auto* button = new QPushButton(QStringLiteral("b"), form->client());
    // The button covers x 10 to 69 and y 10 to 33 of the client area, so the point (150, 120) used
    // below lies clear of it.
    button->setGeometry(10, 10, 60, 24);
    kvFormFit* k = runningControl();
    showForm(*form);
    auto drags = [] {
        return std::count_if(g_messages.begin(), g_messages.end(), [](const Message& m) {
            return m.msg == WM_NCLBUTTONDOWN && m.wParam == HTCAPTION;
        });
    };
    // The events are sent to the form, so the point in the client area is converted to the form's
    // coordinates.
    const QPoint inClient = form->client()->mapTo(form.get(), QPoint(150, 120));

    QTest::mousePress(form.get(), Qt::LeftButton, {}, inClient);
    // Each press is followed by its release, so that no button is still held when the next case
    // begins.
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, inClient);
    EXPECT_EQ(drags(), 0) << "DragMoveable is off";

    k->SetDragMoveable(true);
    QTest::mousePress(form.get(), Qt::RightButton, {}, inClient);
    QTest::mouseRelease(form.get(), Qt::RightButton, {}, inClient);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(drags(), 0) << "right button or a child control";

    // A held Shift key does not stop the drag.
    QTest::mousePress(form.get(), Qt::LeftButton, Qt::ShiftModifier, inClient);
    EXPECT_EQ(drags(), 1);
    QTest::mouseRelease(form.get(), Qt::LeftButton, {}, inClient);

    // Once the control has ended, presses move nothing.
    form->Unload();
    showForm(*form);
    QTest::mousePress(form.get(), Qt::LeftButton, {}, inClient);
    // The list was not cleared, so the earlier drag is still counted. The recorder is the window's
    // procedure again after unloading and would have caught another one.
    EXPECT_EQ(drags(), 1);
}

// --- placement ---

TEST_F(FormFit, CentresOnTheScreenAndInTheWorkArea) {
    kvFormFit* k = runningControl();
    // Without this, the stored minimum of 6165 x 5430 twips would enlarge the small form set up
    // next.
    k->SetMinWidth(0);
    k->SetMinHeight(0);
    form->Move(0, 0, 4005, 3000); // 267 x 200 pixels
    // The division is done in whole twips, and the position then drops the fraction of a pixel:
    // 5677 / 15 = 378.47 gives 378.
    k->MoveScreenCenter();
    // (15360 - 4005) \ 2 = 5677 and (11520 - 3000) \ 2 = 4260 twips.
    EXPECT_EQ(form->pos(), QPoint(378, 284));
    EXPECT_EQ(form->Width(), 4005);

    // The area starts 48 pixels from the left and is 738 high. In twips that is a left edge of
    // 720, a width of 14640 and a height of 11070.
    FixedWorkArea area(QRect(48, 0, 976, 738));
    Seam<WorkArea>::Scope scope(area);
    k->MoveWorkAreaCenter();
    // 720 + (14640 - 4005) \ 2 = 6037 and (11070 - 3000) \ 2 = 4035 twips.
    EXPECT_EQ(form->pos(), QPoint(402, 269));
}

TEST_F(FormFit, FittingGoesPastTheMaximumAndRestoresMaxFix) {
    kvFormFit* k = runningControl();
    k->SetMinWidth(6000);
    k->SetMinHeight(5100);
    k->SetMaxWidth(11750);
    k->SetMaxHeight(5100);
    showForm(*form);
    k->ClearPropertyChanges();

    FixedWorkArea area(QRect(0, 0, 1024, 738));
    Seam<WorkArea>::Scope scope(area);
    // The form is limited to 11750 x 5100 at this point, so it can reach 15360 x 11070 just
    // because MaxFix is off during the sizing.
    k->FitWorkArea();
    EXPECT_EQ(form->Left(), 0);
    EXPECT_EQ(form->Top(), 0);
    EXPECT_EQ(form->Width(), 15360);
    EXPECT_EQ(form->Height(), 11070);
    EXPECT_TRUE(k->MaxFix());
    // Two entries, one for switching MaxFix off and one for switching it back on.
    EXPECT_EQ(k->PropertyChanges(), (QStringList{"MaxFix", "MaxFix"}));

    k->FitScreen();
    EXPECT_EQ(form->Width(), 15360);
    EXPECT_EQ(form->Height(), 11520);
    EXPECT_TRUE(k->MaxFix());

    // The maximum holds again at the next sizing.
    form->SetWidth(14000);
    EXPECT_EQ(form->Width(), 11745);
    EXPECT_EQ(form->Height(), 5100);

    // With MaxFix off beforehand it stays off.
    k->SetMaxFix(false);
    // Putting MaxFix back means restoring the earlier value, not setting it to true.
    k->FitWorkArea();
    EXPECT_FALSE(k->MaxFix());
}

TEST_F(FormFit, PlacementDoesNothingForAnMdiChild) {
    MdiChildForm child;
    child.Move(1500, 1200, 4500, 3000);
    auto* k = new kvFormFit(child, PropertyBag());
    child.Load();
    FixedWorkArea area(QRect(0, 0, 1024, 738));
    Seam<WorkArea>::Scope scope(area);
    const QPoint pos = child.pos();
    const double width = child.Width();
    k->MoveScreenCenter();
    k->MoveWorkAreaCenter();
    k->FitWorkArea();
    k->FitScreen();
    EXPECT_EQ(child.pos(), pos);
    EXPECT_EQ(child.Width(), width);
    EXPECT_TRUE(k->PropertyChanges().isEmpty()) << "not even the MaxFix bracket";
}

// --- flashing ---

TEST_F(FormFit, FlashIntervalIsTenthsAndIgnoresZeroOrLess) {
    kvFormFit k(*form, HostMode::Design);
    // The timer is found by its object name, so renaming it breaks this test.
    auto* timer = k.findChild<QTimer*>(QStringLiteral("timFlash"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 500);
    k.SetFlashInterval(3);
    // 3 tenths of a second are 300 milliseconds.
    EXPECT_EQ(timer->interval(), 300);
    EXPECT_EQ(k.FlashInterval(), 3);
    k.SetFlashInterval(0);
    k.SetFlashInterval(-1);
    EXPECT_EQ(k.FlashInterval(), 3);
    k.SetFlashEnabled(true);
    EXPECT_TRUE(timer->isActive());
    k.SetFlashEnabled(false);
    EXPECT_FALSE(k.FlashEnabled());
}

TEST_F(FormFit, FlashPhasesAlternateOnAShownWindowOnly) {
    kvFormFit* k = runningControl();
    k->SetFlashInterval(1);
    k->SetFlashEnabled(true);
    // At 100 milliseconds a phase, this leaves time for two of them.
    QTest::qWait(250); // hidden: the phase runs, nothing is flashed
    EXPECT_TRUE(hints.urgent.empty());

    showForm(*form);
    k->SetFlashInterval(1); // starts again from the first phase
    // Waiting for a count with a limit of two seconds keeps a slow machine from failing the test.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hints.urgent.size() >= 4; }, 2000));
    k->SetFlashEnabled(false);
    // More than four calls may have come before the timer stopped, so just the first four are
    // compared.
    const std::vector<bool> first4(hints.urgent.begin(), hints.urgent.begin() + 4);
    EXPECT_EQ(first4, (std::vector<bool>{true, false, true, false}));
    const std::size_t calls = hints.urgent.size();
    QTest::qWait(250);
    EXPECT_EQ(hints.urgent.size(), calls) << "switching off calls nothing more";
}

} // namespace
