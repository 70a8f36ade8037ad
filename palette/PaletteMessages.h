#pragma once

#include "palette/ExchangeFiles.h"
#include "palette/PaletteExchange.h"
#include "platform/base/FileError.h"

#include <QString>

// The main window's sentences about its palette files: opening, reading, saving, importing and
// exporting. Each names the file by platform::MessagePath; the reasons come as values from below.
namespace palettemessages {

QString UnsavedQuestion();
// The path cannot name a file, or names something that is no file.
QString OpenFailed(const QString& path, const platform::FileError& error);
QString NotFound(const QString& path);
QString NotAPalette(const QString& path);
QString ReadFailed(const QString& path, const platform::FileError& error);
QString OverwriteQuestion(const QString& path);
QString WriteFailed(const QString& path, const platform::FileError& error);
QString WriteUnconfirmed(const QString& path, const platform::FileError& error);
// A save cut short at the last run that the start could not finish: the file was left as found and
// what was being saved is in copy (error ChangedByOthers when another program changed the file
// since), or nothing could be done yet (copy empty).
QString InterruptedSaveKept(const QString& path, const QString& copy,
                            const platform::FileError& error);

// Why the bytes or the file could not be read as a palette.
QString ReadErrorText(const exchange::ReadError& error);
QString ImportFailed(const QString& path, const exchange::ReadError& error);
// What the import left out or changed, after how many colours it read; empty when it took every
// colour as it was.
QString ImportNotes(const QString& path, const exchange::Imported& palette);
QString ExportFailed(const QString& path, const exchange::WriteError& error);

} // namespace palettemessages
