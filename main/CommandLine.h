#pragma once

#include "common/CssColor.h"

#include <QString>
#include <QStringList>

// What the command line asks for: the window (perhaps with a palette and the eyedropper at once),
// a pick without the window, or a text to print.
struct CommandLine {
    enum class Mode { Window, Pick, Help, Version, Error };
    Mode mode = Mode::Window;
    bool eyedropper = false; // --eyedropper: Ctrl+T once the window is up
    csscolor::CodeFormat format = csscolor::CodeFormat::Html; // --format, for --pick
    QString file;                                             // the palette to open
    QString error;              // Mode::Error: what is wrong, for standard error
    bool unknownOption = false; // the error is an option this reading does not know
};

// The program's exit statuses.
enum ExitStatus : int {
    kExitPicked = 0,    // and the window's normal end
    kExitCancelled = 1, // Esc ended --pick
    kExitFailed = 2,    // --pick could not start, or the command line is wrong
};

// Reads the arguments after the program's name (Qt's own options already taken out).
CommandLine ParseCommandLine(const QStringList& arguments);

// --help: a line for each option, and what --pick's exit statuses mean.
QString CommandLineHelp();
// --version: the program's name and version.
QString VersionText();
