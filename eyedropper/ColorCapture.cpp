#include "eyedropper/ColorCapture.h"

#include "common/ColorCodes.h"
#include "eyedropper/frmCapture.h"
#include "platform/forms/App.h"

#include <memory>

namespace eyedropper {

std::optional<std::int32_t> PickColor() {
    platform::Screen::SetMousePointer(platform::vbHourglass);
    auto capture = std::make_unique<frmCapture>();
    capture->Load();
    const bool captured = capture->ScreenCapture();
    platform::Screen::SetMousePointer(platform::vbDefault);
    std::optional<std::int32_t> result;
    if (captured) {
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
