#pragma once

#include "eyedropper/ColorCapture.h"

#include <QString>

// The eyedropper's sentences: why a pick gave no colour or ended (for --pick's standard error) and
// the question after the desktop's first refusal.
namespace eyedropper {

QString PickFailureText(const PickResult& result);
// Why a pick ended when the connection to the display broke under it.
QString DisplayLostText();
// What the user's desktop offers to allow screenshots again after a refusal.
struct AllowAgain {
    bool gnome = false;   // GNOME's settings list the program's permissions
    bool flatpak = false; // the flatpak command is installed
    bool gdbus = false;   // so is gdbus
};
QString RefusalQuestion(const AllowAgain& ways);

} // namespace eyedropper
