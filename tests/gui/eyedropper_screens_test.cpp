// The eyedropper on a desk of two screens: L, 640 x 480 at the origin at ratio 1, and R, 1600 x
// 1200 device pixels right of it at ratio 2 (800 x 600 points). Every screen is frozen at its own
// device pixels, every device pixel of either can be picked, and the magnifier follows the pointer
// across.
#include "eyedropper/CapturePicture.h"
#include "eyedropper/ColorCapture.h"
#include "eyedropper/frmCapture.h"
#include "eyedropper/frmPreview.h"
#include "eyedropper_fakes.h"
#include "platform/forms/Controls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QRect kLeft(0, 0, 640, 480);
const QRect kRightDevice(640, 0, 1600, 1200);
const QRect kRight(640, 0, 800, 600); // in points

class TwoScreens : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::screens().size(), 2);
        ASSERT_EQ(screen.shots.size(), 2u);
    }
    // One whole pick: the pointer on a device pixel of the desktop, then a click. The colour
    // picked, or -1 when nothing was.
    std::int32_t pickAt(QPoint device) {
        WhenShown watch([&](frmCapture& capture) {
            const PointedAt at = pointAt(pointer, capture, device);
            if (at.picture) QTest::mouseClick(at.picture, Qt::LeftButton, {}, at.position);
            if (capture.isVisible()) capture.cmdCancel->click();
        });
        return eyedropper::PickColor().value_or(-1);
    }
    // A pick with `during` acting on the capture; its result, and whether the capture was shown.
    std::optional<std::int32_t> picked;
    bool run(std::function<void(frmCapture&)> during) {
        WhenShown watch(std::move(during));
        picked = eyedropper::PickColor();
        return watch.shown;
    }

    FakeScreens screen;
    FakePointer pointer;
    BeepCounter beeper;
};

TEST_F(TwoScreens, EachScreenIsFrozenInAWindowOfItsOwnAtItsOwnPixels) {
    ASSERT_TRUE(run([&](frmCapture& capture) {
        const std::vector<CapturePicture*>& pictures = capture.Pictures();
        ASSERT_EQ(pictures.size(), 2u);
        EXPECT_EQ(pictures[0], capture.picCapture);
        const QRect expectedDevice[] = {kLeft, kRightDevice};
        const QRect expectedPlace[] = {kLeft, kRight};
        for (std::size_t i = 0; i < 2; ++i) {
            QWidget* window = pictures[i]->window();
            EXPECT_TRUE(window->isVisible()) << i;
            EXPECT_EQ(window->geometry(), expectedPlace[i]) << i;
            EXPECT_EQ(window->windowTitle(), platform::App::Title()) << i;
            EXPECT_EQ(pictures[i]->geometry().size(), expectedPlace[i].size()) << i;
            EXPECT_EQ(pictures[i]->DeviceRect(), expectedDevice[i]) << i;
            EXPECT_DOUBLE_EQ(window->devicePixelRatio(), i == 0 ? 1.0 : 2.0) << i;
        }
        // Shown one to one: the picture on R, grabbed as R shows it, is R's device pixels.
        const QImage shown = pictures[1]->grab().toImage();
        EXPECT_EQ(shown.size(), kRightDevice.size());
        for (const QPoint p :
             {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1599, 1199), QPoint(777, 333)})
            EXPECT_EQ(shown.pixel(p), desktopColour(640 + p.x(), p.y())) << p.x() << "," << p.y();
        capture.cmdCancel->click();
    }));
}

struct Line {
    const char* name;
    QPoint first; // a device pixel of the desktop
    QPoint step;
};
void PrintTo(const Line& l, std::ostream* os) {
    *os << l.name;
}

class ConsecutivePixels : public TwoScreens, public ::testing::WithParamInterface<Line> {};

// Twenty neighbouring device pixels in a row: at ratio 2 every second one has no logical position
// of its own, and each must still be the one picked.
TEST_P(ConsecutivePixels, EachIsPickedExactly) {
    const Line& line = GetParam();
    for (int i = 0; i < 20; ++i) {
        const QPoint device = line.first + line.step * i;
        ASSERT_EQ(pickAt(device), desktopValue(device.x(), device.y()))
            << device.x() << "," << device.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ConsecutivePixels,
                         ::testing::Values(Line{"L across", QPoint(301, 211), QPoint(1, 0)},
                                           Line{"L down", QPoint(97, 401), QPoint(0, 1)},
                                           Line{"R across", QPoint(640 + 1001, 611), QPoint(1, 0)},
                                           Line{"R down", QPoint(640 + 77, 1101), QPoint(0, 1)},
                                           Line{"across the border", QPoint(630, 5),
                                                QPoint(1, 0)}));

// The magnifier sits inside the pointer's screen, in the quarter opposite the pointer, and names
// the desktop's device pixel.
TEST_F(TwoScreens, MagnifierFollowsThePointerOntoItsScreen) {
    struct Seen {
        QWidget* parent;
        QPoint place;
        QString x, y;
    };
    std::vector<Seen> seen;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        const auto look = [&] {
            frmPreview* m = capture.mfrmPreview;
            seen.push_back({m->parentWidget(), m->pos(), m->lblPosX->text(), m->lblPosY->text()});
        };
        pointAt(pointer, capture, QPoint(640 + 101, 101)); // R, upper left
        look();
        pointAt(pointer, capture, QPoint(600, 400)); // L, lower right
        look();
        pointAt(pointer, capture, QPoint(640 + 1500, 1100)); // R, lower right
        look();
        capture.cmdCancel->click();
    }));
    ASSERT_EQ(seen.size(), 3u);
    // A full-size magnifier (300 points down) would not fit a quarter of L (640 x 480 points), so
    // its cells shrink to fit there on every screen: 240 points down less 60 of labels and frame
    // leave 180 for 16 cells of 11 points, 236 points in all, and 246 across as the labels need.
    // On R (800 x 600 points): half(400 - 246) = 77 in from the middle, half(300 - 236) = 32.
    // On L: half(320 - 246) = 37, half(240 - 236) = 2.
    EXPECT_EQ(seen[0].place, QPoint(400 + 77, 300 + 32));
    EXPECT_EQ(seen[0].x, QStringLiteral("741"));
    EXPECT_EQ(seen[0].y, QStringLiteral("101"));
    EXPECT_EQ(seen[1].place, QPoint(37, 2));
    EXPECT_EQ(seen[1].x, QStringLiteral("600"));
    EXPECT_EQ(seen[1].y, QStringLiteral("400"));
    EXPECT_EQ(seen[2].place, QPoint(77, 32));
    EXPECT_EQ(seen[2].x, QStringLiteral("2140"));
    EXPECT_EQ(seen[2].y, QStringLiteral("1100"));
    EXPECT_NE(seen[0].parent, seen[1].parent);
    EXPECT_EQ(seen[0].parent, seen[2].parent);
}

// On R one arrow is one device pixel, half a point; across the border the magnifier changes screen.
TEST_F(TwoScreens, ArrowKeysNudgeByDevicePixels) {
    QWidget* rightPicture = nullptr;
    QWidget* parentAfterCrossing = nullptr;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&capture));
        rightPicture = capture.Pictures()[1];
        pointAt(pointer, capture, QPoint(639, 50));
        QTest::keyClick(capture.picCapture, Qt::Key_Right);
        parentAfterCrossing = capture.mfrmPreview->parentWidget();
        pointAt(pointer, capture, QPoint(640 + 501, 301));
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(capture.picCapture, key);
        QTest::keyClick(capture.picCapture, Qt::Key_Return);
        if (capture.isVisible()) capture.cmdCancel->click();
    }));
    EXPECT_EQ(parentAfterCrossing, rightPicture);
    EXPECT_EQ(picked, desktopValue(640 + 504, 302));
}

TEST_F(TwoScreens, AScreenThatCannotBeReadFailsThePick) {
    const std::vector<platform::ScreenShot> both = screen.shots;
    // R missing, then R of the wrong size.
    const std::vector<std::vector<platform::ScreenShot>> broken = {
        {both[0]}, {both[0], {QImage(320, 200, QImage::Format_RGB32), both[1].geometry}}};
    int beeps = 0;
    for (const auto& shots : broken) {
        screen.shots = shots;
        EXPECT_FALSE(run([](frmCapture&) {}));
        EXPECT_FALSE(picked);
        beeps += 2;
        EXPECT_EQ(beeper.beeps, beeps);
    }
}

} // namespace

// Two offscreen screens, R at twice the device pixels, before the application starts.
int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write(
        R"({"screens": [{"name": "L", "x": 0, "y": 0, "width": 640, "height": 480, "logicalDpi": 96},
                               {"name": "R", "x": 640, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCREEN_SCALE_FACTORS", "L=1;R=2");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
