/*
 * Implements the application, screen, clipboard and message box calls on top of Qt. Program
 * location, beeps and message boxes go through a Seam, whose default instances are the Real
 * classes defined here, so another implementation can take their place. The screen and clipboard
 * functions talk to Qt directly and fall back to fixed values or do nothing when Qt has no screen
 * or clipboard. The help file name and the mouse pointer are the state kept here for the whole
 * program.
 */
#include "platform/forms/App.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>

namespace platform {

namespace {

// The context of the message boxes' buttons for translators.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MsgBox)
};

class RealProgramLocation final : public ProgramLocation {
public:
    QString folder() const override { return QCoreApplication::applicationDirPath(); }
    QString exeName() const override {
        // Cuts at the last dot only: "tool.v2.exe" gives "tool.v2".
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    }
};

class RealBeeper final : public Beeper {
public:
    void beep() override {
        if (BellOf(QGuiApplication::platformName()) == Bell::WindowSystem)
            QApplication::beep();
        else
            (void)PlaySoundThemeBell(); // a desktop without sounds stays silent, as its bell would
    }
};

class RealMessageBoxes final : public MessageBoxes {
public:
    // Splits style into three independent bit fields. For 292 (4 + 32 + 256), the icon bits give
    // 32, a question mark, the low three bits give 4, Yes/No, and bits 8 and 9 give 1, so the
    // second button, No, is the default.
    int show(const QString& prompt, int style, const QString& title) override {
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title);
        box.setText(prompt);
        switch (style & 0x70) {
        case 16:
            box.setIcon(QMessageBox::Critical);
            break;
        case 32:
            box.setIcon(QMessageBox::Question);
            break;
        case 48:
            box.setIcon(QMessageBox::Warning);
            break;
        case 64:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        struct Choice {
            QString text;
            QMessageBox::ButtonRole role;
            int answer;
        };
        QList<Choice> choices;
        switch (style & 7) {
        case 1:
            choices = {{Texts::tr("OK"), QMessageBox::AcceptRole, vbOK},
                       {Texts::tr("キャンセル"), QMessageBox::RejectRole, vbCancel}};
            break;
        case 3:
            choices = {{Texts::tr("はい(&Y)"), QMessageBox::YesRole, vbYes},
                       {Texts::tr("いいえ(&N)"), QMessageBox::NoRole, vbNo},
                       {Texts::tr("キャンセル"), QMessageBox::RejectRole, vbCancel}};
            break;
        case 4:
            choices = {{Texts::tr("はい(&Y)"), QMessageBox::YesRole, vbYes},
                       {Texts::tr("いいえ(&N)"), QMessageBox::NoRole, vbNo}};
            break;
        // Button numbers without a case of their own get a single OK.
        default:
            choices = {{Texts::tr("OK"), QMessageBox::AcceptRole, vbOK}};
            break;
        }
        // Kept in the same order as choices, so that one index serves for both the default button
        // and the answer.
        QList<QPushButton*> buttons;
        for (const Choice& c : choices)
            buttons.append(box.addButton(c.text, c.role));
        const int defaultIndex = (style >> 8) & 3;
        // A default beyond the last button, such as the second of a lone OK, is ignored.
        if (defaultIndex < buttons.size()) box.setDefaultButton(buttons[defaultIndex]);
        box.exec();
        const int clicked = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
        // The last choice stands for closing the box: Cancel where there is one, No in a Yes/No
        // box.
        if (clicked < 0) // closed with Esc or the close box
            return choices.size() > 1 ? choices.last().answer : vbOK;
        return choices[clicked].answer;
    }
};

QString g_helpFile;
// The pointer last set, which also tells SetMousePointer whether an override cursor is in force.
int g_mousePointer = vbDefault;

QScreen* primaryScreen() {
    return QGuiApplication::primaryScreen();
}

} // namespace

// The default instances are built on first use and live until the program ends. The
// specialisations come before the calls of Seam::get below, since C++ wants them declared before a
// use that would instantiate them.
template <> ProgramLocation& Seam<ProgramLocation>::defaultInstance() {
    static RealProgramLocation real;
    return real;
}
template <> Beeper& Seam<Beeper>::defaultInstance() {
    static RealBeeper real;
    return real;
}
template <> MessageBoxes& Seam<MessageBoxes>::defaultInstance() {
    static RealMessageBoxes real;
    return real;
}

namespace App {
QString Title() {
    return QStringLiteral("Hueloom");
}
QString Path() {
    return Seam<ProgramLocation>::get().folder();
}
QString EXEName() {
    return Seam<ProgramLocation>::get().exeName();
}
QString SettingsFolder() {
    const QString program = Path();
    // Tested anew on each call, so the answer follows the folder's present permissions.
    if (QFileInfo(program).isWritable()) return program;
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG rules have a relative path ignored, just like an unset variable.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    const QString folder = base + QStringLiteral("/hueloom");
    // Creates missing parents too, and accepts a folder that is already there.
    QDir().mkpath(folder);
    return folder;
}
QString HelpFile() {
    return g_helpFile;
}
void SetHelpFile(const QString& name) {
    g_helpFile = name;
}
int Major() {
    return 1;
}
int Minor() {
    return 0;
}
int Revision() {
    return 0;
}
} // namespace App

namespace Screen {
// An inch has 1440 twips: 96 dots per inch give 15 twips per pixel, 144 give 10. With no screen,
// or a resolution of zero, the result is 15, so callers can divide by it.
double TwipsPerPixelX() {
    QScreen* s = primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
double TwipsPerPixelY() {
    QScreen* s = primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}
// Pixels times twips per pixel: 1920 pixels at 96 dots per inch give 28800. Without a screen the
// result is 1024 * 15 = 15360.
double Width() {
    QScreen* s = primaryScreen();
    return (s ? s->geometry().width() : 1024) * TwipsPerPixelX();
}
double Height() {
    QScreen* s = primaryScreen();
    return (s ? s->geometry().height() : 768) * TwipsPerPixelY();
}
void SetMousePointer(int pointer) {
    // Qt stacks override cursors, so setting the hourglass twice would leave one behind after a
    // single restore.
    if (pointer == g_mousePointer) return;
    if (g_mousePointer != vbDefault) QApplication::restoreOverrideCursor();
    g_mousePointer = pointer;
    if (pointer == vbHourglass) QApplication::setOverrideCursor(Qt::WaitCursor);
}
int MousePointer() {
    return g_mousePointer;
}
} // namespace Screen

namespace Clipboard {
void Clear() {
    if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}
void SetText(const QString& text) {
    if (QClipboard* c = QGuiApplication::clipboard()) c->setText(text);
}
// Gives a null image when the clipboard is unavailable or holds no picture.
QImage GetImage() {
    QClipboard* c = QGuiApplication::clipboard();
    return c ? c->image() : QImage();
}
} // namespace Clipboard

int MsgBox(const QString& prompt, int style, const QString& title) {
    return Seam<MessageBoxes>::get().show(prompt, style, title);
}

void Beep() {
    Seam<Beeper>::get().beep();
}

Bell BellOf(const QString& platformName) {
    // The platform plugins whose beep rings something; the others' does nothing.
    return platformName == QLatin1String("xcb") || platformName == QLatin1String("windows") ||
                   platformName == QLatin1String("cocoa")
               ? Bell::WindowSystem
               : Bell::SoundTheme;
}

void Sleep(int milliseconds) {
    // A negative number cast to unsigned would become an enormous wait. The calling thread is
    // blocked and handles no events meanwhile.
    if (milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// Handlers of the pending events run inside this call, so the caller's state may have changed when
// it returns.
void DoEvents() {
    QCoreApplication::processEvents();
}

bool OrdinaryFileExists(const QString& path) {
    if (path.isEmpty()) return false;
    // QFileInfo follows links: a link to a file counts, one to nothing does not.
    const QFileInfo info(path);
    return info.exists() && info.isFile() && !info.isHidden();
}

} // namespace platform
