#pragma once

#include <QString>
#include <cstdint>

class QWidget;

// What the program tells assistive technology (screen readers) beyond what Qt's own widgets say.
namespace platform::accessible {

// A colour as a screen reader speaks it: its HTML code, with white and black named as such.
QString ColorText(std::int32_t color);

// Keeps a widget and everything in it out of the accessibility tree (pictures whose meaning another
// control already gives).
void Hide(QWidget* widget);

// A value a plain widget or picture box reports besides its name (the magnifier's codes and
// coordinates); an empty text reports none. Tells a listening screen reader of the change.
void SetValue(QWidget* widget, const QString& value);

// The swatch's colour changed: its value is read anew.
void ColorChanged(QWidget* pictureBox);

// Installs the program's accessible interfaces; safe to call more than once.
void Install();

} // namespace platform::accessible
