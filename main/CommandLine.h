#pragma once

#include "common/CssColor.h"
#include "platform/screen/DisplayCheck.h"

#include <QString>
#include <QStringList>

// Why the arguments cannot be followed, with the argument at fault; CommandLineErrorText says it.
struct CommandLineError {
    enum class Reason {
        None,
        UnknownOption,      // argument: the option
        FormatMissing,      // --format without a name
        UnknownFormat,      // argument: the name
        FormatWithoutPick,  // --format without --pick or --convert
        ConvertWithout,     // --convert without a text
        ConvertWith,        // argument: the other option (--pick, --eyedropper)
        PickWithEyedropper, // --pick and --eyedropper
        PickWithFile,       // argument: the file
        MoreThanOneFile,    // argument: the files
    };
    Reason reason = Reason::None;
    QString argument;

    explicit operator bool() const { return reason != Reason::None; }
};

// What the command line asks for: the window (perhaps with a palette and the eyedropper at once),
// a pick without the window, colours to convert, or a text to print.
struct CommandLine {
    enum class Mode { Window, Pick, Convert, Help, Version, Error };
    Mode mode = Mode::Window;
    bool eyedropper = false; // --eyedropper: Ctrl+T once the window is up
    csscolor::CodeFormat format = csscolor::CodeFormat::Html; // --format, for --pick, --convert
    QString file;                                             // the palette to open
    QStringList texts;      // --convert: the colours, "-" for the lines of standard input
    CommandLineError error; // Mode::Error: what is wrong
};

// The program's exit statuses.
enum ExitStatus : int {
    kExitPicked = 0,    // and the window's normal end
    kExitCancelled = 1, // Esc ended --pick
    kExitFailed = 2,    // --pick could not start, --convert refused a text, or the command line
                        // is wrong
};

// Reads the arguments after the program's name (Qt's own options already taken out).
CommandLine ParseCommandLine(const QStringList& arguments);
// The arguments without Qt's own options and their values (-platform name, -style=name, ...), as
// Qt's application takes them out: what is left is the program's, before any display is opened.
QStringList WithoutQtOptions(const QStringList& arguments);

// The line standard error gets for a wrong command line, and where Qt's platform cannot start.
QString CommandLineErrorText(const CommandLineError& error);
QString DisplayProblemText(const platform::DisplayProblem& problem);
// Qt's own words where its platform plug-in failed to start.
QString PlatformFailureText(const QString& qtMessage);

// --help: a line for each option, and what --pick's exit statuses mean.
QString CommandLineHelp();
// --version: the program's name and version.
QString VersionText();
