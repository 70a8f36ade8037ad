#include "platform/screen/KWinScreenshot.h"
#include "platform/screen/ScreenSource.h"

namespace platform {

ScreenGrab KWinScreenSource::grab() {
    if (!m_kwinRefuses) {
        const KWinScreenshotResult shot = KWinScreenshot().captureWorkspace();
        if (shot.outcome == KWinScreenshotResult::Outcome::Taken)
            return detail::screensOfDesktopPicture(shot.image, "KWin's");
        qInfo("hueloom: no picture of the screen from KWin, asking the desktop portal: %s",
              qPrintable(shot.reason));
        // A refusal stands for the session (the desktop entry decides); a failure may pass.
        m_kwinRefuses = shot.outcome != KWinScreenshotResult::Outcome::Failed;
    }
    return portalGrab();
}

} // namespace platform
