#pragma once

#include "platform/base/Seam.h"
#include "platform/forms/WindowSystem.h"

#include <QString>
#include <cstdint>

// The help call, WinHelpA: it opens the program's own viewer (HelpWindow.h) over the program's help
// file (HelpBook.h).
namespace platform {

inline constexpr unsigned HELP_CONTEXT = 0x0001;  // data: a topic's context number
inline constexpr unsigned HELP_QUIT = 0x0002;     // closes the viewer
inline constexpr unsigned HELP_CONTENTS = 0x0003; // the contents topic and the contents list
inline constexpr unsigned HELP_INDEX = 0x0003;
inline constexpr unsigned HELP_FINDER = 0x000B;     // as HELP_CONTENTS
inline constexpr unsigned HELP_KEY = 0x0101;        // data: address of a NUL-terminated keyword
inline constexpr unsigned HELP_PARTIALKEY = 0x0105; // as HELP_KEY

// One call of WinHelpA, decoded.
struct HelpRequest {
    HWND owner = 0;
    QString file; // as the caller gave it, up to its terminator
    unsigned command = 0;
    QString keyword; // HELP_KEY and HELP_PARTIALKEY: the text the data points at
    std::uintptr_t data = 0;
};

// Shows help as asked; non-zero on success. Tests replace it with a recorder.
class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    virtual int open(const HelpRequest& request) = 0;
};

// helpFile and the keyword are NUL-terminated UTF-8 (the program's ANSI code page). A bare file
// name is looked for in the program's folder. Returns 0 when the file cannot be shown; the viewer
// has then told the user why.
int WinHelpA(HWND hwnd, const char* helpFile, unsigned command, std::uintptr_t data);

} // namespace platform
