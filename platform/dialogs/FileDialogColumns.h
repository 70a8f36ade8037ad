#pragma once

#include <QSize>

class QFileDialog;

namespace platform {

// Shows a file dialog's sizes and dates in the program's locale; call before choosing a folder or
// a file, since the list is made anew.
void ShowFileListInProgramLocale(QFileDialog& dialog);

// Widens a file dialog's detail columns (size, type, date modified) to the widest text they show,
// and returns the size at which the dialog shows every column whole.
QSize FitFileDialogColumns(QFileDialog& dialog);

} // namespace platform
