#include "eyedropper/frmCapture.h"

#include "eyedropper/CapturePicture.h"
#include "eyedropper/frmPreview.h"
#include "platform/App.h"
#include "platform/Controls.h"
#include "platform/Rounding.h"
#include "platform/ScreenSource.h"
#include "platform/WindowSystem.h"

#include <QBitmap>
#include <QCursor>
#include <QKeyEvent>
#include <QPushButton>
#include <cmath>
#include <exception>

using platform::CLng;

namespace {

// 32 x 32, hot spot at the crossing: two black lines one pixel apart along each arm, with the
// pixel row and column through the hot spot left clear.
QCursor crosshairCursor() {
    const QBitmap shape(QStringLiteral(":/cursors/crosshair.xbm"));
    if (shape.isNull())
        return QCursor(Qt::CrossCursor);
    return QCursor(shape, shape, 15, 15);
}

} // namespace

frmCapture::frmCapture(QWidget* parent)
    : platform::Form(parent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmCapture"));
    SetCaption(QStringLiteral("Form1"));
    SetKeyPreview(true);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), client());
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Reached only through Esc: it lies under the picture, and the focus stays on the picture.
    cmdCancel->setFocusPolicy(Qt::NoFocus);
    cmdCancel->setGeometry(0, 0, 81, 25);

    picCapture = new CapturePicture(client());
    picCapture->setObjectName(QStringLiteral("picCapture"));
    picCapture->setCursor(crosshairCursor());
    picCapture->raise();
    picCapture->setFocus();

    connect(picCapture, &CapturePicture::MouseMove, this, &frmCapture::picCapture_MouseMove);
    connect(picCapture, &CapturePicture::MouseDown, this, [this] { sEndCapture(); });
    connect(picCapture, &CapturePicture::Click, this, [this] { sEndCapture(); });
    connect(picCapture, &CapturePicture::KeyPress, this, [this] { sEndCapture(); });
    connect(this, &platform::Form::mouseDown, this, [this] { sEndCapture(); });
    connect(cmdCancel, &QPushButton::clicked, this, &frmCapture::cmdCancel_Click);
}

frmCapture::~frmCapture() = default;

bool frmCapture::ScreenCapture() {
    try {
        picCapture->Cls();
        // The picture is read straight from the window system (the clipboard is left alone); a
        // source that has nothing yet is asked again, ten times at most, 100 ms apart, unless
        // asking again would ask the user again.
        QImage screen = platform::GrabScreen();
        for (int attempt = 1; attempt < 10 && screen.isNull() && platform::GrabRetryable(); ++attempt) {
            platform::Sleep(100);
            platform::DoEvents();
            screen = platform::GrabScreen();
        }
        picCapture->SetPicture(screen);
        if (!picCapture->HasPicture())
            return false;
        // At a fractional device pixel ratio the screen's size in points is itself rounded, so
        // the picture counts as the screen's when the two agree to within one point.
        const QSizeF size = screen.deviceIndependentSize();
        const double screenW = platform::Screen::Width() / platform::Screen::TwipsPerPixelX();
        const double screenH = platform::Screen::Height() / platform::Screen::TwipsPerPixelY();
        return std::abs(size.width() - screenW) < 1.0 && std::abs(size.height() - screenH) < 1.0;
    } catch (const std::exception&) {
        return false;
    }
}

void frmCapture::sSetWindowTopMost(platform::Form& rfrmForm) {
    const double tppx = platform::Screen::TwipsPerPixelX();
    const double tppy = platform::Screen::TwipsPerPixelY();
    platform::SetWindowPos(rfrmForm.hWnd(), platform::HWND_TOPMOST, CLng(rfrmForm.Left() / tppx),
                           CLng(rfrmForm.Top() / tppy), CLng(rfrmForm.Width() / tppx), CLng(rfrmForm.Height() / tppy),
                           platform::SWP_SHOWWINDOW | platform::SWP_NOACTIVATE);
}

void frmCapture::ShowCapture() {
    mfrmPreview = new frmPreview();
    mfrmPreview->Load();
    // Adopted by the picture before it is first shown, so it never appears as a window of its own.
    mfrmPreview->setParent(picCapture);
    mfrmPreview->Show();
    sRemoveCloseButton(mfrmPreview->hWnd());
    // Where the compositor places windows, only a full-screen window lies over everything else.
    if (platform::CompositorPlacesWindows())
        setWindowState(windowState() | Qt::WindowFullScreen);
    Show(1);
}

std::int32_t frmCapture::SelectColor() const {
    return mfrmPreview ? mfrmPreview->picSample->BackColor() : frmPreview::kFormBackColor;
}

void frmCapture::sRemoveCloseButton(platform::HWND vlnghWnd) {
    const platform::HMENU menu = platform::GetSystemMenu(vlnghWnd, 0);
    platform::RemoveMenu(menu, platform::SC_CLOSE, platform::MF_BYCOMMAND);
    platform::RemoveMenu(menu, 0, platform::MF_BYCOMMAND);
    platform::DrawMenuBar(vlnghWnd);
}

void frmCapture::Form_Load() { mblnCancel = false; }

void frmCapture::Form_Activate() { sSetWindowTopMost(*this); }

void frmCapture::Form_Resize() { platform::place(picCapture, 0, 0, Width(), Height()); }

void frmCapture::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    if (mfrmPreview) {
        mfrmPreview->Unload();
        delete mfrmPreview.data();
        mfrmPreview = nullptr;
    }
}

void frmCapture::Form_KeyDown(int& keyCode, int shift) {
    Q_UNUSED(shift);
    if (keyCode == 27) { // Esc: the cancel button's key
        keyCode = 0;
        cmdCancel->click();
    }
}

bool frmCapture::eventFilter(QObject* watched, QEvent* e) {
    if (platform::Form::eventFilter(watched, e))
        return true;
    // The window's own KeyPress: with key preview it sees every character key first.
    if (e->type() == QEvent::KeyPress && isVisible() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(e);
        if (widget->window() == this && !key->text().isEmpty() && key->key() != Qt::Key_Escape &&
            key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            sEndCapture();
    }
    return false;
}

void frmCapture::showEvent(QShowEvent* e) {
    platform::Form::showEvent(e);
    reportPointer();
}

void frmCapture::reportPointer() {
    const QPointF at = picCapture->mapFromGlobal(QCursor::pos());
    if (picCapture->rect().contains(at.toPoint()))
        picCapture_MouseMove(0, 0, at.x(), at.y());
}

void frmCapture::sEndCapture() {
    Hide();
    if (mfrmPreview)
        mfrmPreview->Hide();
}

void frmCapture::picCapture_MouseMove(int button, int shift, double x, double y) {
    Q_UNUSED(button);
    Q_UNUSED(shift);
    if (mfrmPreview)
        mfrmPreview->MovePos(*picCapture, x, y);
}

void frmCapture::cmdCancel_Click() {
    mblnCancel = true;
    sEndCapture();
}
