#pragma once

#include <QString>

// Where the program keeps its own files: the settings file and the default palette, named after
// the program file, in the settings folder (worked out afresh at each call).
namespace programfiles {

QString SettingsFile();
QString DefaultPalette();

} // namespace programfiles
