#pragma once

#include "platform/dialogs/CommonDialogs.h"

class QWidget;

// The print and page set-up dialogs live in a module of their own, loaded when the first one opens:
// linked into the program, Qt's print support would cost every start-up a third of a megabyte that
// almost no session uses. The module is found beside the program, or where an installation keeps
// it.
namespace platform::printmodule {

// The module's file name without its suffix, and its one entry point.
inline constexpr char kFileName[] = "hueloom-print";
inline constexpr char kEntry[] = "hueloom_print_dialog";

// The entry: shows the print (or, with PD_PRINTSETUP, the page set-up) dialog over the owner and
// writes the choice back into the record. 1 on OK, 0 on cancel.
using Entry = std::int32_t (*)(PRINTDLGA* record, QWidget* owner);

} // namespace platform::printmodule
