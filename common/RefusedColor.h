#pragma once

#include "common/CssColor.h"

class QWidget;

// What a colour box does with a text it refuses: it keeps its colour, beeps and shows why in a
// tip under the box.
void ShowRefusedColor(QWidget* box, csscolor::Refusal why);
