/*
 * Joins the settings folder, the program's name and an extension, so the two files sit side by
 * side and differ only in their extension.
 */
#include "common/ProgramFiles.h"

#include "platform/forms/App.h"

namespace programfiles {

namespace {
QString programFile(const QString& extension) {
    return platform::App::SettingsFolder() + platform::PathSeparator + platform::App::EXEName() +
           extension;
}
} // namespace

QString SettingsFile() {
    return programFile(QStringLiteral(".ini"));
}
QString DefaultPalette() {
    return programFile(QStringLiteral(".hlm"));
}

} // namespace programfiles
