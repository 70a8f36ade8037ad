#pragma once

#include "platform/forms/Form.h"
#include "platform/screen/ScreenSource.h"

#include <QPointer>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

class CapturePicture;
class QWindow;
class QPushButton;
class frmPreview;

// The eyedropper's window: the frozen screens, each covered by a topmost picture at its own device
// pixels, with the crosshair and the magnifier; one click or character key picks the colour of the
// device pixel under the crosshair, the arrow keys move the pointer, Esc cancels. The window itself
// covers the primary screen; each other screen has a window of its own that belongs to it.
class frmCapture : public platform::Form {
    Q_OBJECT

public:
    explicit frmCapture(QWidget* parent = nullptr);
    ~frmCapture() override;

    CapturePicture* picCapture = nullptr; // the primary screen's picture
    QPushButton* cmdCancel = nullptr;

    QPointer<frmPreview> mfrmPreview;
    bool mblnCancel = false;

    enum class Captured {
        Yes,     // each screen's picture has exactly that screen's size
        No,      // no picture, or one that does not fit the screens
        Refused, // the desktop refuses the program pictures of the screen
    };
    struct Capture {
        Captured captured = Captured::No;
        platform::PictureRefusal refusal = {}; // No: the desktop's picture was not read, and why
        // What read the screen, or failed to.
        platform::ScreenSourceKind source = platform::ScreenSourceKind::WindowSystem;
    };
    enum class Grab { ByProgram, ByDesktopsDialog };
    // Freezes every screen: by the program alone, or through the desktop's own screenshot dialog
    // where the user takes the picture (once the desktop has refused the program alone).
    Capture ScreenCapture(Grab grab = Grab::ByProgram);
    void sSetWindowTopMost(platform::Form& rfrmForm);
    // Shows the pictures on their screens, modally, with the magnifier; returns when the pick has
    // ended.
    void ShowCapture();
    bool Cancel() const { return mblnCancel; }
    // The colour of the device pixel under the crosshair at the last pointer movement (the
    // magnifier's sample); nothing when the crosshair never saw a pixel.
    std::optional<std::int32_t> SelectColor() const;
    void sRemoveCloseButton(platform::HWND vlnghWnd);

    // Every screen's picture, picCapture first.
    const std::vector<CapturePicture*>& Pictures() const { return m_pictures; }

    // Window settings shared by every window of the capture.
    static const Qt::WindowFlags kWindowFlags;

signals:
    // The pick is over and the pictures still cover the screens: what they uncover may be drawn
    // now, unseen.
    void Ending();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The pick ends with the pixel under the pointer now, whatever movement was last reported.
    void sEndPick();
    void sEndCapture();
    void cmdCancel_Click();
    // The magnifier follows the pointer's device pixel, onto the picture of the screen it is on.
    void followPointer();
    void nudge(int dx, int dy);
    void attach(CapturePicture* picture);
    void removeOtherScreens();

    std::vector<CapturePicture*> m_pictures;
    std::vector<QRect> m_screens; // each picture's screen, logical pixels
    bool m_refusedPick = false;   // the event being handled already beeped for a pick with no pixel
    QPointer<QWindow> m_handBackTo;        // the window that had the keyboard before the capture
    std::optional<QPoint> m_pointerAtGrab; // where the screen source heard the pointer was
};
