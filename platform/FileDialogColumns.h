#pragma once

#include <QSize>

class QFileDialog;

namespace platform {

// Widens a file dialog's detail columns (size, type, date modified) to the widest text they show
// in this locale, and returns the size at which the dialog shows every column whole.
QSize FitFileDialogColumns(QFileDialog& dialog);

} // namespace platform
