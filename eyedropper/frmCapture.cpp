#include "eyedropper/frmCapture.h"

#include "eyedropper/CapturePicture.h"
#include "eyedropper/frmPreview.h"
#include "platform/base/Rounding.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/forms/RepaintPacer.h"
#include "platform/forms/WindowSystem.h"
#include "platform/screen/Pointer.h"
#include "platform/screen/ScreenSource.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <exception>

using platform::CLng;

namespace {

constexpr int kGrabTries = 10;
constexpr int kGrabWaitMs = 100;
constexpr int kNudge = 1;       // device pixels per arrow key
constexpr int kShiftNudge = 10; // with Shift

// The crosshair as a picture rather than a bitmap and mask: Qt under Wayland shows no bitmap
// cursor.
QCursor crosshairCursor() {
    const QImage shape = CapturePicture::CrosshairShape();
    if (shape.isNull()) return QCursor(Qt::CrossCursor);
    return QCursor(QPixmap::fromImage(shape), CapturePicture::kCrosshairHotSpot.x(),
                   CapturePicture::kCrosshairHotSpot.y());
}

bool fitsScreen(const QImage& picture, const QRect& screen) {
    // Where Qt gives the screen's geometry in device pixels (Qt 6.4 under mutter's physical
    // layout), the picture has exactly that many.
    if (picture.size() == screen.size()) return true;
    // At a fractional device pixel ratio the screen's size in points is itself rounded, so the
    // picture counts as the screen's when the two agree to within one point.
    const QSizeF size = picture.deviceIndependentSize();
    return std::abs(size.width() - screen.width()) < 1.0 &&
           std::abs(size.height() - screen.height()) < 1.0;
}

} // namespace

// Over every other window and out of the window manager's hands: nothing places, frames or
// animates the capture, and showing it takes no round trip through the window manager.
const Qt::WindowFlags frmCapture::kWindowFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint;

frmCapture::frmCapture(QWidget* parent) : platform::Form(parent, kWindowFlags) {
    setObjectName(QStringLiteral("frmCapture"));
    SetCaption(platform::App::Title());
    SetKeyPreview(true);
    // The magnifier inside follows the pointer: one paint a frame, however often it moves.
    new platform::RepaintPacer(this);

    setAccessibleName(tr("スポイト: クリックした点の色を取ります"));
    cmdCancel = new QPushButton(tr("キャンセル"), client());
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Reached only through Esc: it lies under the picture, and the focus stays on the picture.
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    cmdCancel->setGeometry(0, 0, 81, 25);

    picCapture = new CapturePicture(client());
    picCapture->setObjectName(QStringLiteral("picCapture"));
    picCapture->raise();
    picCapture->setFocus();
    attach(picCapture);

    connect(cmdCancel, &QPushButton::clicked, this, &frmCapture::cmdCancel_Click);
    connect(this, &platform::Form::mouseDown, this, [this] { sEndPick(); });
}

frmCapture::~frmCapture() = default;

void frmCapture::attach(CapturePicture* picture) {
    picture->setCursor(crosshairCursor());
    connect(picture, &CapturePicture::MouseMove, this, [this] {
        // The pointer moved: the crosshair is its own again.
        for (CapturePicture* each : m_pictures)
            each->ShowCrosshair(std::nullopt);
        followPointer();
    });
    connect(picture, &CapturePicture::MouseDown, this, [this] { sEndPick(); });
    connect(picture, &CapturePicture::Click, this, [this] { sEndCapture(); });
    connect(picture, &CapturePicture::KeyPress, this, [this] { sEndPick(); });
    m_pictures.push_back(picture);
}

void frmCapture::removeOtherScreens() {
    for (auto it = m_pictures.begin() + 1; it != m_pictures.end(); ++it)
        delete *it;
    m_pictures.resize(1);
    m_screens.clear();
}

frmCapture::Capture frmCapture::ScreenCapture(Grab grab) {
    platform::PickScreens source;
    const Capture notCaptured{Captured::No, {}, source.kind()};
    try {
        picCapture->Cls();
        removeOtherScreens();
        m_pointerAtGrab.reset();
        // The pictures are read straight from the window system (the clipboard is left alone); a
        // source that has nothing yet is asked again, ten times at most, 100 ms apart, unless
        // asking again would ask the user again.
        platform::ScreenGrab taken =
            grab == Grab::ByDesktopsDialog ? source.grabWithDesktopsDialog() : source.grab();
        for (int attempt = 1; grab == Grab::ByProgram && attempt < kGrabTries &&
                              taken.shots.empty() && !taken.refused && source.retryable();
             ++attempt) {
            platform::Sleep(kGrabWaitMs);
            platform::DoEvents();
            taken = source.grab();
        }
        if (taken.refused) return {Captured::Refused, {}, taken.source};
        if (taken.picture) return {Captured::No, taken.picture, taken.source};
        m_pointerAtGrab = taken.pointer;
        const std::vector<platform::ScreenShot>& shots = taken.shots;
        const std::vector<QRect> screens = platform::ScreenGeometries();
        if (shots.empty() || shots.size() != screens.size()) return notCaptured;
        // Each screen must have a picture of its own size, or the pick fails as a failed grab does.
        std::vector<const platform::ScreenShot*> ordered;
        for (const QRect& screen : screens) {
            const auto shot =
                std::find_if(shots.begin(), shots.end(),
                             [&](const platform::ScreenShot& s) { return s.geometry == screen; });
            if (shot == shots.end() || shot->picture.isNull() || !fitsScreen(shot->picture, screen))
                return notCaptured;
            ordered.push_back(&*shot);
        }
        for (std::size_t i = 0; i < ordered.size(); ++i) {
            CapturePicture* picture = picCapture;
            if (i > 0) {
                // A window of the capture's own, so the modal pick leaves it open to the pointer.
                picture = new CapturePicture(this);
                picture->setWindowFlags(kWindowFlags);
                picture->setWindowTitle(Caption());
                picture->setObjectName(QStringLiteral("picCapture%1").arg(i));
                new platform::RepaintPacer(picture);
                attach(picture);
            }
            picture->SetPicture(ordered[i]->picture, platform::DeviceRect(*ordered[i]).topLeft());
            m_screens.push_back(ordered[i]->geometry);
        }
        return {Captured::Yes, {}, source.kind()};
    } catch (const std::exception&) {
        return notCaptured;
    }
}

void frmCapture::sSetWindowTopMost(platform::Form& rfrmForm) {
    const double tppx = platform::Screen::TwipsPerPixelX();
    const double tppy = platform::Screen::TwipsPerPixelY();
    platform::SetWindowPos(rfrmForm.hWnd(), platform::HWND_TOPMOST, CLng(rfrmForm.Left() / tppx),
                           CLng(rfrmForm.Top() / tppy), CLng(rfrmForm.Width() / tppx),
                           CLng(rfrmForm.Height() / tppy),
                           platform::SWP_SHOWWINDOW | platform::SWP_NOACTIVATE);
}

void frmCapture::ShowCapture() {
    mfrmPreview = new frmPreview();
    mfrmPreview->Load();
    // Adopted by the picture before it is first shown, so it never appears as a window of its own.
    mfrmPreview->setParent(picCapture);
    mfrmPreview->Show();
    sRemoveCloseButton(mfrmPreview->hWnd());
    // Each picture where its screen is, so each pixel lies where it was; the other screens first,
    // since the modal show returns only when the pick is over. Where the compositor places windows,
    // only a full-screen window lies over everything else.
    const bool fullScreen = platform::CompositorPlacesWindows();
    // Where the pointer was in the last capture says nothing of where it is now.
    platform::ForgetPointerPosition();
    // Unless the screen source heard from the compositor where it is.
    if (m_pointerAtGrab) platform::PointerHeardAt(*m_pointerAtGrab);
    m_handBackTo = QGuiApplication::focusWindow();
    for (std::size_t i = 1; i < m_pictures.size(); ++i) {
        platform::CoverScreen(m_pictures[i], m_screens[i], m_pictures[i]->DeviceRect());
        if (fullScreen)
            m_pictures[i]->setWindowState(m_pictures[i]->windowState() | Qt::WindowFullScreen);
        m_pictures[i]->show();
    }
    if (!m_screens.empty())
        platform::CoverScreen(this, m_screens.front(), picCapture->DeviceRect());
    if (fullScreen) setWindowState(windowState() | Qt::WindowFullScreen);
    Show(1);
}

std::optional<std::int32_t> frmCapture::SelectColor() const {
    return mfrmPreview ? mfrmPreview->sample() : std::nullopt;
}

void frmCapture::sRemoveCloseButton(platform::HWND vlnghWnd) {
    const platform::HMENU menu = platform::GetSystemMenu(vlnghWnd, 0);
    platform::RemoveMenu(menu, platform::SC_CLOSE, platform::MF_BYCOMMAND);
    platform::RemoveMenu(menu, 0, platform::MF_BYCOMMAND);
    platform::DrawMenuBar(vlnghWnd);
}

void frmCapture::Form_Load() {
    mblnCancel = false;
}

void frmCapture::Form_Activate() {
    sSetWindowTopMost(*this);
    // Its place in points, given again, is rounded at a fractional ratio: cover the screen's device
    // pixels exactly again.
    if (!m_screens.empty())
        platform::CoverScreen(this, m_screens.front(), picCapture->DeviceRect());
}

void frmCapture::Form_Resize() {
    platform::place(picCapture, 0, 0, Width(), Height());
}

void frmCapture::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    if (mfrmPreview) {
        mfrmPreview->Unload();
        delete mfrmPreview.data();
        mfrmPreview = nullptr;
    }
    removeOtherScreens();
}

void frmCapture::Form_KeyDown(int& keyCode, int shift) {
    const int step = (shift & platform::vbShiftMask) ? kShiftNudge : kNudge;
    switch (keyCode) {
    case platform::vbKeyEscape: // the cancel button's key
        keyCode = 0;
        cmdCancel->click();
        break;
    case platform::vbKeyLeft:
        keyCode = 0;
        nudge(-step, 0);
        break;
    case platform::vbKeyRight:
        keyCode = 0;
        nudge(step, 0);
        break;
    case platform::vbKeyUp:
        keyCode = 0;
        nudge(0, -step);
        break;
    case platform::vbKeyDown:
        keyCode = 0;
        nudge(0, step);
        break;
    default:
        break;
    }
}

bool frmCapture::eventFilter(QObject* watched, QEvent* e) {
    if (platform::Form::eventFilter(watched, e)) return true;
    // The window's own KeyPress: with key preview it sees every character key first.
    if (e->type() == QEvent::KeyPress && isVisible() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto& key = *static_cast<QKeyEvent*>(e);
        if (widget->window() == this && IsCharacterKey(key)) sEndPick();
        // Another screen's picture is a window of its own, which a compositor may give the
        // keyboard: Esc and the arrows there are the capture's too (its character keys end the
        // pick through the picture itself).
        const bool otherScreen =
            widget->isWindow() && widget != this &&
            std::find(m_pictures.begin(), m_pictures.end(), widget) != m_pictures.end();
        if (otherScreen) {
            int code = platform::KeyCodeOf(key);
            Form_KeyDown(code, platform::ShiftState(key.modifiers()));
            if (code == 0) return true;
        }
    }
    // A pointer that lands on the magnifier (a jump, a nudge) still moves it: it goes to the
    // quarter opposite, out from under the pointer. Its clicks stay its own.
    if (e->type() == QEvent::MouseMove && mfrmPreview && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == mfrmPreview || mfrmPreview->isAncestorOf(widget)) followPointer();
    }
    return false;
}

void frmCapture::showEvent(QShowEvent* e) {
    platform::Form::showEvent(e);
    // The pointer's place when the window appears counts as a first movement. The window is not
    // in the window manager's hands, so it takes the keyboard itself.
    followPointer();
    activateWindow();
}

void frmCapture::nudge(int dx, int dy) {
    const std::optional<QPoint> at = platform::PointerPosition();
    if (!at) return;
    const QPoint to = *at + QPoint(dx, dy);
    platform::MovePointer(to);
    // Where the pointer cannot be moved, the crosshair drawn in the picture shows the new place.
    if (!platform::PointerMoves())
        for (CapturePicture* picture : m_pictures)
            picture->ShowCrosshair(picture->DeviceRect().contains(to) ? std::optional<QPoint>(to)
                                                                      : std::nullopt);
    // The window system reports the move too, but a move within one logical pixel may reach the
    // picture as no move at all.
    followPointer();
}

void frmCapture::followPointer() {
    if (!mfrmPreview || !isVisible()) return;
    const std::optional<QPoint> at = platform::PointerPosition();
    if (!at) {
        mfrmPreview->ShowNoPosition();
        return;
    }
    for (CapturePicture* picture : m_pictures) {
        if (!picture->DeviceRect().contains(*at)) continue;
        if (mfrmPreview->parentWidget() != picture) {
            mfrmPreview->setParent(picture);
            mfrmPreview->Show();
        }
        mfrmPreview->MovePos(*picture, *at - picture->DeviceRect().topLeft());
        return;
    }
}

void frmCapture::sEndPick() {
    // Until the window system has said where the pointer is (under Wayland, until it enters the
    // capture), no pixel is under it: a key picks nothing, and the pick goes on.
    if (!platform::PointerPosition()) {
        // One key reaches both the window's key preview and the picture: one beep for it.
        if (!m_refusedPick) {
            m_refusedPick = true;
            platform::Beep();
            QMetaObject::invokeMethod(
                this, [this] { m_refusedPick = false; }, Qt::QueuedConnection);
        }
        return;
    }
    followPointer();
    sEndCapture();
}

void frmCapture::sEndCapture() {
    emit Ending();
    // A Wayland compositor gives the keyboard to another window only on a token from the window
    // that has it (xdg-activation): asked while the capture still has the keyboard, the request
    // carries the capture's own surface and the input that ended the pick.
    if (m_handBackTo && platform::CompositorPlacesWindows()) m_handBackTo->requestActivate();
    Hide();
    for (std::size_t i = 1; i < m_pictures.size(); ++i)
        m_pictures[i]->hide();
    if (mfrmPreview) mfrmPreview->Hide();
}

void frmCapture::cmdCancel_Click() {
    mblnCancel = true;
    sEndCapture();
}
