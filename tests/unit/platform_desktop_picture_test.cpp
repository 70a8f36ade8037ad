// Cutting the portal's one picture of the whole desktop into each screen's own, and which source
// reads the screen where.
#include "platform/screen/DesktopPicture.h"
#include "platform/screen/MutterDisplayConfig.h"
#include "platform/screen/ScreenSource.h"
#include "platform/screen/WaylandScreencopy.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::ScreenArea;

// Every pixel names its place in the desktop picture.
QRgb colourAt(int x, int y) {
    return qRgb(x % 256, y % 256, 16 * (x / 256) + y / 256);
}
QImage gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colourAt(x, y));
    return image;
}

struct Layout {
    const char* name;
    QList<ScreenArea> screens;
    QSize desktop; // the portal's picture
    // For each screen: where its device pixel (0, 0) and its last device pixel lie in the picture.
    QList<QPoint> firstPixel;
    QList<QPoint> lastPixel;
};

class CutDesktopPictureTest : public ::testing::TestWithParam<Layout> {};

TEST_P(CutDesktopPictureTest, EachScreenGetsItsOwnDevicePixels) {
    const Layout& layout = GetParam();
    const QImage desktop = gradient(layout.desktop.width(), layout.desktop.height());
    const QList<QImage> pictures = platform::CutDesktopPicture(desktop, layout.screens);
    ASSERT_EQ(pictures.size(), layout.screens.size());
    for (int i = 0; i < pictures.size(); ++i) {
        const ScreenArea& screen = layout.screens[i];
        const QImage& picture = pictures[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(picture.devicePixelRatio(), screen.devicePixelRatio);
        EXPECT_EQ(picture.size(), screen.geometry.size() * screen.devicePixelRatio);
        EXPECT_EQ(picture.deviceIndependentSize().toSize(), screen.geometry.size());
        EXPECT_EQ(picture.pixel(0, 0),
                  colourAt(layout.firstPixel[i].x(), layout.firstPixel[i].y()));
        EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1),
                  colourAt(layout.lastPixel[i].x(), layout.lastPixel[i].y()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, CutDesktopPictureTest,
    ::testing::Values(
        Layout{"OneScreen", {{QRect(0, 0, 1280, 1024), 1}}, {1280, 1024}, {{0, 0}}, {{1279, 1023}}},
        Layout{"OneScreenAtScale2",
               {{QRect(0, 0, 640, 512), 2}},
               {1280, 1024},
               {{0, 0}},
               {{1279, 1023}}},
        Layout{"SideBySide",
               {{QRect(0, 0, 1280, 1024), 1}, {QRect(1280, 0, 800, 600), 1}},
               {2080, 1024},
               {{0, 0}, {1280, 0}},
               {{1279, 1023}, {2079, 599}}},
        // The desktop's corner need not be 0,0: a screen left of the primary.
        Layout{"LeftOfOrigin",
               {{QRect(0, 0, 1000, 800), 1}, {QRect(-600, 100, 600, 400), 1}},
               {1600, 800},
               {{600, 0}, {0, 100}},
               {{1599, 799}, {599, 499}}},
        Layout{"BothAtScale2",
               {{QRect(0, 0, 640, 512), 2}, {QRect(640, 0, 640, 512), 2}},
               {2560, 1024},
               {{0, 0}, {1280, 0}},
               {{1279, 1023}, {2559, 1023}}},
        // The compositor renders at the larger ratio: the screen at 1 takes the pixel under the
        // middle of each 2 x 2 block, the one at 2 its pixels as they are.
        Layout{"MixedScales",
               {{QRect(0, 0, 400, 300), 1}, {QRect(400, 0, 300, 200), 2}},
               {1400, 600},
               {{1, 1}, {800, 0}},
               {{799, 599}, {1399, 399}}}),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// A screen of ratio 1 beside one of ratio 2 comes back enlarged twice; the compositor may shift the
// enlargement by one of its pixels. Either way the screen gets its own pixels back exactly.
TEST(CutDesktopPicture, AScreenRenderedLargerGetsItsOwnPixelsBack) {
    const QImage screen = gradient(300, 200);
    for (const int shift : {0, 1}) {
        QImage desktop(2 * 300 + 2 * 100, 2 * 200, QImage::Format_RGB32);
        desktop.fill(Qt::black);
        for (int y = 0; y < desktop.height(); ++y)
            for (int x = 0; x < 600; ++x)
                desktop.setPixel(x, y,
                                 screen.pixel(std::clamp((x - shift) / 2, 0, 299),
                                              std::clamp((y - shift) / 2, 0, 199)));
        const QList<QImage> pictures = platform::CutDesktopPicture(
            desktop, {{QRect(0, 0, 300, 200), 1}, {QRect(300, 0, 100, 200), 2}});
        ASSERT_EQ(pictures.size(), 2) << "shift " << shift;
        EXPECT_EQ(pictures[0].convertToFormat(QImage::Format_RGB32), screen) << "shift " << shift;
    }
}

// The bound on what a picture of the whole desktop may claim (KWin's raw reply) holds every picture
// the desktop can be cut from, with its rounding, and no picture at a scale above the screens'.
TEST(DesktopDeviceBound, HoldsEveryPictureOfTheScreensAndNoLargerScale) {
    const struct {
        const char* name;
        QList<ScreenArea> screens;
    } cases[] = {
        {"one screen", {{QRect(0, 0, 1280, 1024), 1}}},
        {"side by side at two ratios", {{QRect(0, 0, 300, 200), 1}, {QRect(300, 0, 100, 200), 2}}},
        {"one above the other, fractional",
         {{QRect(0, 0, 1280, 800), 1.5}, {QRect(0, 800, 640, 480), 1}}},
        {"device pixels known beyond the geometry",
         {{QRect(0, 0, 1280, 1024), 2, QSize(2560, 2048)}}},
    };
    for (const auto& c : cases) {
        const QSize bound = platform::DesktopDeviceBound(c.screens);
        QRect united;
        qreal ratio = 1;
        for (const ScreenArea& s : c.screens) {
            united |= s.geometry;
            ratio = std::max(ratio, s.devicePixelRatio);
        }
        // As a compositor renders it, and a pixel more for its rounding.
        const QSize rendered(int(std::ceil(united.width() * ratio)) + 1,
                             int(std::ceil(united.height() * ratio)) + 1);
        EXPECT_FALSE(
            platform::CutDesktopPicture(gradient(rendered.width(), rendered.height()), c.screens)
                .isEmpty())
            << c.name;
        EXPECT_TRUE(rendered.width() <= bound.width() && rendered.height() <= bound.height())
            << c.name;
        const QSize larger(int(united.width() * (ratio + 1)), int(united.height() * (ratio + 1)));
        EXPECT_FALSE(larger.width() <= bound.width() && larger.height() <= bound.height())
            << c.name;
    }
    EXPECT_TRUE(platform::DesktopDeviceBound({}).isEmpty());
}

TEST(CutDesktopPicture, APictureThatIsNotOfTheDesktopGivesNothing) {
    const QList<ScreenArea> twoScreens{{QRect(0, 0, 1280, 1024), 1},
                                       {QRect(1280, 0, 1280, 1024), 1}};
    EXPECT_TRUE(platform::CutDesktopPicture(gradient(1280, 1024), twoScreens).isEmpty())
        << "one screen only";
    EXPECT_TRUE(
        platform::CutDesktopPicture(gradient(400, 300), {{QRect(0, 0, 1280, 1024), 1}}).isEmpty())
        << "a window";
    EXPECT_TRUE(platform::CutDesktopPicture(QImage(), twoScreens).isEmpty());
    EXPECT_TRUE(platform::CutDesktopPicture(gradient(10, 10), {}).isEmpty());
    // A pixel's rounding is not a different desktop.
    EXPECT_EQ(
        platform::CutDesktopPicture(gradient(1280, 1025), {{QRect(0, 0, 1280, 1024), 1}}).size(),
        1);
}

// Qt 6.4 under mutter's physical layout at 200 % names the 2560 x 2048 monitor 0,0 2560x2048 at
// ratio 2: its geometry is in device pixels. Mutter's own modes tell the two cases apart.
TEST(WithMonitorPixels, AScreenWhoseGeometryIsItsModeAtARatioAbove1HasItsGeometryInDevicePixels) {
    const QList<platform::MonitorMode> monitors{{QStringLiteral("Meta-0"), {2560, 2048}},
                                                {QStringLiteral("HDMI-1"), {1080, 1920}}};
    const struct {
        const char* name;
        ScreenArea screen;
        QSize devicePixels; // none: the geometry times the ratio
    } cases[] = {
        {"geometry in device pixels",
         {QRect(0, 0, 2560, 2048), 2, {}, QStringLiteral("Meta-0")},
         {2560, 2048}},
        {"geometry in points", {QRect(0, 0, 1280, 1024), 2, {}, QStringLiteral("Meta-0")}, {}},
        {"ratio 1", {QRect(0, 0, 2560, 2048), 1, {}, QStringLiteral("Meta-0")}, {}},
        {"another monitor's mode", {QRect(0, 0, 2560, 2048), 2, {}, QStringLiteral("DP-2")}, {}},
        {"no name", {QRect(0, 0, 2560, 2048), 2, {}, QString()}, {}},
        {"a monitor turned upright",
         {QRect(2560, 0, 1080, 1920), 2, {}, QStringLiteral("HDMI-1")},
         {1080, 1920}},
    };
    for (const auto& c : cases) {
        const QList<ScreenArea> result = platform::WithMonitorPixels({c.screen}, monitors);
        ASSERT_EQ(result.size(), 1);
        EXPECT_EQ(result[0].devicePixels, c.devicePixels) << c.name;
        EXPECT_EQ(result[0].geometry, c.screen.geometry) << c.name;
        EXPECT_EQ(result[0].devicePixelRatio, c.screen.devicePixelRatio) << c.name;
    }
    EXPECT_TRUE(platform::WithMonitorPixels({}, monitors).isEmpty());
}

// Mutter's 200 % desktop: the portal's 2560 x 2048 picture is the screen's own pixels, one for one,
// where the geometry alone would have made it a 5120 x 4096 enlargement.
TEST(CutDesktopPicture, AScreenOfKnownDevicePixelsGetsThemOneForOne) {
    const QImage desktop = gradient(2560, 2048);
    const QList<QImage> pictures = platform::CutDesktopPicture(
        desktop, {{QRect(0, 0, 2560, 2048), 2, QSize(2560, 2048), QStringLiteral("Meta-0")}});
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].size(), QSize(2560, 2048));
    EXPECT_EQ(pictures[0].devicePixelRatio(), 2.0);
    for (const QPoint p : {QPoint(0, 0), QPoint(900, 80), QPoint(225, 20), QPoint(2559, 2047)})
        EXPECT_EQ(pictures[0].pixel(p), colourAt(p.x(), p.y())) << p.x() << "," << p.y();
}

TEST(MonitorModesOf, TheCurrentModeOfEachMonitorTurnedAsItsLogicalMonitor) {
    using namespace platform::mutter;
    const QVariantMap current{{QStringLiteral("is-current"), true}};
    State state;
    state.monitors = {
        {QStringLiteral("Meta-0"),
         {},
         {},
         {},
         {{QStringLiteral("a"), 1280, 1024, 60, 1, {1}, {}},
          {QStringLiteral("b"), 2560, 2048, 60, 2, {1, 2}, current}},
         {}},
        {QStringLiteral("HDMI-1"),
         {},
         {},
         {},
         {{QStringLiteral("c"), 1920, 1080, 60, 1, {1}, current}},
         {}},
        {QStringLiteral("DP-2"),
         {},
         {},
         {},
         {{QStringLiteral("d"), 1920, 1080, 60, 1, {1}, {}}},
         {}}, // off
    };
    state.logicalMonitors = {{0, 0, 2, 0, true, {{QStringLiteral("Meta-0"), {}, {}, {}}}, {}},
                             {2560, 0, 1, 1, false, {{QStringLiteral("HDMI-1"), {}, {}, {}}}, {}}};
    const QList<platform::MonitorMode> modes = platform::MonitorModesOf(state);
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(modes[0].name, QStringLiteral("Meta-0"));
    EXPECT_EQ(modes[0].devicePixels, QSize(2560, 2048));
    EXPECT_EQ(modes[1].name, QStringLiteral("HDMI-1"));
    EXPECT_EQ(modes[1].devicePixels, QSize(1080, 1920)) << "a turned monitor";
}

TEST(ChooseScreenSource, TheWindowSystemWhereItSeesEverythingKWinTheCopyOrThePortalWhereNot) {
    using platform::ScreenSourceKind;
    const struct {
        const char* platform;
        const char* session;
        bool kwin;
        bool portal;
        bool screencopy;
        ScreenSourceKind kind;
    } cases[] = {
        {"xcb", "x11", false, true, false, ScreenSourceKind::WindowSystem},
        {"xcb", "", false, false, false, ScreenSourceKind::WindowSystem},
        // KWin as an X11 window manager: the window system reads the screen.
        {"xcb", "x11", true, true, false, ScreenSourceKind::WindowSystem},
        {"wayland", "wayland", false, true, false, ScreenSourceKind::Portal},
        {"wayland-egl", "wayland", false, true, false, ScreenSourceKind::Portal},
        {"wayland", "wayland", false, false, false, ScreenSourceKind::None},
        {"wayland", "wayland", true, true, false, ScreenSourceKind::KWin},
        {"wayland", "wayland", true, false, false, ScreenSourceKind::KWin},
        // A wlroots compositor's own copy before the portal, with or without one.
        {"wayland", "wayland", false, true, true, ScreenSourceKind::Screencopy},
        {"wayland", "wayland", false, false, true, ScreenSourceKind::Screencopy},
        {"wayland", "wayland", true, true, true, ScreenSourceKind::KWin},
        // An X11 client of a Wayland compositor would see only the X11 windows; the copy's outputs
        // lie where its Wayland clients' screens do.
        {"xcb", "wayland", false, true, false, ScreenSourceKind::Portal},
        {"xcb", "wayland", false, true, true, ScreenSourceKind::Portal},
        {"xcb", "wayland", true, true, false, ScreenSourceKind::KWin},
        {"xcb", "wayland", false, false, false, ScreenSourceKind::WindowSystem},
        {"offscreen", "", false, false, false, ScreenSourceKind::WindowSystem},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ChooseScreenSource(
                      platform::SessionOf(QString::fromLatin1(c.platform),
                                          QString::fromLatin1(c.session)),
                      platform::ScreenOffers{[&c] { return c.kwin; }, [&c] { return c.portal; },
                                             [&c] { return c.screencopy; }}),
                  c.kind)
            << c.platform << " " << c.session << " " << c.kwin << " " << c.portal << " "
            << c.screencopy;
}

// Each offer is a call to the desktop: an X11 session makes none, and a Wayland one asks each
// thing once at most and stops at the first that decides.
TEST(ChooseScreenSource, AsksTheDesktopOnlyWhatCanChangeTheChoice) {
    using platform::ScreenSourceKind;
    const struct {
        const char* platform;
        const char* session;
        bool kwin, portal, screencopy;
        const char* asked; // k: KWin, p: the portal, s: the screen copy, in asking order
        ScreenSourceKind kind;
    } cases[] = {
        {"xcb", "x11", true, true, true, "", ScreenSourceKind::WindowSystem},
        {"xcb", "", true, true, true, "", ScreenSourceKind::WindowSystem},
        {"offscreen", "", true, true, true, "", ScreenSourceKind::WindowSystem},
        {"wayland", "wayland", true, true, true, "k", ScreenSourceKind::KWin},
        {"wayland", "wayland", false, true, true, "ks", ScreenSourceKind::Screencopy},
        {"wayland", "wayland", false, true, false, "ksp", ScreenSourceKind::Portal},
        {"wayland", "wayland", false, false, false, "ksp", ScreenSourceKind::None},
        // An X11 client of a Wayland compositor has no use for the copy.
        {"xcb", "wayland", false, true, true, "kp", ScreenSourceKind::Portal},
        {"xcb", "wayland", false, false, true, "kp", ScreenSourceKind::WindowSystem},
    };
    for (const auto& c : cases) {
        std::string asked;
        const platform::ScreenOffers offers{[&] {
                                                asked += 'k';
                                                return c.kwin;
                                            },
                                            [&] {
                                                asked += 'p';
                                                return c.portal;
                                            },
                                            [&] {
                                                asked += 's';
                                                return c.screencopy;
                                            }};
        const platform::Session session =
            platform::SessionOf(QString::fromLatin1(c.platform), QString::fromLatin1(c.session));
        EXPECT_EQ(platform::ChooseScreenSource(session, offers), c.kind)
            << c.platform << " " << c.session;
        EXPECT_EQ(asked, c.asked) << c.platform << " " << c.session;
    }
}

// The compositor's copies become the screens' pictures by where each output lies, and the pointer
// it heard of is a device pixel of that screen.
TEST(ScreensOfOutputCopies, EachScreenTakesTheCopyOfItsOutputAndThePointerItsDevicePixel) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    QImage copy(screen.size() * ratio, QImage::Format_RGB32);
    copy.fill(qRgb(10, 200, 30));
    platform::ScreencopyResult copies;
    copies.outcome = platform::ScreencopyResult::Outcome::Taken;
    copies.outputs.push_back({copy, screen.topLeft() + QPoint(screen.width(), 0)});
    EXPECT_TRUE(platform::detail::screensOfOutputCopies(copies).shots.empty())
        << "a screen took the copy of an output elsewhere";
    // An output scaled by a fraction (1.75 of the screen's points where Qt counts 2, say) is
    // copied at another size than the screen's device pixels: no screen takes it, the portal does.
    platform::ScreencopyResult fractional;
    fractional.outcome = platform::ScreencopyResult::Outcome::Taken;
    fractional.outputs.push_back(
        {QImage(copy.size() - QSize(copy.width() / 8, copy.height() / 8), QImage::Format_RGB32),
         screen.topLeft()});
    EXPECT_TRUE(platform::detail::screensOfOutputCopies(fractional).shots.empty())
        << "a screen took a copy of another size than its device pixels";

    copies.outputs.push_back({copy, screen.topLeft()});
    copies.pointerOutput = screen.topLeft();
    copies.pointerOnOutput = QPointF(10.75, 20.5);
    const platform::ScreenGrab grab = platform::detail::screensOfOutputCopies(copies);
    ASSERT_EQ(grab.shots.size(), 1u);
    EXPECT_EQ(grab.shots[0].geometry, screen);
    EXPECT_EQ(grab.shots[0].picture.size(), copy.size());
    EXPECT_EQ(grab.shots[0].picture.pixel(5, 5), qRgb(10, 200, 30));
    ASSERT_TRUE(grab.pointer);
    EXPECT_EQ(*grab.pointer, screen.topLeft() + QPoint(int(10.75 * ratio), int(20.5 * ratio)));
}

} // namespace
