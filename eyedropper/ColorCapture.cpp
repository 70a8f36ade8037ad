// The eyedropper command of the main window.
#include "main/frmHueloom.h"

#include "eyedropper/frmCapture.h"
#include "platform/App.h"

#include <memory>

void frmHueloom::sColorCapture() {
    platform::Screen::SetMousePointer(11);
    auto capture = std::make_unique<frmCapture>();
    capture->Load();
    const bool captured = capture->ScreenCapture();
    platform::Screen::SetMousePointer(0);
    if (captured) {
        capture->Move(0, 0, platform::Screen::Width(), platform::Screen::Height());
        capture->ShowCapture();
        const std::int32_t picked = capture->SelectColor();
        // A sample that never saw a pixel holds a system colour reference, not a colour: the
        // palette does not take it.
        if (!capture->Cancel() && picked >= 0 && picked <= 0xFFFFFF)
            sApplyColor(picked);
        raise();
        activateWindow();
    } else {
        platform::Beep();
        platform::Beep();
    }
    capture->Unload();
}
