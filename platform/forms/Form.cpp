#include "platform/forms/Form.h"

#include "platform/base/Rounding.h"
#include "platform/forms/Accessible.h"
#include "platform/forms/App.h"
#include "platform/forms/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {
// The frame that the window manager drew around the last window we saw mapped: the best guess
// for a window that is not mapped yet.
QMargins s_lastSeenMargins;

} // namespace

QFont LayoutFont() {
    QFont font(QStringLiteral("Noto Sans CJK JP"));
    font.setPointSize(9);
    return font;
}

int KeyCodeOf(const QKeyEvent& e) {
    const int key = e.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vbKeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vbKey0 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_Tab:
        return vbKeyTab;
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Delete:
        return vbKeyDelete;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    default:
        return 0;
    }
}

int ShiftState(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

int MouseButtonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

int twipsToPixelsX(double twips) {
    return CLng(twips / Screen::TwipsPerPixelX());
}
int twipsToPixelsY(double twips) {
    return CLng(twips / Screen::TwipsPerPixelY());
}

double LeftTwips(const QWidget* control) {
    return control->x() * Screen::TwipsPerPixelX();
}
double WidthTwips(const QWidget* control) {
    return control->width() * Screen::TwipsPerPixelX();
}
void SetLeftTwips(QWidget* control, double twips) {
    control->move(twipsToPixelsX(twips), control->y());
}
void SetWidthTwips(QWidget* control, double twips) {
    control->resize(std::max(0, twipsToPixelsX(twips)), control->height());
}

void place(QWidget* control, double left, double top, double width, double height) {
    control->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                         twipsToPixelsY(height));
}

Form::Form(QWidget* parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {
    accessible::Install(); // before any control's interface is asked for
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    m_margins = s_lastSeenMargins;
    hwndOf(this);
}

Form::~Form() {
    if (m_modalLoop) m_modalLoop->quit();
}

void Form::SetKeyPreview(bool on) {
    m_keyPreview = on;
    watchKeys(isVisible());
}

void Form::watchKeys(bool shown) {
    const bool wanted = m_keyPreview && shown;
    if (wanted == m_watchingKeys) return;
    m_watchingKeys = wanted;
    if (wanted)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::addComponent(FormComponent* component) {
    m_components.push_back(component);
}

void Form::Load() {
    if (m_loaded) return;
    m_loaded = true;
    for (FormComponent* c : m_components)
        c->formLoading(*this);
    Form_Load();
}

void Form::Show(int modal) {
    Load();
    if (modal == 0) {
        show();
        return;
    }
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_modalLoop = &loop;
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    setWindowModality(Qt::NonModal);
}

void Form::Hide() {
    hide();
    if (m_modalLoop) m_modalLoop->quit();
}

bool Form::runUnload(int unloadMode) {
    if (!m_loaded) return true;
    int cancel = 0;
    Form_QueryUnload(cancel, unloadMode);
    // A question asked here runs its own event loop, in which the form may have been unloaded
    // already (the session ended, a termination request): it must not unload twice.
    if (!m_loaded) return true;
    if (cancel) return false;
    cancel = 0;
    Form_Unload(cancel);
    if (!m_loaded) return true;
    if (cancel) return false;
    m_loaded = false;
    for (FormComponent* c : m_components)
        c->formUnloaded(*this);
    return true;
}

bool Form::Unload(int unloadMode) {
    if (!runUnload(unloadMode)) return false;
    m_unloading = true;
    close();
    m_unloading = false;
    if (m_modalLoop) m_modalLoop->quit();
    emit unloaded();
    return true;
}

void Form::closeEvent(QCloseEvent* e) {
    if (m_unloading) {
        e->accept();
        return;
    }
    // Under Wayland the compositor's close request (its close button, a key of its own) reaches the
    // window as a close from code: Qt answers it with QWindow::close. The program closes its forms
    // only through Unload, so there any other close is the user's.
    const bool byUser = e->spontaneous() || CompositorPlacesWindows();
    if (runUnload(byUser ? vbFormControlMenu : vbFormCode)) {
        e->accept();
        if (m_modalLoop) m_modalLoop->quit();
        emit unloaded();
    } else {
        e->ignore();
    }
}

// A form made a child of another window has no frame of the window manager's around it.
QMargins Form::outerMargins() const {
    return isWindow() ? m_margins : QMargins();
}

QRect Form::intendedOuter() const {
    const QRect g = geometry();
    const QMargins m = outerMargins();
    return QRect(pos(), QSize(g.width() + m.left() + m.right(), g.height() + m.top() + m.bottom()));
}

void Form::setOuter(const QRect& outer) {
    RequerySizeLimitsForSizing(hWnd()); // a limit changed since the last sizing holds for this one
    if (outer.topLeft() != pos()) move(outer.topLeft());
    const QMargins m = outerMargins();
    const QSize client(std::max(0, outer.width() - m.left() - m.right()),
                       std::max(0, outer.height() - m.top() - m.bottom()));
    // A window never sized keeps Qt's default size until shown, when Qt fits it to its contents:
    // a size set in code that happens to equal the default must still count as set.
    if (client != size() || !testAttribute(Qt::WA_Resized)) resize(client);
    m_pendingOuter = outer;
}

double Form::Left() const {
    return pos().x() * Screen::TwipsPerPixelX();
}
double Form::Top() const {
    return pos().y() * Screen::TwipsPerPixelY();
}
double Form::Width() const {
    return intendedOuter().width() * Screen::TwipsPerPixelX();
}
double Form::Height() const {
    return intendedOuter().height() * Screen::TwipsPerPixelY();
}

void Form::SetLeft(double twips) {
    Move(twips);
}
void Form::SetTop(double twips) {
    Move(kKeep, twips);
}
void Form::SetWidth(double twips) {
    Move(kKeep, kKeep, twips);
}
void Form::SetHeight(double twips) {
    Move(kKeep, kKeep, kKeep, twips);
}

void Form::Move(double left, double top, double width, double height) {
    QRect outer = intendedOuter();
    if (!std::isnan(left)) outer.moveLeft(twipsToPixelsX(left));
    if (!std::isnan(top)) outer.moveTop(twipsToPixelsY(top));
    if (!std::isnan(width)) outer.setWidth(std::max(0, twipsToPixelsX(width)));
    if (!std::isnan(height)) outer.setHeight(std::max(0, twipsToPixelsY(height)));
    setOuter(outer);
}

int Form::WindowState() const {
    if (isMinimized()) return vbMinimized;
    if (isMaximized()) return vbMaximized;
    return vbNormal;
}

void Form::SetWindowState(int state) {
    switch (state) {
    case vbMinimized:
        showMinimized();
        break;
    case vbMaximized:
        showMaximized();
        break;
    default:
        showNormal();
        break;
    }
}

QWidget* Form::ActiveControl() const {
    QWidget* f = focusWidget();
    return (f && f != this && isAncestorOf(f)) ? f : nullptr;
}

void Form::applySizeLimits(const QSize& minOuter, const QSize& maxOuter) {
    const int dw = m_margins.left() + m_margins.right();
    const int dh = m_margins.top() + m_margins.bottom();
    const QSize minClient(std::max(0, minOuter.width() - dw), std::max(0, minOuter.height() - dh));
    QSize maxClient(std::clamp(maxOuter.width() - dw, 0, QWIDGETSIZE_MAX),
                    std::clamp(maxOuter.height() - dh, 0, QWIDGETSIZE_MAX));
    maxClient = maxClient.expandedTo(minClient); // the minimum wins where the two cross
    if (minimumSize() != minClient) setMinimumSize(minClient);
    if (maximumSize() != maxClient) setMaximumSize(maxClient);
}

void Form::checkFrameMargins() {
    if (!isVisible() || !windowHandle()) return;
    const QMargins m = windowHandle()->frameMargins();
    if (m == m_margins) return;
    m_margins = m;
    if (!m.isNull()) s_lastSeenMargins = m;
    // The frame is known now (or changed): the limits and the size set in code were outer sizes.
    RequerySizeLimits(hWnd());
    if (m_pendingOuter.isValid()) {
        const QSize client(std::max(0, m_pendingOuter.width() - m.left() - m.right()),
                           std::max(0, m_pendingOuter.height() - m.top() - m.bottom()));
        resize(client);
        if (pos() != m_pendingOuter.topLeft()) move(m_pendingOuter.topLeft());
    }
}

bool Form::event(QEvent* e) {
    const bool result = QMainWindow::event(e);
    switch (e->type()) {
    case QEvent::Show:
        watchKeys(true);
        checkFrameMargins();
        RequerySizeLimits(hWnd());
        break;
    case QEvent::Move:
    case QEvent::Expose:
    case QEvent::WindowActivate:
        checkFrameMargins();
        if (e->type() == QEvent::WindowActivate) Form_Activate();
        break;
    case QEvent::Resize:
        checkFrameMargins();
        // A size set in code is kept as the outer size to restore once the frame is known; once the
        // user sizes the window, the window manager's size stands.
        if (e->spontaneous() && isVisible()) m_pendingOuter = QRect();
        Form_Resize();
        break;
    case QEvent::Hide:
        watchKeys(false);
        break;
    case QEvent::WindowStateChange:
        Form_Resize();
        break;
    case QEvent::ScreenChangeInternal:
        RequerySizeLimits(hWnd());
        break;
    default:
        break;
    }
    return result;
}

bool Form::eventFilter(QObject* watched, QEvent* e) {
    if (m_keyPreview && e->type() == QEvent::KeyPress && isActiveWindow()) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        if (watched == target && (target == this || isAncestorOf(target))) {
            auto* ke = static_cast<QKeyEvent*>(e);
            int code = KeyCodeOf(*ke);
            if (code != 0) {
                Form_KeyDown(code, ShiftState(ke->modifiers()));
                if (code == 0) return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void Form::mousePressEvent(QMouseEvent* e) {
    QWidget* hit = childAt(e->position().toPoint());
    if (!hit || hit == m_client) {
        const QPoint p = m_client->mapFrom(this, e->position().toPoint());
        emit mouseDown(MouseButtonCode(e->button()), ShiftState(e->modifiers()),
                       p.x() * Screen::TwipsPerPixelX(), p.y() * Screen::TwipsPerPixelY());
    }
    QMainWindow::mousePressEvent(e);
}

} // namespace platform
