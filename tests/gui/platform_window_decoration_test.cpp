// The window layer's menu, styles, visibility, placement, flashing, work area and size limits,
// carried out on Qt windows.
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowDecoration.h"
#include "platform/forms/WindowSystem.h"
#include "platform_window_fakes.h"

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <vector>

using namespace platform;

namespace {

// One message as the recorder saw it. The two styles stay 0 unless the message is WM_STYLECHANGING
// or WM_STYLECHANGED.
struct Message {
    UINT msg;
    WPARAM wParam;
    std::uint32_t oldStyle = 0;
    std::uint32_t newStyle = 0;
};

// A window procedure that writes down what reaches it and passes everything on.
std::vector<Message> g_messages;
// The procedure that record() replaced; the recorder hands each message on to it.
LONG_PTR g_recorderPrevious = 0;
LRESULT recorder(HWND h, UINT msg, WPARAM w, LPARAM l) {
    Message m{msg, w};
    if (msg == WM_STYLECHANGING || msg == WM_STYLECHANGED) {
        // Only the two style messages carry a STYLESTRUCT in lParam. Its values are copied because
        // the pointer need not outlive the call.
        const auto* s = reinterpret_cast<const STYLESTRUCT*>(l);
        m.oldStyle = s->styleOld;
        m.newStyle = s->styleNew;
    }
    g_messages.push_back(m);
    return CallWindowProcA(g_recorderPrevious, h, msg, w, l);
}

// Gives each test a hidden form of known place and size, with the window manager's hints going to
// a recording fake.
class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override {
        g_messages.clear();
        form = std::make_unique<Form>();
        hwnd = form->hWnd();
        // Move takes twips, not pixels: at 15 twips a pixel this is a window of 400 by 300 at
        // (100, 100).
        form->Move(1500, 1500, 6000, 4500);
    }
    void showForm() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // Call it once in a test: a second call would store the recorder as its own predecessor, and
    // the first message would then recurse without end.
    void record() {
        g_recorderPrevious =
            SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&recorder));
    }

    // The order of these members matters. The scope refers to hints, and the form, declared after
    // both, is destroyed while the fake is still in place.
    RecordingHints hints;
    Seam<WindowManagerHints>::Scope hintsScope{hints};
    std::unique_ptr<Form> form;
    HWND hwnd = 0;
};

TEST_F(WindowLayer, WindowMenuRemovalsReachTheCaptionAtDrawMenuBar) {
    const HMENU menu = GetSystemMenu(hwnd, 0);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetSystemMenu(hwnd, 0), menu);
    // The separator has the command 0, which is also how it is removed by command below.
    const std::vector<UINT> standard{SC_RESTORE,  SC_MOVE, SC_SIZE, SC_MINIMIZE,
                                     SC_MAXIMIZE, 0,       SC_CLOSE};
    ASSERT_EQ(GetMenuItemCount(menu), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetMenuItemID(menu, i), standard[static_cast<std::size_t>(i)]);

    EXPECT_EQ(RemoveMenu(menu, SC_CLOSE, MF_BYCOMMAND), 1);
    EXPECT_EQ(RemoveMenu(menu, 0, MF_BYCOMMAND), 1); // the separator
    // The command is already gone, so a second removal reports 0 and takes nothing else away.
    EXPECT_EQ(RemoveMenu(menu, SC_CLOSE, MF_BYCOMMAND), 0);
    EXPECT_EQ(GetMenuItemCount(menu), 5);
    EXPECT_EQ(GetMenuItemID(menu, 4), SC_MAXIMIZE);
    // Five items fill positions 0 to 4, so position 5 is past the end and gives -1 as an unsigned
    // number.
    EXPECT_EQ(GetMenuItemID(menu, 5), 0xFFFFFFFFu);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowCloseButtonHint)
        << "the caption changes at DrawMenuBar";

    EXPECT_EQ(RemoveMenu(menu, 1, MF_BYPOSITION), 1); // Move
    // Later items move up after a removal: Size was at position 2 and is now at 1.
    EXPECT_EQ(GetMenuItemID(menu, 1), SC_SIZE);
    DrawMenuBar(hwnd);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & WS_SYSMENU, WS_SYSMENU)
        << "the style is not touched";

    // A close from code still goes through.
    showForm();
    form->Load();
    EXPECT_TRUE(form->Unload());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(WindowLayer, RevertingTheMenuGivesTheCommandsBack) {
    const HMENU menu = GetSystemMenu(hwnd, 0);
    RemoveMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    DrawMenuBar(hwnd);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    // A nonzero second argument restores the standard menu and returns 0 instead of a handle. The
    // button is back at once, with no DrawMenuBar.
    EXPECT_EQ(GetSystemMenu(hwnd, 1), 0);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(GetMenuItemCount(GetSystemMenu(hwnd, 0)), 7);
}

TEST_F(WindowLayer, CaptionHintChangeKeepsPlaceSizeVisibilityAndNativeWindow) {
    showForm();
    const QRect before = form->geometry();
    // Changing window flags through QWidget::setWindowFlags hides the widget and can recreate its
    // native window. The id, geometry and visibility noted here show that a style write does
    // neither.
    const WId native = form->windowHandle()->winId();
    const LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
    ASSERT_TRUE(style & WS_MAXIMIZEBOX);
    ASSERT_TRUE(style & WS_VISIBLE);

    SetWindowLongA(hwnd, GWL_STYLE, style & ~(WS_MAXIMIZEBOX | WS_MINIMIZEBOX));
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    // The widget and its QWindow each hold flags, and a change that reached just one of them would
    // leave the caption out of step.
    EXPECT_EQ(form->windowHandle()->flags(), form->windowFlags());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->geometry(), before);
    EXPECT_EQ(form->windowHandle()->winId(), native);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX), 0);
}

TEST_F(WindowLayer, StylesFollowFlagsThatOtherCodeSet) {
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX)
        << "a plain window has every button";
    form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint);
    // The style has to be worked out from the flags as they are now. A copy kept from before would
    // still hold WS_MAXIMIZEBOX, and writing it back would return the button.
    const LONG_PTR style = GetWindowLongA(hwnd, GWL_STYLE);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    // Writing the styles back keeps what that code chose.
    SetWindowLongA(hwnd, GWL_STYLE, style);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(WindowLayer, StyleWritesAndVisibilityChangesReachTheProcedure) {
    showForm();
    record();
    // Drops whatever installing the recorder sent, so that the count of two below covers the style
    // write alone.
    g_messages.clear();
    const LONG_PTR ex = GetWindowLongA(hwnd, GWL_EXSTYLE);
    ASSERT_TRUE(ex & WS_EX_APPWINDOW);
    // SetWindowLongA returns the value from before the write.
    EXPECT_EQ(SetWindowLongA(hwnd, GWL_EXSTYLE, ex & ~WS_EX_APPWINDOW), ex);
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[0].msg, WM_STYLECHANGING);
    EXPECT_EQ(g_messages[1].msg, WM_STYLECHANGED);
    // The index is negative, and wParam is unsigned, so it is cast back through a signed type
    // before the comparison.
    EXPECT_EQ(static_cast<int>(static_cast<std::intptr_t>(g_messages[1].wParam)), GWL_EXSTYLE);
    // XOR leaves just the bits that differ, which shows that no other style changed along with
    // this one.
    EXPECT_EQ(g_messages[1].oldStyle ^ g_messages[1].newStyle,
              static_cast<std::uint32_t>(WS_EX_APPWINDOW));
    EXPECT_EQ(hints.taskbar, std::vector<bool>{false});

    g_messages.clear();
    // ShowWindow returns whether the window was visible before the call: 1 for the first hide,
    // then 0 for the hide that changes nothing and 0 for the show.
    EXPECT_EQ(ShowWindow(hwnd, SW_HIDE), 1);
    EXPECT_EQ(IsWindowVisible(hwnd), 0);
    EXPECT_EQ(ShowWindow(hwnd, SW_HIDE), 0);
    EXPECT_EQ(ShowWindow(hwnd, SW_SHOW), 0);
    EXPECT_EQ(IsWindowVisible(hwnd), 1);
    std::vector<WPARAM> shows;
    for (const Message& m : g_messages)
        if (m.msg == WM_SHOWWINDOW) shows.push_back(m.wParam);
    // Three calls give two messages, wParam 0 for the hide and 1 for the show.
    EXPECT_EQ(shows, (std::vector<WPARAM>{0, 1}))
        << "only real changes of visibility are announced";
}

TEST_F(WindowLayer, TopmostPlacesAndShowsWithoutActivating) {
    ASSERT_FALSE(form->isVisible());
    // Place and size are in pixels, and the size is that of the outer window, as Width() and
    // Height() confirm in twips.
    EXPECT_EQ(SetWindowPos(hwnd, HWND_TOPMOST, 120, 90, 410, 330, SWP_NOACTIVATE | SWP_SHOWWINDOW),
              1);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(form->pos(), QPoint(120, 90));
    EXPECT_EQ(form->Width(), 410 * Screen::TwipsPerPixelX());
    EXPECT_EQ(form->Height(), 330 * Screen::TwipsPerPixelY());
    EXPECT_TRUE(form->testAttribute(Qt::WA_ShowWithoutActivating) == false)
        << "only for that one showing";

    const WId native = form->windowHandle()->winId();
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros count for nothing; without them the window
    // would go to (0, 0).
    SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(form->pos(), QPoint(120, 90));
    EXPECT_EQ(form->windowHandle()->winId(), native);
}

TEST_F(WindowLayer, FlashingAsksForAttentionAndTakesItBack) {
    showForm();
    // The result is the flash state from before the call, hence 0, 1, 0 for on, off, on.
    EXPECT_EQ(FlashWindow(hwnd, 1), 0);
    EXPECT_EQ(FlashWindow(hwnd, 0), 1);
    EXPECT_EQ(FlashWindow(hwnd, 1), 0);
    EXPECT_EQ(hints.urgent, (std::vector<bool>{true, false, true}));
    // Becoming active ends the request, as activation redraws a flashed caption.
    QWidget other;
    other.show();
    other.activateWindow();
    // The other window must really be active first, or activating the form would be no change and
    // would end nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(hints.urgent, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WindowLayer, WorkAreaComesFromTheScreenOrTheSeam) {
    RECT rc{};
    EXPECT_EQ(SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0), 1);
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(rc.right - rc.left, avail.width());
    EXPECT_EQ(rc.bottom - rc.top, avail.height());

    FixedWorkArea area(QRect(10, 20, 1014, 718));
    Seam<WorkArea>::Scope scope(area);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 20);
    // A RECT's right and bottom lie one past the last pixel: 10 + 1014 = 1024 and 20 + 718 = 738,
    // where QRect::right() would say 1023.
    EXPECT_EQ(rc.right, 1024);
    EXPECT_EQ(rc.bottom, 738);
    // An action that the layer does not carry out returns 0.
    EXPECT_EQ(SystemParametersInfoA(0x0001, 0, &rc, 0), 0);
}

TEST_F(WindowLayer, ReleaseCaptureLetsGoOfTheMouse) {
    showForm();
    form->grabMouse();
    ASSERT_EQ(QWidget::mouseGrabber(), form.get());
    EXPECT_EQ(ReleaseCapture(), 1);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// Limits from a procedure that answers WM_GETMINMAXINFO with these outer sizes.
QSize g_min, g_max;
// Reads the globals at each query, so a test changes the limits by assigning them and having the
// window ask again. Other messages get the default handling.
LRESULT limitsProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg != WM_GETMINMAXINFO) return DefWindowProcA(h, msg, w, l);
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    mmi->ptMinTrackSize = {g_min.width(), g_min.height()};
    mmi->ptMaxTrackSize = {g_max.width(), g_max.height()};
    return 0;
}

TEST_F(WindowLayer, SizeLimitsHoldFromTheNextSizing) {
    const QMargins m = form->outerMargins();
    const QSize frame(m.left() + m.right(), m.top() + m.bottom());
    g_min = QSize(300, 200);
    g_max = QSize(500, 250);
    // A hidden window takes new limits at once: nothing is shown that could jump.
    SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&limitsProc));
    // The procedure speaks of outer sizes and Qt limits the client area, so the frame's margins
    // come off both limits.
    EXPECT_EQ(form->minimumSize(), g_min - frame);
    EXPECT_EQ(form->maximumSize(), g_max - frame);
    // The height set in SetUp, 300 pixels at 15 twips a pixel, is above the maximum and is cut to
    // 250.
    EXPECT_EQ(form->Height(), 250 * Screen::TwipsPerPixelY());

    showForm();
    // kKeep leaves the place alone. A width of 480 lies between the limits of 300 and 500, so it
    // is taken as asked.
    form->Move(Form::kKeep, Form::kKeep, 480 * Screen::TwipsPerPixelX());
    ASSERT_EQ(form->Width(), 480 * Screen::TwipsPerPixelX());
    // A shown window keeps its size when the limits tighten...
    g_max = QSize(400, 250);
    RequerySizeLimits(hwnd);
    EXPECT_EQ(form->Width(), 480 * Screen::TwipsPerPixelX());
    // ...and meets them when it is next sized.
    form->Move(Form::kKeep, Form::kKeep, 460 * Screen::TwipsPerPixelX());
    // 460 was asked for, but the limit that was queried earlier now applies and gives 400.
    EXPECT_EQ(form->Width(), 400 * Screen::TwipsPerPixelX());
    // The margins are read again because the frame can differ once the window is on the screen.
    const QMargins shown = form->outerMargins();
    EXPECT_EQ(form->maximumSize(),
              g_max - QSize(shown.left() + shown.right(), shown.top() + shown.bottom()));
}

TEST_F(WindowLayer, LimitsOfNothingStillLeaveAWindowToShow) {
    g_min = QSize(0, 0);
    g_max = QSize(0, 0);
    SetWindowLongA(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&limitsProc));
    showForm();
    EXPECT_TRUE(form->isVisible());
    // A maximum of 0 less the frame leaves no client area at all, so the size stops at one pixel
    // each way and the window can still be shown.
    EXPECT_EQ(form->size(), QSize(1, 1));
}

} // namespace
