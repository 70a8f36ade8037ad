#include "eyedropper/ColorCapture.h"

#include "common/ColorCodes.h"
#include "eyedropper/frmCapture.h"
#include "platform/forms/App.h"

#include <QCoreApplication>
#include <memory>

namespace eyedropper {

namespace {

// The desktop refused the program pictures of the screen, and will go on refusing without a word:
// the first time in a run the user hears why and how to allow them again, and may take this pick's
// picture through the desktop's own screenshot dialog. True when the user wants the dialog.
bool offerDesktopsDialog() {
    static bool told = false;
    if (told)
        return false;
    told = true;
    const QString text =
        QCoreApplication::translate(
            "eyedropper",
            "デスクトップが %1 による画面の撮影を拒否したため、スポイトで色を取り込めません。\n\n"
            "撮影を許可し直すには、デスクトップの設定（プライバシー、またはアプリケーションの権限）で "
            "%1 のスクリーンショットを許可するか、端末で次のコマンドを実行して、記録された拒否を"
            "取り消してください。\n\n    flatpak permission-remove screenshot screenshot\n\n"
            "今回は、デスクトップのスクリーンショット画面で画面全体を撮影しますか？")
            .arg(platform::App::Title());
    return platform::MsgBox(text, platform::vbYesNo | platform::vbQuestion, platform::App::Title()) ==
           platform::vbYes;
}

} // namespace

std::optional<std::int32_t> PickColor() {
    platform::Screen::SetMousePointer(platform::vbHourglass);
    auto capture = std::make_unique<frmCapture>();
    capture->Load();
    frmCapture::Captured captured = capture->ScreenCapture();
    platform::Screen::SetMousePointer(platform::vbDefault);
    if (captured == frmCapture::Captured::Refused) {
        // A refusal beeps as any failed capture does, and may be the user's way to a picture.
        platform::Beep();
        platform::Beep();
        if (!offerDesktopsDialog()) {
            capture->Unload();
            return std::nullopt;
        }
        captured = capture->ScreenCapture(frmCapture::Grab::ByDesktopsDialog);
    }
    std::optional<std::int32_t> result;
    if (captured == frmCapture::Captured::Yes) {
        capture->ShowCapture(); // places each screen's picture on its screen
        const std::int32_t picked = capture->SelectColor();
        // A sample that never saw a pixel holds a system colour reference, not a colour.
        if (!capture->Cancel() && picked >= 0 && picked <= colorcodes::kWhite)
            result = picked;
    } else {
        platform::Beep();
        platform::Beep();
    }
    capture->Unload();
    return result;
}

} // namespace eyedropper
