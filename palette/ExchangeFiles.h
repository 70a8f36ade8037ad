#pragma once

#include "palette/PaletteExchange.h"

#include <QString>

class QWidget;

// Palettes of other programs as files: the file dialogs of the import and export commands, and
// reading and writing the file. Nothing here shows a message; the results say what went wrong.
namespace exchange {

// The chosen file, or empty when the user cancelled.
QString AskImportFile(const QWidget& owner);
// The export's file; a name without an extension gets ".gpl".
QString AskExportFile(const QWidget& owner, const QString& suggestion);

// Reads a palette file of either format: a swatch exchange file by its signature or its ".ase",
// anything else as a GIMP palette. The reason of a failure covers the file itself (missing, a
// folder, unreadable) as well as its content.
ReadResult ReadPaletteFile(const QString& path);

// Why an export was not written: an extension that names no format, or the file's own reason.
struct WriteError {
    enum class Reason { None, UnknownFormat, File };
    Reason reason = Reason::None;
    platform::FileError file;

    explicit operator bool() const { return reason != Reason::None; }
};

// Writes the colours in the format that the file's extension names (.gpl, .ase or .css); None when
// written, else why not, and then nothing on disk has changed.
WriteError WritePaletteFile(const QString& path, const palettecells::Colors& colors);

} // namespace exchange
