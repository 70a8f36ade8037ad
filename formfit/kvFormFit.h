#pragma once

#include "platform/forms/ComponentHost.h"
#include "platform/forms/WindowSystem.h"

#include <cstdint>

class QTimer;

namespace platform {
class Form;
}

// A non-visual component that governs its parent form's window: the sizes the user can drag it
// to, its caption buttons, taskbar button and topmost state, moving it by its client area,
// centring and fitting it on the screen, and flashing its caption. Sizes are twips of the outer
// frame.
class kvFormFit : public platform::UserControl {
    Q_OBJECT

public:
    // In the running program: reads `stored` (the form's stored data for this control) when the
    // form loads, before the form's own Load handler, and ends when the form unloads.
    kvFormFit(platform::Form& parent, platform::PropertyBag stored);
    // Hosted by hand: the caller raises the life-cycle events through platform::ComponentHost.
    kvFormFit(platform::Form& parent, platform::HostMode mode);
    ~kvFormFit() override;

    std::int32_t MinWidth() const { return mlngMinWidth; }
    void SetMinWidth(std::int32_t twips);
    std::int32_t MinHeight() const { return mlngMinHeight; }
    void SetMinHeight(std::int32_t twips);
    std::int32_t MaxWidth() const { return mlngMaxWidth; }
    void SetMaxWidth(std::int32_t twips);
    std::int32_t MaxHeight() const { return mlngMaxHeight; }
    void SetMaxHeight(std::int32_t twips);
    bool MinFix() const { return mblnMinFix; }
    void SetMinFix(bool on);
    bool MaxFix() const { return mblnMaxFix; }
    void SetMaxFix(bool on);
    // The three buttons are design-time values, applied once while loading; setting one in the
    // running program throws platform::VbError 393.
    bool MaxButton() const { return mblnMaxButton; }
    void SetMaxButton(bool on);
    bool MinButton() const { return mblnMinButton; }
    void SetMinButton(bool on);
    bool CloseButton() const { return mblnCloseButton; }
    void SetCloseButton(bool on);
    bool TopMostAlways() const { return mblnTopMostAlways; }
    void SetTopMostAlways(bool on);
    bool DragMoveable() const { return mblnDragMoveable; }
    void SetDragMoveable(bool on);
    // In the running program: whether the window has its taskbar button now, and setting adds or
    // removes it without touching the stored value.
    bool ShowInTaskbar() const;
    void SetShowInTaskbar(bool on);

    void MoveScreenCenter();
    void MoveWorkAreaCenter();
    void FitWorkArea();
    void FitScreen();

    // Tenths of a second between flash steps; 0 or less is ignored.
    std::int32_t FlashInterval() const;
    void SetFlashInterval(std::int32_t tenths);
    bool FlashEnabled() const;
    void SetFlashEnabled(bool on);

protected:
    void UserControl_Initialize() override;
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(const platform::PropertyBag& bag) override;
    void UserControl_WriteProperties(platform::PropertyBag& bag) override;
    void UserControl_Resize() override;
    void UserControl_Terminate() override;

private:
    platform::LONG_PTR fHookWindow(platform::HWND vlnghWnd);
    void sUnhookWindow(platform::HWND vlnghWnd, platform::LONG_PTR vlngProc);
    void sDesignTimeOnly() const;
    bool fParentIsMDIChild() const;
    void sLimitsChanged();
    void mfrmParent_MouseDown(int vintButton, int vintShift, double vsngX, double vsngY);
    void timFlash_Timer();

    std::int32_t mlngMinWidth = 0;
    std::int32_t mlngMinHeight = 0;
    std::int32_t mlngMaxWidth = 0;
    std::int32_t mlngMaxHeight = 0;
    bool mblnMinFix = true;
    bool mblnMaxFix = true;
    bool mblnMaxButton = true;
    bool mblnMinButton = true;
    bool mblnCloseButton = true;
    bool mblnTopMostAlways = false;
    bool mblnDragMoveable = false;
    bool mblnShowInTaskbar = true;
    platform::HWND mlngHwnd = 0;
    bool mblnUserMode = false;
    bool mblnHooked = false;
    bool mblnFlash = false;
    platform::Form* mfrmParent = nullptr;
    platform::Form* mfrmMDIParent = nullptr;
    QTimer* timFlash = nullptr;
};
