#include "eyedropper/ColorCapture.h"

#include "common/ColorCodes.h"
#include "eyedropper/frmCapture.h"
#include "platform/App.h"
#include "platform/PortalScreenshot.h"
#include "platform/ScreenSource.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

namespace eyedropper {

namespace {

// Why nothing could be frozen, from what reads the screen in this session.
QString captureFailure() {
    const platform::ScreenSourceKind kind = platform::ChooseScreenSource(
        QGuiApplication::platformName(), qEnvironmentVariable("XDG_SESSION_TYPE"),
        platform::PortalScreenshot().available());
    switch (kind) {
    case platform::ScreenSourceKind::None:
        return QCoreApplication::translate(
            "eyedropper",
            "画面を読み取れません: Wayland のセッションにデスクトップ ポータルがありません");
    case platform::ScreenSourceKind::Portal:
        return QCoreApplication::translate(
            "eyedropper", "画面を読み取れません: デスクトップ "
                          "ポータルが画面の画像を渡しませんでした (断られたか、応答がありません)");
    case platform::ScreenSourceKind::WindowSystem:
        break;
    }
    return QCoreApplication::translate(
        "eyedropper", "画面を読み取れません: ウィンドウ システムが画面の画像を渡しませんでした");
}

} // namespace

PickResult Pick() {
    platform::Screen::SetMousePointer(platform::vbHourglass);
    auto capture = std::make_unique<frmCapture>();
    capture->Load();
    const bool captured = capture->ScreenCapture();
    platform::Screen::SetMousePointer(platform::vbDefault);
    PickResult result;
    if (captured) {
        capture->ShowCapture(); // places each screen's picture on its screen
        const std::int32_t picked = capture->SelectColor();
        if (capture->Cancel()) {
            result.outcome = PickResult::Outcome::Cancelled;
        } else if (picked >= 0 && picked <= colorcodes::kWhite) {
            result.outcome = PickResult::Outcome::Picked;
            result.color = picked;
        } else {
            // A sample that never saw a pixel holds a system colour reference, not a colour.
            result.outcome = PickResult::Outcome::NoPixel;
            result.reason =
                QCoreApplication::translate("eyedropper", "ポインターの下の画素が見えませんでした");
        }
    } else {
        result.reason = captureFailure();
    }
    capture->Unload();
    return result;
}

std::optional<std::int32_t> PickColor() {
    const PickResult result = Pick();
    if (result.outcome == PickResult::Outcome::Picked) return result.color;
    if (result.outcome == PickResult::Outcome::NotFrozen) {
        platform::Beep();
        platform::Beep();
    }
    return std::nullopt;
}

} // namespace eyedropper
