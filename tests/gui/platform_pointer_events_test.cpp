// The pointer as a Wayland compositor tells of it: only through events to the program's full-screen
// windows. A new window's place counts from the pointer's entry into it.
#include "platform/screen/Pointer.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

TEST(WindowEventPointer, ThePlaceComesFromTheEntryIntoAFullScreenWindowAndIsForgottenOnRequest) {
    const std::unique_ptr<platform::PointerDevice> device =
        platform::detail::makeWindowEventPointerDevice();
    platform::Seam<platform::PointerDevice>::Scope scope(*device);
    QWidget window;
    window.showFullScreen();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWindow* handle = window.windowHandle();
    ASSERT_TRUE(handle->windowStates() & Qt::WindowFullScreen);
    const QPoint origin = handle->screen()->geometry().topLeft();
    const qreal ratio = handle->devicePixelRatio();
    const auto enter = [&](QPointF local) {
        QEnterEvent e(local, local + origin, local + origin);
        QCoreApplication::sendEvent(handle, &e);
    };
    const auto device_at = [&](QPointF local) {
        return origin + QPoint(int(local.x() * ratio), int(local.y() * ratio));
    };

    enter(QPointF(70, 8));
    EXPECT_EQ(platform::PointerPosition(), device_at(QPointF(70, 8)));
    // A nudge moves the place for the program alone; forgetting drops both.
    platform::MovePointer(device_at(QPointF(71, 8)));
    platform::ForgetPointerPosition();
    EXPECT_EQ(platform::PointerPosition(), std::nullopt) << "the last window's place outlived it";
    enter(QPointF(30, 50));
    EXPECT_EQ(platform::PointerPosition(), device_at(QPointF(30, 50)));
}

} // namespace
