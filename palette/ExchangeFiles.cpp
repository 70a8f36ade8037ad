#include "palette/ExchangeFiles.h"

#include "commondialog/clsCommonDialog.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/files/SafeFile.h"
#include "platform/forms/WindowSystem.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace exchange {

namespace {

// No palette of 500 colours comes near this; a bigger file is something else.
constexpr qint64 kMaxPaletteFileBytes = 16 * 1024 * 1024;

// The context of these texts for translators.
struct ExchangeFiles {
    Q_DECLARE_TR_FUNCTIONS(ExchangeFiles)
};

constexpr std::uint32_t kDialogFlags = platform::OFN_HIDEREADONLY | platform::OFN_NOCHANGEDIR |
                                       platform::OFN_EXPLORER | platform::OFN_LONGNAMES;

QString askFile(const QWidget& owner, bool save, const QString& fileName) {
    clsCommonDialog dialog;
    dialog.SethwndOwner(platform::hwndOf(&owner));
    // An export saves no palette: the save dialog's own caption would say it does.
    if (save) dialog.SetDialogTitle(ExchangeFiles::tr("エクスポート"));
    dialog.SetCancelError(true);
    dialog.Setflags(std::int32_t(
        kDialogFlags | (save ? platform::OFN_OVERWRITEPROMPT : platform::OFN_FILEMUSTEXIST)));
    dialog.SetFileName(fileName);
    dialog.SetFilter(
        save ? ExchangeFiles::tr("GIMP パレット (*.gpl)|*.gpl|Adobe Swatch Exchange (*.ase)|*.ase|"
                                 "CSS (*.css)|*.css")
             : ExchangeFiles::tr("パレット (*.gpl;*.ase)|*.gpl;*.ase|GIMP パレット (*.gpl)|*.gpl|"
                                 "Adobe Swatch Exchange (*.ase)|*.ase"));
    dialog.SetFilterIndex(0);
    // The dialog adds the chosen type's extension to a bare name before it asks about replacing.
    if (save) dialog.SetDefaultExt(QStringLiteral("gpl"));
    if (save)
        dialog.ShowSave();
    else
        dialog.ShowOpen();
    return dialog.FileName();
}

bool hasExtension(const QString& path, const char* extension) {
    return path.endsWith(QLatin1String(extension), Qt::CaseInsensitive);
}

// The name a palette is given inside the file: the file's name without its extension.
QString paletteNameOf(const QString& path) {
    return QFileInfo(path).completeBaseName();
}

} // namespace

QString AskImportFile(const QWidget& owner) {
    return askFile(owner, false, QString());
}

QString AskExportFile(const QWidget& owner, const QString& suggestion) {
    QString path = askFile(owner, true, suggestion);
    if (!path.isEmpty() && !QFileInfo(path).fileName().contains(u'.'))
        path += QStringLiteral(".gpl");
    return path;
}

ReadResult ReadPaletteFile(const QString& path) {
    // A folder, a pipe or a device is never opened: reading a pipe would wait for a writer.
    const platform::FileRead file = platform::ReadRegularFile(path, kMaxPaletteFileBytes);
    if (file.kind == platform::FileKind::Missing || file.error) {
        ReadError e;
        e.reason = ReadError::Reason::File;
        e.file =
            file.error ? file.error : platform::FileError{platform::FileError::Reason::Missing};
        return e;
    }
    if (file.data.startsWith("ASEF") || hasExtension(path, ".ase")) return ReadAse(file.data);
    return ReadGpl(file.data);
}

WriteError WritePaletteFile(const QString& path, const palettecells::Colors& colors) {
    QByteArray bytes;
    if (hasExtension(path, ".gpl"))
        bytes = WriteGpl(colors, paletteNameOf(path));
    else if (hasExtension(path, ".ase"))
        bytes = WriteAse(colors, paletteNameOf(path));
    else if (hasExtension(path, ".css"))
        bytes = WriteCss(colors);
    else
        return WriteError{WriteError::Reason::UnknownFormat, {}};

    // Only a regular file is replaced, whole or not at all; a link is followed to the file it
    // names.
    const platform::FileReplace written = platform::ReplaceFile(path, bytes);
    if (!written.ok()) return WriteError{WriteError::Reason::File, written.error};
    return {};
}

} // namespace exchange
