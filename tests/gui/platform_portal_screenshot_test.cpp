// The screenshot request to the desktop portal, against a portal of the test's own on a private
// bus: the handshake in each order of messages a portal may use, each way a request can end, and
// the pictures an answer may name.
#include "FakePortal.h"
#include "PrivateBus.h"
#include "platform/screen/PortalScreenshot.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Outcome = platform::PortalScreenshotResult::Outcome;
using namespace std::chrono_literals;

// A picture whose every pixel names its place.
QImage gradient(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 16 + y / 256));
    return image;
}

class PortalScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.running()) << "no private bus daemon";
        program = bus.connect(QStringLiteral("program"));
        portalBus = bus.connect(QStringLiteral("portal"));
        ASSERT_TRUE(program.isConnected());
        ASSERT_TRUE(portalBus.isConnected());
        portal = std::make_unique<FakePortal>(portalBus);
    }
    QString savePicture(const QImage& image, const QString& name = QStringLiteral("shot.png")) {
        const QString path = files.filePath(name);
        image.save(path);
        return QUrl::fromLocalFile(path).toString();
    }

    PrivateBus bus;
    QDBusConnection program{QString()};
    QDBusConnection portalBus{QString()};
    std::unique_ptr<FakePortal> portal;
    QTemporaryDir files;
};

TEST_F(PortalScreenshotTest, AsksWithoutTheSelectionDialogAndLoadsThePictureOfTheAnswer) {
    const QImage desktop = gradient(300, 200);
    portal->setAnswer({0, savePicture(desktop)});
    ASSERT_TRUE(portal->start());

    platform::PortalScreenshot client(program);
    EXPECT_TRUE(client.available());
    const platform::PortalScreenshotResult result = client.take(5s);

    ASSERT_EQ(result.outcome, Outcome::Taken) << result.reason.toStdString();
    EXPECT_EQ(result.image.size(), desktop.size());
    EXPECT_EQ(result.image.convertToFormat(QImage::Format_RGB32), desktop);
    ASSERT_EQ(portal->calls().size(), 1);
    const FakePortal::Call& call = portal->calls().front();
    EXPECT_EQ(call.sender, program.baseService());
    EXPECT_EQ(call.parentWindow, QString());
    EXPECT_EQ(call.options.value(QStringLiteral("interactive")), QVariant(false));
    EXPECT_FALSE(call.options.value(QStringLiteral("handle_token")).toString().isEmpty());
}

// Each order a portal may answer in, and each answer.
struct HandshakeCase {
    const char* name;
    uint response;
    bool beforeReply;
    bool ownPath;
    int delayMs;
    const char* uri; // instead of a good picture's
    Outcome outcome;
};

class PortalHandshakeTest : public PortalScreenshotTest,
                            public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(PortalHandshakeTest, EndsAsThePortalAnswered) {
    const HandshakeCase& c = GetParam();
    const QString uri = c.uri ? QString::fromUtf8(c.uri) : savePicture(gradient(64, 48));
    portal->setAnswer({c.response, uri, c.beforeReply, c.ownPath, c.delayMs});
    ASSERT_TRUE(portal->start());

    QElapsedTimer clock;
    clock.start();
    const platform::PortalScreenshotResult result = platform::PortalScreenshot(program).take(5s);
    EXPECT_EQ(result.outcome, c.outcome) << result.reason.toStdString();
    EXPECT_GE(clock.elapsed(), c.delayMs * 95 / 100) << "ended before the answer came";
    EXPECT_LT(clock.elapsed(), c.delayMs + 2000) << "waited for an answer that had come";
    EXPECT_EQ(result.image.isNull(), c.outcome != Outcome::Taken);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PortalHandshakeTest,
    ::testing::Values(
        HandshakeCase{"Taken", 0, false, false, 0, nullptr, Outcome::Taken},
        // The answer reaches the bus before the call's reply: only a client that
        // subscribed before calling sees it.
        HandshakeCase{"AnswerBeforeReply", 0, true, false, 0, nullptr, Outcome::Taken},
        // Such a portal's caller learns the path from the reply, and needs a moment
        // to subscribe to it.
        HandshakeCase{"PortalOfItsOwnPath", 0, false, true, 200, nullptr, Outcome::Taken},
        // A permission dialog takes longer than the ten tries of a grab.
        HandshakeCase{"AfterAPermissionDialog", 0, false, false, 2500, nullptr, Outcome::Taken},
        HandshakeCase{"CancelledByTheUser", 1, false, false, 0, nullptr, Outcome::Cancelled},
        HandshakeCase{"EndedOtherwise", 2, false, false, 0, nullptr, Outcome::Refused},
        HandshakeCase{"DeniedAfterADialog", 2, false, false, 1500, nullptr, Outcome::Refused},
        HandshakeCase{"DeniedBeforeReply", 2, true, false, 0, nullptr, Outcome::Refused},
        HandshakeCase{"BrokenUri", 0, false, false, 0, "file:///no/such/shot.png",
                      Outcome::BadPicture}),
    [](const ::testing::TestParamInfo<HandshakeCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PortalScreenshotTest, NoPortalOnTheBusFailsAtOnce) {
    platform::PortalScreenshot client(program);
    EXPECT_FALSE(client.available());
    QElapsedTimer clock;
    clock.start();
    const platform::PortalScreenshotResult result = client.take(30s);
    EXPECT_EQ(result.outcome, Outcome::NoPortal);
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(PortalScreenshotTest, APortalThatNeverAnswersEndsAtTheTimeout) {
    FakePortal::Answer silent;
    silent.silent = true;
    portal->setAnswer(silent);
    ASSERT_TRUE(portal->start());
    QElapsedTimer clock;
    clock.start();
    const platform::PortalScreenshotResult result = platform::PortalScreenshot(program).take(400ms);
    EXPECT_EQ(result.outcome, Outcome::NoAnswer);
    EXPECT_GE(clock.elapsed(), 300)
        << "gave up before the time it was given"; // a coarse timer may fire 5% early
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(PortalScreenshotTest, APortalThatLeavesTheBusMidRequestEndsTheWait) {
    FakePortal::Answer silent;
    silent.silent = true;
    portal->setAnswer(silent);
    ASSERT_TRUE(portal->start());
    QTimer::singleShot(200ms, portal.get(), [this] {
        portalBus.interface()->unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    });
    QElapsedTimer clock;
    clock.start();
    const platform::PortalScreenshotResult result = platform::PortalScreenshot(program).take(30s);
    EXPECT_EQ(result.outcome, Outcome::NoAnswer);
    EXPECT_LT(clock.elapsed(), 5000) << "waited on after the portal had gone";
}

// The file an answer names: the portal's own picture of this request goes once read, anything else
// the answer may name stays as it was.
TEST_F(PortalScreenshotTest, RemovesOnlyThePictureThePortalMadeForTheRequest) {
    const QImage desktop = gradient(64, 48);
    const auto path = [this](const char* name) { return files.filePath(QString::fromUtf8(name)); };
    const auto uri = [&](const char* name) { return QUrl::fromLocalFile(path(name)).toString(); };
    // The user's own picture from before the request, which the answers below may lead to.
    ASSERT_TRUE(desktop.save(path("mine.png")));
    QTest::qWait(50); // older than the request by more than a tick of the file clock

    struct Case {
        const char* name;
        const char* answered;                // the file the answer names
        std::function<void()> duringRequest; // what the portal does before it answers
        QStringList removed;
        QStringList left;
        bool taken = true;
    };
    const std::vector<Case> cases = {
        {"ThePortalsNewPicture",
         "new.png",
         [&] { desktop.save(path("new.png")); },
         {"new.png"},
         {"mine.png"}},
        {"APictureFromBefore", "mine.png", [] {}, {}, {"mine.png"}},
        // A new name for an older file: the file was not made for the request.
        {"AHardLinkToAnOlderFile",
         "second.png",
         [&] {
             ASSERT_EQ(
                 ::link(QFile::encodeName(path("mine.png")), QFile::encodeName(path("second.png"))),
                 0);
         },
         {},
         {"second.png", "mine.png"}},
        // A link is not read, and neither it nor what it leads to is the portal's own file.
        {"ALinkToAnOlderFile",
         "link.png",
         [&] { QFile::link(path("mine.png"), path("link.png")); },
         {},
         {"link.png", "mine.png"},
         false},
        {"ALinkToANewFile",
         "link2.png",
         [&] {
             desktop.save(path("target.png"));
             QFile::link(path("target.png"), path("link2.png"));
         },
         {},
         {"link2.png", "target.png"},
         false},
    };
    ASSERT_TRUE(portal->start());
    for (const Case& c : cases) {
        FakePortal::Answer answer;
        answer.uri = uri(c.answered);
        portal->setAnswer(answer);
        const QMetaObject::Connection during = QObject::connect(
            portal.get(), &FakePortal::asked, portal.get(), [&c] { c.duringRequest(); });
        const platform::PortalScreenshotResult result =
            platform::PortalScreenshot(program).take(5s);
        QObject::disconnect(during);
        EXPECT_EQ(result.outcome, c.taken ? Outcome::Taken : Outcome::BadPicture)
            << c.name << ": " << result.reason.toStdString();
        if (c.taken) {
            EXPECT_EQ(result.image, desktop) << c.name;
        }
        for (const QString& name : c.removed)
            EXPECT_FALSE(QFileInfo::exists(files.filePath(name)))
                << c.name << ": " << name.toStdString() << " stayed";
        for (const QString& name : c.left) {
            EXPECT_TRUE(QFileInfo::exists(files.filePath(name)))
                << c.name << ": " << name.toStdString() << " went";
            EXPECT_EQ(QImage(files.filePath(name)).convertToFormat(QImage::Format_RGB32), desktop)
                << c.name;
        }
    }
}

// Another user's file is neither read nor removed: one handed over during the request, and one
// made first under the portal's fixed name, open to all, which the portal then writes each picture
// into (a user other than the test's own can own a file only where the test runs as root).
TEST_F(PortalScreenshotTest, AnotherUsersPictureIsRefusedAndStays) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    constexpr uid_t kOther = 65534;
    const QString handedOver = files.filePath(QStringLiteral("theirs.png"));
    const QString fixedName = files.filePath(QStringLiteral("out.png"));
    {
        QFile first(fixedName);
        ASSERT_TRUE(first.open(QIODevice::WriteOnly));
    }
    ASSERT_EQ(::chown(QFile::encodeName(fixedName).constData(), kOther, kOther), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(fixedName).constData(), 0666), 0);
    ASSERT_TRUE(portal->start());
    for (const QString& shot : {handedOver, fixedName}) {
        FakePortal::Answer answer;
        answer.uri = QUrl::fromLocalFile(shot).toString();
        answer.save = gradient(32, 24);
        portal->setAnswer(answer);
        const QMetaObject::Connection giving =
            QObject::connect(portal.get(), &FakePortal::asked, portal.get(), [&] {
                if (shot == handedOver) {
                    ASSERT_EQ(::chown(QFile::encodeName(shot).constData(), kOther, kOther), 0);
                }
            });
        const platform::PortalScreenshotResult result =
            platform::PortalScreenshot(program).take(5s);
        QObject::disconnect(giving);
        EXPECT_EQ(result.outcome, Outcome::BadPicture) << shot.toStdString();
        EXPECT_EQ(result.refusal.reason, platform::PictureRefusal::Reason::NotOwned)
            << shot.toStdString() << ": " << result.reason.toStdString();
        EXPECT_EQ(result.refusal.owner, kOther) << shot.toStdString();
        EXPECT_EQ(result.refusal.path, shot);
        EXPECT_TRUE(result.image.isNull()) << shot.toStdString();
        EXPECT_TRUE(QFileInfo::exists(shot)) << shot.toStdString() << " went";
    }
}

// What an answer's URI may name.
TEST(PortalPictureTest, OnlyAnOrdinaryLocalPictureFileIsRead) {
    QTemporaryDir dir;
    const QImage desktop = gradient(40, 30);
    const QString spaced = dir.filePath(QStringLiteral("screen shot #1.png"));
    ASSERT_TRUE(desktop.save(spaced));
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture at all");
    }
    const QString truncated = dir.filePath(QStringLiteral("cut.png"));
    {
        QFile whole(spaced);
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile cut(truncated);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(whole.readAll().left(60));
    }
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(spaced, link));

    const auto uri = [](const QString& path) {
        return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    };
    // Larger than any picture may be, without taking the room (a sparse file).
    const QString huge = dir.filePath(QStringLiteral("huge.png"));
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG");
        ASSERT_TRUE(f.resize(platform::kMaxPortalPictureBytes + 1));
    }

    using Reason = platform::PictureRefusal::Reason;
    const struct {
        QString uri;
        Reason refusal; // None: taken
    } cases[] = {
        {uri(spaced), Reason::None}, // spaces and a hash arrive percent-encoded
        {QStringLiteral("file://") +
             QString(spaced).replace(QLatin1Char('#'), QStringLiteral("%23")),
         Reason::None},
        {uri(link), Reason::NotOrdinary}, // even to the user's own picture
        {QString(), Reason::NotLocal},
        {QStringLiteral("not a uri"), Reason::NotLocal},
        {QStringLiteral("https://example.org/shot.png"), Reason::NotLocal},
        {uri(dir.filePath(QStringLiteral("missing.png"))), Reason::Unreadable},
        {uri(dir.path()), Reason::NotOrdinary},
        {uri(text), Reason::NotAPicture},
        {uri(truncated), Reason::NotAPicture},
        {uri(fifo), Reason::NotOrdinary}, // must not block
        {uri(huge), Reason::TooLarge},
    };
    for (const auto& c : cases) {
        const platform::PortalScreenshotResult result = platform::LoadPortalPicture(c.uri);
        const bool taken = c.refusal == Reason::None;
        EXPECT_EQ(result.outcome, taken ? Outcome::Taken : Outcome::BadPicture)
            << c.uri.toStdString();
        EXPECT_EQ(result.refusal.reason, c.refusal)
            << c.uri.toStdString() << ": " << result.reason.toStdString();
        if (taken)
            EXPECT_EQ(result.image, desktop) << c.uri.toStdString();
        else
            EXPECT_TRUE(result.image.isNull()) << c.uri.toStdString();
    }
}

} // namespace
