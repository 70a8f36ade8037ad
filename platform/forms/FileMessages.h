#pragma once

#include "platform/base/FileError.h"

#include <QString>

namespace platform {

// Why a file could not be read or written, as the sentence that every window's message about a
// file ends with (the window names the file).
QString FileReasonText(const FileError& error);

} // namespace platform
