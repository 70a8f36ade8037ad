// KWin's own screenshot service, against a KWin of the test's own on a private bus: the request (no
// pointer, device pixels), the picture read from the pipe in each layout and order KWin may use,
// each way it can refuse or fail, and the desktop portal taking over where KWin says no.
#include "FakeKWin.h"
#include "FakePortal.h"
#include "PrivateBus.h"
#include "platform/screen/KWinScreenshot.h"
#include "platform/screen/ScreenSource.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

namespace {

using Outcome = platform::KWinScreenshotResult::Outcome;
using namespace std::chrono_literals;

// A picture whose every pixel names its place.
QImage gradient(int w, int h, QImage::Format format = QImage::Format_RGB32) {
    // Red and green hold the coordinates modulo 256, and blue holds the two quotients, so places
    // stay distinct up to 4096 by 4096. Pixel (1282, 516) gets red 2, green 4 and blue 5 * 16 + 2
    // = 82. The pixels are opaque, so going through a premultiplied format loses nothing.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image.convertToFormat(format);
}

// The most memory the test process has held so far, in KiB.
long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class KWinScreenshotTest : public ::testing::Test {
protected:
    // The program and the fake KWin have separate connections, so their calls cross the bus as
    // they would between two processes. The fake is made but not started: a test that wants the
    // service calls start() itself.
    void SetUp() override {
        ASSERT_TRUE(bus.running()) << "no private bus daemon";
        program = bus.connect(QStringLiteral("program"));
        kwin = std::make_unique<FakeKWin>(bus.connect(QStringLiteral("kwin")));
    }
    // Declared first and so destroyed last, after the connection and the fake that use it.
    PrivateBus bus;
    // QDBusConnection has no default constructor, so this holds an unusable connection until SetUp
    // replaces it.
    QDBusConnection program{QString()};
    std::unique_ptr<FakeKWin> kwin;
};

TEST_F(KWinScreenshotTest, AsksForDevicePixelsWithoutThePointerAndReadsThePictureFromThePipe) {
    const struct {
        const char* name;
        QImage::Format format;
        int padding;
        bool writeBeforeReply;
    } cases[] = {
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, 0, false},
        {"rows padded", QImage::Format_RGB32, 12, false},
        {"three bytes a pixel, odd rows", QImage::Format_RGB888, 3, false},
        {"written before the reply", QImage::Format_RGBX8888, 0, true},
    };
    ASSERT_TRUE(kwin->start());
    platform::KWinScreenshot client(program);
    EXPECT_TRUE(client.offered());
    // Bigger than a pipe holds, so the reader must read while KWin writes; odd, and within the
    // screen, as every picture of the screens is.
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QImage desktop = gradient(screen.width() - 3, screen.height() - 1);
    for (const auto& c : cases) {
        FakeKWin::Answer answer;
        answer.picture = desktop.convertToFormat(c.format);
        answer.padding = c.padding;
        answer.writeBeforeReply = c.writeBeforeReply;
        kwin->setAnswer(answer);
        const platform::KWinScreenshotResult result = client.captureWorkspace(5s);
        ASSERT_EQ(result.outcome, Outcome::Taken) << c.name << ": " << result.reason.toStdString();
        EXPECT_EQ(result.image.format(), QImage::Format_RGB32) << c.name;
        EXPECT_EQ(result.image, desktop) << c.name;
    }
    ASSERT_FALSE(kwin->calls().isEmpty());
    const QVariantMap& options = kwin->calls().front();
    EXPECT_EQ(options.value(QStringLiteral("include-cursor")), QVariant(false));
    EXPECT_EQ(options.value(QStringLiteral("native-resolution")), QVariant(true));
    EXPECT_EQ(options.value(QStringLiteral("hide-caller-windows")), QVariant(false));
}

TEST_F(KWinScreenshotTest, EndsAsKWinAnswered) {
    ASSERT_TRUE(kwin->start());
    // cutAfter counts bytes: 1000 is well short of the 64 * 48 * 4 = 12288 of this picture, and 0
    // ends the pipe with nothing in it. A partial picture must be reported as a failure, not
    // returned.
    const struct {
        const char* name;
        FakeKWin::Error error;
        qsizetype cutAfter;
        Outcome outcome;
    } cases[] = {
        {"not allowed", FakeKWin::Error::NotAuthorized, -1, Outcome::NotAllowed},
        {"another error", FakeKWin::Error::Other, -1, Outcome::Failed},
        {"pipe cut short", FakeKWin::Error::None, 1000, Outcome::Failed},
        {"nothing written", FakeKWin::Error::None, 0, Outcome::Failed},
    };
    for (const auto& c : cases) {
        FakeKWin::Answer answer;
        answer.picture = gradient(64, 48);
        answer.error = c.error;
        answer.cutAfter = c.cutAfter;
        kwin->setAnswer(answer);
        QElapsedTimer clock;
        clock.start();
        // A new client for each case, so a refusal remembered by one cannot decide the next.
        const platform::KWinScreenshotResult result =
            platform::KWinScreenshot(program).captureWorkspace(1500ms);
        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.reason.toStdString();
        EXPECT_TRUE(result.image.isNull()) << c.name;
        // Twice the limit given to the call, which leaves room for a slow machine but still
        // catches a wait without end.
        EXPECT_LT(clock.elapsed(), 3000) << c.name << ": waited past its time";
    }
}

// The reply says what it likes of the picture, and the pipe holds what KWin (or whoever took its
// name on the bus) writes: a picture is taken only when it is one of the screens, and no more is
// read than such a picture holds, however much more is written.
TEST_F(KWinScreenshotTest, ARawPictureThatIsNoneOfTheScreensIsRefusedBeforeItIsRead) {
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    ASSERT_TRUE(kwin->start());
    const QImage picture = gradient(64, 48);
    const struct {
        const char* name;
        QVariantMap described;
        Outcome outcome;
    } cases[] = {
        // What a 32-bit reply can claim: about 9.2e18 bytes.
        {"the largest rows and height",
         {{QStringLiteral("height"), uint(0x7fffffff)}, {QStringLiteral("stride"), 0xffffffffu}},
         Outcome::Failed},
        {"wider than the screens",
         {{QStringLiteral("width"), uint(screen.width() + 100)},
          {QStringLiteral("stride"), uint(4 * (screen.width() + 100))}},
         Outcome::Failed},
        {"taller than the screens",
         {{QStringLiteral("height"), uint(screen.height() + 100)}},
         Outcome::Failed},
        {"rows far longer than their pixels",
         {{QStringLiteral("stride"), uint(64 * 4 + 4096)}},
         Outcome::Failed},
        {"rows shorter than their pixels",
         {{QStringLiteral("stride"), uint(64 * 4 - 4)}},
         Outcome::Failed},
        {"rows aligned to 64 bytes, as graphics buffers are", {}, Outcome::Taken},
    };
    for (const auto& c : cases) {
        FakeKWin::Answer answer;
        answer.picture = picture;
        answer.described = c.described;
        if (c.outcome == Outcome::Taken)
            answer.padding = 64;
        else
            answer.flood = qsizetype(256) << 20;
        kwin->setAnswer(answer);
        const long before = peakKiB();
        QElapsedTimer clock;
        clock.start();
        const platform::KWinScreenshotResult result =
            platform::KWinScreenshot(program).captureWorkspace(3s);
        EXPECT_LT(peakKiB() - before, 64 * 1024) << c.name << ": kept the flood";
        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.reason.toStdString();
        if (c.outcome == Outcome::Taken) {
            EXPECT_EQ(result.image, picture) << c.name;
        }
        EXPECT_LT(clock.elapsed(), 2000) << c.name << ": waited for a picture it should refuse";
    }
}

// A writer that never stops, before any reply: the read ends once more has come than a picture of
// the screens holds, long before the flood has, and without keeping it.
TEST_F(KWinScreenshotTest, AFloodBeforeTheReplyEndsTheReadWithinThePictureOfTheScreens) {
    ASSERT_TRUE(kwin->start());
    FakeKWin::Answer answer;
    answer.picture = gradient(64, 48);
    answer.flood = qsizetype(2) << 30;
    answer.replyAfterMs = 4000;
    kwin->setAnswer(answer);
    const long before = peakKiB();
    QElapsedTimer clock;
    clock.start();
    const platform::KWinScreenshotResult result =
        platform::KWinScreenshot(program).captureWorkspace(8s);
    EXPECT_EQ(result.outcome, Outcome::Failed) << result.reason.toStdString();
    EXPECT_LT(clock.elapsed(), 3000) << "read the flood until the reply came";
    // The screens' largest picture here is a few MiB.
    EXPECT_LT(peakKiB() - before, 256 * 1024) << "kept what the flood wrote";
}

TEST_F(KWinScreenshotTest, NoKWinOnTheBus) {
    // The fake was never started, so its service is absent. That has an outcome of its own, apart
    // from a refusal or a failure.
    platform::KWinScreenshot client(program);
    EXPECT_FALSE(client.offered());
    EXPECT_EQ(client.captureWorkspace(5s).outcome, Outcome::NotOffered);
}

// The screen source of a KDE session: KWin's picture where it lets the program have it, the
// portal's where it does not, and KWin not asked again once it has said no.
TEST(KWinScreenSource, TakesKWinsPictureOrThePortalsWhereKWinSaysNo) {
    // The test expects one shot whose size in pixels equals the screen's geometry, which holds
    // with a single screen at ratio 1.
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    // The source is given no connection, so the environment has to lead it to the private bus.
    // This must happen before the source is made.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    FakeKWin kwin(bus.connect(QStringLiteral("kwin")));
    FakePortal portal(bus.connect(QStringLiteral("portal")));
    ASSERT_TRUE(kwin.start());
    ASSERT_TRUE(portal.start());
    const QImage fromKWin = gradient(screen.width(), screen.height());
    QImage fromPortal = fromKWin;
    // Inverted, the portal's picture differs from KWin's in every pixel, so the result tells which
    // of the two was used.
    fromPortal.invertPixels();
    QTemporaryDir files;
    FakePortal::Answer portalAnswer;
    // The portal answers with the address of a file, so its picture goes into a directory that is
    // removed when the test ends.
    portalAnswer.uri = QUrl::fromLocalFile(files.filePath(QStringLiteral("shot.png"))).toString();
    portalAnswer.save = fromPortal;
    portal.setAnswer(portalAnswer);

    platform::KWinScreenSource source;
    FakeKWin::Answer allowed;
    allowed.picture = fromKWin.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    kwin.setAnswer(allowed);
    platform::ScreenGrab grab = source.grab();
    ASSERT_EQ(grab.shots.size(), 1u);
    EXPECT_EQ(grab.shots[0].geometry, screen);
    EXPECT_EQ(grab.shots[0].picture, fromKWin);
    EXPECT_TRUE(portal.calls().isEmpty()) << "the portal was asked although KWin answered";

    FakeKWin::Answer refused;
    refused.error = FakeKWin::Error::NotAuthorized;
    kwin.setAnswer(refused);
    // The first pick asks KWin, is refused and falls back to the portal; the second must go
    // straight to the portal. With the earlier successful grab that makes two calls to KWin and
    // two to the portal.
    for (int pick = 0; pick < 2; ++pick) {
        grab = source.grab();
        ASSERT_EQ(grab.shots.size(), 1u) << "pick " << pick;
        // Images of different formats may compare as unequal, and one loaded from a file need not
        // be RGB32.
        EXPECT_EQ(grab.shots[0].picture.convertToFormat(QImage::Format_RGB32), fromPortal)
            << "pick " << pick;
    }
    EXPECT_EQ(kwin.calls().size(), 2) << "KWin was asked again after it said no";
    EXPECT_EQ(portal.calls().size(), 2);
}

} // namespace
