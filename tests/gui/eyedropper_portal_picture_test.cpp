// The eyedropper against a desktop portal of the test's own whose answer names a file that is not
// the user's own picture: the pick fails as a failed capture does (two beeps, no frozen screen),
// and --pick's line says which file and why; the file stays where it is.
#include "FakePortal.h"
#include "PrivateBus.h"
#include "eyedropper/ColorCapture.h"
#include "eyedropper/PickMessages.h"
#include "eyedropper_fakes.h"
#include "platform/screen/ScreenSource.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(EyedropperPortalPicture, AFileThatIsNotTheUsersOwnPictureFailsThePickWithItsReason) {
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "no private bus daemon";
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    FakePortal portal(bus.connect(QStringLiteral("portal")));
    ASSERT_TRUE(portal.start());
    platform::PortalScreenSource source;
    platform::Seam<platform::ScreenSource>::Scope useThePortal(source);
    FakePointer pointer;
    BeepCounter beeper;

    QTemporaryDir files;
    const QImage desktop = primaryDesktopPicture();
    // The user's own picture, under another name.
    const QString mine = files.filePath(QStringLiteral("mine.png"));
    ASSERT_TRUE(desktop.save(mine));
    const QString link = files.filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(mine, link));
    struct Case {
        QString file;
        bool portalWrites; // the portal writes the picture into the file, as it would into its own
        const char* why;
    };
    std::vector<Case> cases = {
        {link, false, "通常のファイルではありません (リンク、フォルダー、パイプなど)"}};
    // A fixed name another user made first, open to all, that the portal writes each picture into:
    // the picture is right, but not the user's own (a file of another user's needs root).
    const QString theirs = files.filePath(QStringLiteral("out.png"));
    if (geteuid() == 0) {
        QFile(theirs).open(QIODevice::WriteOnly);
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0666), 0);
        cases.push_back({theirs, true, "別のユーザー (uid 65534) のファイルです"});
    }
    for (const Case& c : cases) {
        FakePortal::Answer answer;
        answer.uri = QUrl::fromLocalFile(c.file).toString();
        if (c.portalWrites) answer.save = desktop;
        portal.setAnswer(answer);
        WhenShown watch([](frmCapture& capture) { capture.Hide(); });
        const eyedropper::PickResult result = eyedropper::Pick();
        EXPECT_FALSE(watch.shown) << c.file.toStdString() << ": a capture was shown";
        EXPECT_EQ(result.outcome, eyedropper::PickResult::Outcome::NotFrozen);
        EXPECT_EQ(eyedropper::PickFailureText(result).toStdString(),
                  QStringLiteral("画面を読み取れません: デスクトップ ポータルの画像 %1 "
                                 "を読みませんでした: %2")
                      .arg(c.file, QString::fromUtf8(c.why))
                      .toStdString());
        const int beepsBefore = beeper.beeps;
        EXPECT_EQ(eyedropper::PickColor(), std::nullopt);
        EXPECT_EQ(beeper.beeps - beepsBefore, 2) << c.file.toStdString();
        EXPECT_TRUE(QFileInfo(c.file).exists()) << c.file.toStdString() << " went";
    }
    EXPECT_EQ(QImage(mine).convertToFormat(QImage::Format_RGB32), desktop);
}

} // namespace
