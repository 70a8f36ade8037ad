#include "eyedropper/ColorCapture.h"

#include "eyedropper/PickMessages.h"
#include "eyedropper/frmCapture.h"
#include "platform/forms/App.h"
#include "platform/screen/ScreenSource.h"

#include <QStandardPaths>
#include <memory>

namespace eyedropper {

namespace {

// The desktop refused the program pictures of the screen, and will go on refusing without a word:
// the first time in a run the user hears why and how to allow them again, and may take this pick's
// picture through the desktop's own screenshot dialog. True when the user wants the dialog.
bool offerDesktopsDialog() {
    static bool told = false;
    if (told) return false;
    told = true;
    AllowAgain ways;
    ways.gnome = qEnvironmentVariable("XDG_CURRENT_DESKTOP")
                     .split(u':')
                     .contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
    ways.flatpak = !QStandardPaths::findExecutable(QStringLiteral("flatpak")).isEmpty();
    ways.gdbus = !QStandardPaths::findExecutable(QStringLiteral("gdbus")).isEmpty();
    return platform::MsgBox(RefusalQuestion(ways), platform::vbYesNo | platform::vbQuestion,
                            platform::App::Title()) == platform::vbYes;
}

} // namespace

PickResult Pick(PictureFrom from, const BeforeUncover& beforeUncover) {
    platform::Screen::SetMousePointer(platform::vbHourglass);
    auto capture = std::make_unique<frmCapture>();
    if (beforeUncover) QObject::connect(capture.get(), &frmCapture::Ending, beforeUncover);
    capture->Load();
    const frmCapture::Capture frozen = capture->ScreenCapture(
        from == PictureFrom::DesktopsDialog ? frmCapture::Grab::ByDesktopsDialog
                                            : frmCapture::Grab::ByProgram);
    const frmCapture::Captured captured = frozen.captured;
    platform::Screen::SetMousePointer(platform::vbDefault);
    PickResult result;
    if (captured == frmCapture::Captured::Yes) {
        capture->ShowCapture(); // places each screen's picture on its screen
        const std::optional<std::int32_t> picked = capture->SelectColor();
        if (capture->Cancel()) {
            result.outcome = PickResult::Outcome::Cancelled;
        } else if (picked) {
            result.outcome = PickResult::Outcome::Picked;
            result.color = *picked;
        } else {
            result.outcome = PickResult::Outcome::NoPixel;
        }
    } else if (captured == frmCapture::Captured::Refused) {
        result.outcome = PickResult::Outcome::Refused;
    } else {
        result.source = frozen.source;
        result.picture = frozen.refusal;
    }
    capture->Unload();
    return result;
}

std::optional<std::int32_t> PickColor(const BeforeUncover& beforeUncover) {
    PickResult result = Pick(PictureFrom::Program, beforeUncover);
    if (result.outcome == PickResult::Outcome::Refused) {
        // A refusal beeps as any failed capture does, and may be the user's way to a picture.
        platform::Beep();
        platform::Beep();
        if (!offerDesktopsDialog()) return std::nullopt;
        result = Pick(PictureFrom::DesktopsDialog, beforeUncover);
    }
    if (result.outcome == PickResult::Outcome::Picked) return result.color;
    if (result.outcome == PickResult::Outcome::NotFrozen ||
        result.outcome == PickResult::Outcome::Refused) {
        platform::Beep();
        platform::Beep();
    }
    return std::nullopt;
}

} // namespace eyedropper
