#pragma once

#include <QString>

namespace platform {

// From now on, when the connection to the display (the Wayland compositor or the X server) breaks,
// the program writes `line` to standard error and ends with `status`. Qt's platform plugins end the
// program themselves with status 1 then, which a caller could not tell from a status of its own.
void EndOnDisplayLoss(const QString& line, int status);

namespace detail {
// Whether a message of Qt's platform plugins tells that the display connection broke, which they
// follow by ending the program.
bool isDisplayLossMessage(const QString& message);
} // namespace detail

} // namespace platform
