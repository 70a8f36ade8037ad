// The eyedropper against a desktop portal of the test's own that refuses the program pictures of
// the screen: two beeps as for any failed capture, and the first time in a run a word on why and
// how to allow them again, with the offer to take this pick's picture through the desktop's own
// dialog. One test per run: what is said once a run needs a run of its own.
#include "FakePortal.h"
#include "PrivateBus.h"
#include "documents_fakes.h"
#include "eyedropper/ColorCapture.h"
#include "eyedropper_fakes.h"
#include "platform/forms/App.h"
#include "platform/screen/ScreenSource.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(EyedropperRefused, SaysOnceWhyAndTakesThePictureThroughTheDesktopsDialogWhenAsked) {
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 1.0);
    PrivateBus bus;
    ASSERT_TRUE(bus.running()) << "no private bus daemon";
    // The program's session bus is the private one, where only the fake portal answers.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    FakePortal portal(bus.connect(QStringLiteral("portal")));
    ASSERT_TRUE(portal.start());
    QTemporaryDir files;
    FakePortal::Answer dialog;
    dialog.uri = QUrl::fromLocalFile(files.filePath(QStringLiteral("shot.png"))).toString();
    dialog.save = primaryDesktopPicture();
    portal.setDialogAnswer(dialog);

    // A GNOME desktop with gdbus but without flatpak: the word names what is there.
    QTemporaryDir tools;
    QFile gdbus(tools.filePath(QStringLiteral("gdbus")));
    ASSERT_TRUE(gdbus.open(QIODevice::WriteOnly));
    gdbus.write("#!/bin/sh\n");
    gdbus.close();
    gdbus.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", tools.path().toUtf8());
    qputenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");

    platform::PortalScreenSource source;
    platform::Seam<platform::ScreenSource>::Scope useThePortal(source);
    FakePointer pointer;
    BeepCounter beeper;
    ScriptedMessageBoxes messages;
    const auto pick = [&](std::optional<QPoint> at) {
        WhenShown watch([&](frmCapture& capture) {
            if (at) pointAt(pointer, capture, *at);
            QTest::keyClick(capture.picCapture, Qt::Key_Return);
        });
        return eyedropper::PickColor();
    };
    const auto interactiveCalls = [&] {
        int n = 0;
        for (const FakePortal::Call& call : portal.calls())
            n += call.options.value(QStringLiteral("interactive")).toBool();
        return n;
    };

    // The user cancelling is no refusal: nothing to say.
    FakePortal::Answer cancelled;
    cancelled.response = 1;
    portal.setAnswer(cancelled);
    EXPECT_EQ(pick(std::nullopt), std::nullopt);
    EXPECT_EQ(beeper.beeps, 2);
    EXPECT_TRUE(messages.shown.empty());

    // Refused: two beeps, the word, and on Yes the desktop's dialog, whose picture is picked from.
    FakePortal::Answer refused;
    refused.response = 2;
    portal.setAnswer(refused);
    messages.answers = {platform::vbYes};
    EXPECT_EQ(pick(QPoint(300, 200)), desktopValue(300, 200));
    EXPECT_EQ(beeper.beeps, 4);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].style & 7, int(platform::vbYesNo));
    const QString& prompt = messages.shown[0].prompt;
    EXPECT_TRUE(prompt.contains(QStringLiteral("gdbus call --session")) &&
                prompt.contains(QStringLiteral("PermissionStore.Delete screenshot screenshot")))
        << "no command to allow screenshots again: " << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QStringLiteral("設定 > アプリ > Hueloom"))) << "no GNOME settings";
    EXPECT_FALSE(prompt.contains(QStringLiteral("flatpak"))) << "names a command not installed";
    EXPECT_EQ(interactiveCalls(), 1);
    EXPECT_FALSE(QFile::exists(QUrl(dialog.uri).toLocalFile())) << "the dialog's picture stayed";

    // Refused again in the same run: the beeps alone.
    const qsizetype callsBefore = portal.calls().size();
    EXPECT_EQ(pick(QPoint(10, 10)), std::nullopt);
    EXPECT_EQ(beeper.beeps, 6);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(portal.calls().size(), callsBefore + 1) << "asked the portal again after its refusal";
    EXPECT_EQ(interactiveCalls(), 1);
}

} // namespace
