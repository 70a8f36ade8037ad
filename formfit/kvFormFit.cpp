/*
 * A control that sits on a form and governs the form's window: size limits, title bar buttons,
 * taskbar button, topmost state, dragging, flashing and placement. In design mode it mainly holds
 * property values and exchanges them with a property bag. In run mode, reading the properties also
 * registers the control, replaces the window procedure and applies the stored button settings;
 * termination undoes the registration and the hook. Changing a limit at run time triggers a new
 * size query, which basFromFit::fWindowProc answers from this control's properties.
 */
#include "formfit/kvFormFit.h"

#include "formfit/basFromFit.h"
#include "platform/base/Rounding.h"
#include "platform/base/VbError.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"

#include <QTimer>
#include <algorithm>
#include <limits>

using namespace platform;

namespace {

constexpr double FaceSize = 330; // twips, the component's face in the designer
// Milliseconds; FlashInterval() reports this start value as 5 tenths of a second.
constexpr int FlashTimerInterval = 500;

// Goes through double, so numeric text is accepted too; a value QVariant cannot convert becomes 0.
std::int32_t toLong(const QVariant& v) {
    return CLng(v.toDouble());
}

} // namespace

// The delegated constructor finishes first, so the timer exists before the stored properties are
// applied. From then on the object counts as constructed, and an exception while attaching would
// run the destructor.
kvFormFit::kvFormFit(Form& parent, PropertyBag stored) : kvFormFit(parent, HostMode::Run) {
    ComponentHost::AttachToForm(*this, std::move(stored));
}

kvFormFit::kvFormFit(Form& parent, HostMode mode) : UserControl(parent, mode == HostMode::Run) {
    // Created ahead of ComponentHost::Initialize and owned by this control through its QObject
    // parent. It stays idle until SetFlashEnabled(true).
    timFlash = new QTimer(this);
    timFlash->setObjectName(QStringLiteral("timFlash"));
    timFlash->setInterval(FlashTimerInterval);
    connect(timFlash, &QTimer::timeout, this, &kvFormFit::timFlash_Timer);
    ComponentHost::Initialize(*this);
}

kvFormFit::~kvFormFit() {
    // Called from this destructor's body because the members and the base class are still intact
    // here.
    ComponentHost::Terminate(*this);
}

// --- life cycle ---

void kvFormFit::UserControl_Initialize() {
    Size(FaceSize, FaceSize);
}

// Starting values taken from the surroundings: the form's present size is the minimum and the
// screen the maximum. Reading a bag that lacks these limits gives 0 instead.
void kvFormFit::UserControl_InitProperties() {
    mlngMinWidth = CLng(Parent().Width());
    mlngMinHeight = CLng(Parent().Height());
    mlngMaxWidth = CLng(Screen::Width());
    mlngMaxHeight = CLng(Screen::Height());
    mblnMinFix = true;
    mblnMaxFix = true;
    mblnMinButton = true;
    mblnMaxButton = true;
    mblnCloseButton = true;
    mblnTopMostAlways = false;
    mblnDragMoveable = false;
    mblnShowInTaskbar = true;
}

void kvFormFit::UserControl_ReadProperties(const PropertyBag& bag) {
    SetEnabled(bag.Read(QStringLiteral("Enabled"), true).toBool());
    mlngMinWidth = toLong(bag.Read(QStringLiteral("MinWidth"), 0));
    mlngMinHeight = toLong(bag.Read(QStringLiteral("MinHeight"), 0));
    mlngMaxWidth = toLong(bag.Read(QStringLiteral("MaxWidth"), 0));
    mlngMaxHeight = toLong(bag.Read(QStringLiteral("MaxHeight"), 0));
    mblnMinFix = bag.Read(QStringLiteral("MinFix"), true).toBool();
    mblnMaxFix = bag.Read(QStringLiteral("MaxFix"), true).toBool();
    mblnMinButton = bag.Read(QStringLiteral("MinButton"), true).toBool();
    mblnMaxButton = bag.Read(QStringLiteral("MaxButton"), true).toBool();
    mblnCloseButton = bag.Read(QStringLiteral("CloseButton"), true).toBool();
    mblnTopMostAlways = bag.Read(QStringLiteral("TopMostAlways"), false).toBool();
    mblnDragMoveable = bag.Read(QStringLiteral("DragMoveable"), false).toBool();
    mblnShowInTaskbar = bag.Read(QStringLiteral("ShowInTaskbar"), true).toBool();

    mlngHwnd = Parent().hWnd();
    mblnUserMode = UserMode();
    // In design mode the window is left alone: no registration, no hook, no menu changes.
    if (!mblnUserMode) return;

    // A window governed by another control already: this one stays passive.
    mblnHooked = basFromFit::fAddFormFit(this, mlngHwnd);
    if (!mblnHooked) return;
    // Just one of the two pointers is set; the mouse handler needs either of them before it starts
    // a drag.
    if (Parent().IsMDIForm())
        mfrmMDIParent = &Parent();
    else
        mfrmParent = &Parent();
    connect(&Parent(), &Form::mouseDown, this, &kvFormFit::mfrmParent_MouseDown,
            Qt::UniqueConnection);
    // The control is registered by now, so a size query through the new procedure finds it. The
    // replaced procedure is kept for forwarding the other messages and for unhooking.
    basFromFit::mlngPrevWndProc = fHookWindow(mlngHwnd);

    // The fields are used directly; the setters for these three buttons throw in run mode.
    if (!mblnMaxButton) basFromFit::sRemoveSystemMenu(mlngHwnd, SC_MAXIMIZE);
    if (!mblnMinButton) basFromFit::sRemoveSystemMenu(mlngHwnd, SC_MINIMIZE);
    if (!mblnCloseButton) basFromFit::sRemoveSystemMenu(mlngHwnd, SC_CLOSE);
    // The setter changes the window's style here and leaves mblnShowInTaskbar as it was read.
    if (!mblnShowInTaskbar) SetShowInTaskbar(false);
}

// The defaults passed here have to match those in UserControl_ReadProperties, or a value left out
// for equalling its default would come back different.
void kvFormFit::UserControl_WriteProperties(PropertyBag& bag) {
    bag.Write(QStringLiteral("Enabled"), Enabled(), true);
    bag.Write(QStringLiteral("MinWidth"), mlngMinWidth, 0);
    bag.Write(QStringLiteral("MinHeight"), mlngMinHeight, 0);
    bag.Write(QStringLiteral("MaxWidth"), mlngMaxWidth, 0);
    bag.Write(QStringLiteral("MaxHeight"), mlngMaxHeight, 0);
    bag.Write(QStringLiteral("MinFix"), mblnMinFix, true);
    bag.Write(QStringLiteral("MaxFix"), mblnMaxFix, true);
    bag.Write(QStringLiteral("MinButton"), mblnMinButton, true);
    bag.Write(QStringLiteral("MaxButton"), mblnMaxButton, true);
    bag.Write(QStringLiteral("CloseButton"), mblnCloseButton, true);
    bag.Write(QStringLiteral("TopMostAlways"), mblnTopMostAlways, false);
    bag.Write(QStringLiteral("DragMoveable"), mblnDragMoveable, false);
    bag.Write(QStringLiteral("ShowInTaskbar"), mblnShowInTaskbar, true);
}

// Puts the face back to its fixed size whenever it is resized.
void kvFormFit::UserControl_Resize() {
    Size(FaceSize, FaceSize);
}

void kvFormFit::UserControl_Terminate() {
    // A passive control must stop here: the registry is keyed by window alone, so going on would
    // remove the entry of the control that does govern the window.
    if (!mblnUserMode || !mblnHooked) return;
    sUnhookWindow(mlngHwnd, basFromFit::mlngPrevWndProc);
    basFromFit::fRemoveFormFit(mlngHwnd);
    mfrmParent = nullptr;
}

// --- subclassing ---

LONG_PTR kvFormFit::fHookWindow(HWND vlnghWnd) {
    // SetWindowLongA returns the value it replaces, which here is the former window procedure.
    return SetWindowLongA(vlnghWnd, GWL_WNDPROC,
                          reinterpret_cast<LONG_PTR>(&basFromFit::fWindowProc));
}

void kvFormFit::sUnhookWindow(HWND vlnghWnd, LONG_PTR vlngProc) {
    SetWindowLongA(vlnghWnd, GWL_WNDPROC, vlngProc);
}

// --- properties ---

void kvFormFit::sLimitsChanged() {
    // The window manager needs the limits ahead of the user's drag.
    if (UserMode()) RequerySizeLimits(Parent().hWnd());
}

// The limit is stored before the new query is requested, because the answer is read back from this
// control. The other limit setters keep the same order.
void kvFormFit::SetMinWidth(std::int32_t twips) {
    mlngMinWidth = twips;
    PropertyChanged(QStringLiteral("MinWidth"));
    sLimitsChanged();
}

void kvFormFit::SetMinHeight(std::int32_t twips) {
    mlngMinHeight = twips;
    PropertyChanged(QStringLiteral("MinHeight"));
    sLimitsChanged();
}

void kvFormFit::SetMaxWidth(std::int32_t twips) {
    mlngMaxWidth = twips;
    PropertyChanged(QStringLiteral("MaxWidth"));
    sLimitsChanged();
}

void kvFormFit::SetMaxHeight(std::int32_t twips) {
    mlngMaxHeight = twips;
    PropertyChanged(QStringLiteral("MaxHeight"));
    sLimitsChanged();
}

// When off, both minimum width and minimum height stop applying, and the system's values stand.
void kvFormFit::SetMinFix(bool on) {
    mblnMinFix = on;
    PropertyChanged(QStringLiteral("MinFix"));
    sLimitsChanged();
}

void kvFormFit::SetMaxFix(bool on) {
    mblnMaxFix = on;
    PropertyChanged(QStringLiteral("MaxFix"));
    sLimitsChanged();
}

// Guards the three button setters. They call it first, so a refused change leaves the field
// untouched.
void kvFormFit::sDesignTimeOnly() const {
    if (UserMode()) throw VbError(393, QStringLiteral("Get not supported at runtime"));
}

void kvFormFit::SetMaxButton(bool on) {
    sDesignTimeOnly();
    mblnMaxButton = on;
    PropertyChanged(QStringLiteral("MaxButton"));
}

void kvFormFit::SetMinButton(bool on) {
    sDesignTimeOnly();
    mblnMinButton = on;
    PropertyChanged(QStringLiteral("MinButton"));
}

void kvFormFit::SetCloseButton(bool on) {
    sDesignTimeOnly();
    mblnCloseButton = on;
    PropertyChanged(QStringLiteral("CloseButton"));
}

// In run mode the window changes at once; in design mode the value is only recorded.
void kvFormFit::SetTopMostAlways(bool on) {
    if (UserMode()) basFromFit::fSetTopMostAlways(Parent(), on);
    mblnTopMostAlways = on;
    PropertyChanged(QStringLiteral("TopMostAlways"));
}

// Needs no further step, since the mouse handler reads the flag at each press.
void kvFormFit::SetDragMoveable(bool on) {
    mblnDragMoveable = on;
    PropertyChanged(QStringLiteral("DragMoveable"));
}

// In run mode the answer comes from the window's style, so it also reflects changes made without
// this control.
bool kvFormFit::ShowInTaskbar() const {
    return UserMode() ? basFromFit::fGetShowInTaskbar(Parent().hWnd()) : mblnShowInTaskbar;
}

void kvFormFit::SetShowInTaskbar(bool on) {
    if (UserMode()) {
        basFromFit::fSetShowInTaskbar(Parent().hWnd(), on);
        return;
    }
    mblnShowInTaskbar = on;
    PropertyChanged(QStringLiteral("ShowInTaskbar"));
}

std::int32_t kvFormFit::FlashInterval() const {
    return CLng(timFlash->interval() / 100.0);
}

// Zero and negative values are ignored and keep the current interval. Otherwise the flash phase is
// reset, so the next tick flashes with true.
void kvFormFit::SetFlashInterval(std::int32_t tenths) {
    if (tenths <= 0) return;
    mblnFlash = false;
    // Multiplied in 64 bits and then capped: 5 tenths give 500 ms, while 30000000 would give
    // 3000000000 and is cut to 2147483647.
    const auto ms =
        std::min<std::int64_t>(std::int64_t{tenths} * 100, std::numeric_limits<int>::max());
    timFlash->setInterval(static_cast<int>(ms));
}

bool kvFormFit::FlashEnabled() const {
    return timFlash->isActive();
}

void kvFormFit::SetFlashEnabled(bool on) {
    if (on)
        timFlash->start();
    else
        timFlash->stop();
}

// --- placement ---

bool kvFormFit::fParentIsMDIChild() const {
    // An MDI child is positioned inside its MDI form, so screen coordinates do not suit it, and
    // the placement methods return without moving it.
    return !Parent().IsMDIForm() && Parent().MDIChild();
}

void kvFormFit::MoveScreenCenter() {
    if (fParentIsMDIChild()) return;
    Form& form = Parent();
    const basFromFit::Placement p =
        basFromFit::fScreenCenter(form.Width(), form.Height(), Screen::Width(), Screen::Height());
    form.Move(p.left, p.top);
}

void kvFormFit::MoveWorkAreaCenter() {
    if (fParentIsMDIChild()) return;
    basFromFit::sMoveWorkAreaCenter(Parent());
}

void kvFormFit::FitWorkArea() {
    if (fParentIsMDIChild()) return;
    // The maximum would hold the window back from a work area larger than it.
    const bool keep = MaxFix();
    SetMaxFix(false);
    basFromFit::sFitWorkArea(Parent());
    // Puts back the saved setting, so a form that had no maximum before does not gain one. The
    // minimum stayed in force throughout.
    SetMaxFix(keep);
}

void kvFormFit::FitScreen() {
    if (fParentIsMDIChild()) return;
    // As in FitWorkArea, the maximum is lifted for the move and then restored. The target is the
    // whole screen, including any part outside the work area.
    const bool keep = MaxFix();
    SetMaxFix(false);
    Parent().Move(0, 0, Screen::Width(), Screen::Height());
    SetMaxFix(keep);
}

// --- events of the parent and the timer ---

void kvFormFit::mfrmParent_MouseDown(int vintButton, int, double, double) {
    // Button 1 is the left one.
    if (vintButton != 1 || (!mfrmParent && !mfrmMDIParent) || !mblnDragMoveable) return;
    // The press gave the form the mouse capture. It has to be released before the window is told
    // of a press on its caption, which starts the system's own window move.
    ReleaseCapture();
    std::int32_t zero = 0;
    SendMessageA(mlngHwnd, WM_NCLBUTTONDOWN, HTCAPTION, reinterpret_cast<LPARAM>(&zero));
}

void kvFormFit::timFlash_Timer() {
    // Turns the phase on each tick, so the calls alternate between true and false. The phase also
    // advances while the window is hidden and sFlashWindow does nothing.
    mblnFlash = !mblnFlash;
    basFromFit::sFlashWindow(Parent().hWnd(), mblnFlash);
}
