#pragma once

#include "platform/Form.h"

#include <QPointer>
#include <cstdint>

class CapturePicture;
class QPushButton;
class frmPreview;

// The eyedropper's window: the frozen screen, full-screen and topmost, with the crosshair and the
// magnifier; one click or character key picks the colour under the crosshair, Esc cancels.
class frmCapture : public platform::Form {
    Q_OBJECT

public:
    explicit frmCapture(QWidget* parent = nullptr);
    ~frmCapture() override;

    CapturePicture* picCapture = nullptr;
    QPushButton* cmdCancel = nullptr;

    QPointer<frmPreview> mfrmPreview;
    bool mblnCancel = false;

    // Freezes the screen into picCapture; true when the picture has exactly the screen's size.
    bool ScreenCapture();
    void sSetWindowTopMost(platform::Form& rfrmForm);
    // Shows the window modally with its magnifier; returns when the pick has ended.
    void ShowCapture();
    bool Cancel() const { return mblnCancel; }
    // The colour under the crosshair at the last pointer movement (the magnifier's sample).
    std::int32_t SelectColor() const;
    void sRemoveCloseButton(platform::HWND vlnghWnd);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(int& cancel) override;
    void Form_KeyDown(int& keyCode, int shift) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void sEndCapture();
    void picCapture_MouseMove(int button, int shift, double x, double y);
    void cmdCancel_Click();
    // The pointer's place over the picture when the window appears, as a first movement.
    void reportPointer();
};
