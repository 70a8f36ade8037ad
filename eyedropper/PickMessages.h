#pragma once

#include "eyedropper/ColorCapture.h"

#include <QString>

// The eyedropper's sentences: why a pick gave no colour (for --pick's standard error) and the
// question after the desktop's first refusal.
namespace eyedropper {

QString PickFailureText(const PickResult& result);
QString RefusalQuestion();

} // namespace eyedropper
