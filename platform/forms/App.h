#pragma once

#include "platform/base/Seam.h"

#include <QString>

class QImage;

// The application, screen, clipboard and the small system services the program calls.
namespace platform {

// Where the program file lives. Tests replace it with a temporary folder.
class ProgramLocation {
public:
    virtual ~ProgramLocation() = default;
    virtual QString folder() const = 0;  // without a trailing separator
    virtual QString exeName() const = 0; // file name without extension
};

class Beeper {
public:
    virtual ~Beeper() = default;
    virtual void beep() = 0;
};

// The bell a beep rings: the window system's through Qt where Qt has one to ring (X11), otherwise
// (Wayland, where Qt's beep does nothing) the "bell" event of the desktop's sound theme.
enum class Bell { WindowSystem, SoundTheme };
Bell BellOf(const QString& platformName);
// Plays the sound theme's bell; false when no sound could be played (no sound server, sounds off).
bool PlaySoundThemeBell();

// Message boxes with the program's style numbers: the buttons in the low three bits
// (0 OK, 3 Yes/No/Cancel, 4 Yes/No, 1 OK/Cancel), the icon in 16/32/48/64.
// Answers: 1 OK, 2 Cancel, 6 Yes, 7 No.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int show(const QString& prompt, int style, const QString& title) = 0;
};

enum MousePointer { vbDefault = 0, vbHourglass = 11 };

enum MsgBoxAnswer { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };
enum MsgBoxStyle {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256
};

// Separator the program uses to join a folder and a file name.
inline constexpr char16_t PathSeparator = u'/';

namespace App {
QString Title();
QString Path();
QString EXEName();
// Where the settings file and the default palette live: the program's folder when it can be written
// (a build tree, an unpacked copy), else the user's configuration folder for the program
// ($XDG_CONFIG_HOME/hueloom or ~/.config/hueloom), created when first needed.
QString SettingsFolder();
QString HelpFile();
void SetHelpFile(const QString& name);
int Major();
int Minor();
int Revision();
} // namespace App

namespace Screen {
double TwipsPerPixelX();
double TwipsPerPixelY();
double Width();  // twips
double Height(); // twips
// For the whole program: a MousePointer value.
void SetMousePointer(int pointer);
int MousePointer();
} // namespace Screen

namespace Clipboard {
void Clear();
void SetText(const QString& text);
QImage GetImage();
} // namespace Clipboard

int MsgBox(const QString& prompt, int style, const QString& title);
void Beep();
void Sleep(int milliseconds);
void DoEvents();
// An ordinary file (not a folder, not hidden) exists under that path.
bool OrdinaryFileExists(const QString& path);

} // namespace platform
