#pragma once

#include "platform/forms/WindowSystem.h"

#include <QFont>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <cmath>
#include <limits>
#include <vector>

class QEventLoop;

class QKeyEvent;

namespace platform {

class Form;

// Something a form carries that lives and ends with it (the component host's site).
class FormComponent {
public:
    virtual ~FormComponent() = default;
    // The form is loading, before its own Load handler runs.
    virtual void formLoading(Form& form) = 0;
    // The form has unloaded, after its own Unload handler ran.
    virtual void formUnloaded(Form& form) = 0;
};

// The interface font the forms laid out in twips were made for. Their controls keep it whatever the
// desktop's font: a larger one would run their texts into each other and past their fixed places.
// Menus and dialogs, which size themselves, follow the desktop.
QFont LayoutFont();

// Why a form is closing.
enum UnloadMode {
    vbFormControlMenu = 0, // the user: close box, window menu, Alt+F4
    vbFormCode = 1,        // a close from code
    vbAppWindows = 2,      // the session is ending
    vbAppTaskManager = 3,  // a termination request
};

enum FormWindowState { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

// A window of the program. Geometry is the outer frame in twips; controls sit in client(),
// placed in twips with place().
class Form : public QMainWindow {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~Form() override;

    HWND hWnd() const { return hwndOf(this); }
    QWidget* client() const { return m_client; }

    // Runs the Load event once, components first.
    void Load();
    bool IsLoaded() const { return m_loaded; }
    // 0 modeless; 1 modal: returns when the form is hidden or unloaded.
    void Show(int modal = 0);
    void Hide();
    // Runs QueryUnload and Unload; false when either cancelled.
    bool Unload(int unloadMode = vbFormCode);

    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    void SetLeft(double twips);
    void SetTop(double twips);
    void SetWidth(double twips);
    void SetHeight(double twips);
    // NaN leaves a value as it is.
    void Move(double left, double top = kKeep, double width = kKeep, double height = kKeep);
    static constexpr double kKeep = std::numeric_limits<double>::quiet_NaN();

    int WindowState() const;
    void SetWindowState(int state);
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    QWidget* ActiveControl() const;
    // The form is an MDI child window, or an MDI frame; this program has neither.
    virtual bool MDIChild() const { return false; }
    virtual bool IsMDIForm() const { return false; }
    void SetKeyPreview(bool on);
    bool KeyPreview() const { return m_keyPreview; }

    // The window manager's frame around the client: the real one once known, else the last seen.
    QMargins outerMargins() const;

    void addComponent(FormComponent* component);

signals:
    // A mouse button went down on the form itself (not on a child control): a MouseButtonConstants
    // value and the ShiftConstants held.
    void mouseDown(int button, int shift, double xTwips, double yTwips);
    void unloaded();

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int& cancel, int unloadMode) {
        Q_UNUSED(cancel);
        Q_UNUSED(unloadMode);
    }
    virtual void Form_Unload(int& cancel) { Q_UNUSED(cancel); }
    // With key preview on, sees keys for any control of the form first; set keyCode 0 to eat it.
    virtual void Form_KeyDown(int& keyCode, int shift) {
        Q_UNUSED(keyCode);
        Q_UNUSED(shift);
    }

    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    friend void RequerySizeLimits(HWND);
    void applySizeLimits(const QSize& minOuter, const QSize& maxOuter);
    void checkFrameMargins();
    QRect intendedOuter() const;
    void setOuter(const QRect& outer);
    bool runUnload(int unloadMode);
    // Key preview watches the application's key events, and only while the form is shown.
    void watchKeys(bool shown);

    QWidget* m_client = nullptr;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_keyPreview = false;
    bool m_watchingKeys = false;
    bool m_marginsKnown = false;
    QMargins m_margins;
    QRect m_pendingOuter; // a size set in code before the frame was known
    QPointer<QEventLoop> m_modalLoop;
    std::vector<FormComponent*> m_components;
};

// The program's codes for mouse buttons, the shift state and keys, as its mouse and key events
// report them.
enum MouseButtonConstants { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum ShiftConstants { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum KeyCodeConstants {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyDelete = 46,
    vbKey0 = 48, // to 57: the digits' own codes
    vbKeyA = 65, // to 90: the letters' own codes
    vbKeyF1 = 112,
};

int MouseButtonCode(Qt::MouseButton button);
int ShiftState(Qt::KeyboardModifiers modifiers);
// The key code a form's KeyDown handler gets for a key, or 0 for a key it does not name.
int KeyCodeOf(const QKeyEvent& key);

// Places a control in twips within its parent.
void place(QWidget* control, double left, double top, double width, double height);
int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
// A control's Left and Width in twips, read and set as a form's resize code does: a width below
// nothing is nothing.
double LeftTwips(const QWidget* control);
double WidthTwips(const QWidget* control);
void SetLeftTwips(QWidget* control, double twips);
void SetWidthTwips(QWidget* control, double twips);

} // namespace platform
