// Open and save as through the file dialogs, with the question that keeps unsaved colours.
#include "palette/PaletteDocument.h"

#include "palette/CellHistory.h"
#include "palette/PaletteMessages.h"

#include "common/basHueloom.h"
#include "commondialog/clsCommonDialog.h"
#include "platform/forms/App.h"

#include <QWidget>

namespace {

// OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_LONGNAMES: no existence check and no
// overwrite question, since the commands make their own.
constexpr std::int32_t kFileDialogFlags = 2621452;

// One dialog object per command, owned by the window that holds the grid.
void setUpFileDialog(clsCommonDialog& dialog, const QWidget& owner, const QString& fileName) {
    dialog.SethwndOwner(platform::hwndOf(&owner));
    dialog.SetCancelError(true);
    dialog.Setflags(kFileDialogFlags);
    dialog.SetFileName(fileName);
    dialog.SetFilter(PaletteDocument::tr("Hueloom ファイル (*.hlm)|*.hlm"));
    dialog.SetFilterIndex(0);
}

} // namespace

bool PaletteDocument::passUnsavedPrompt() {
    if (m_history.AtSaved()) return true;
    const int answer =
        platform::MsgBox(palettemessages::UnsavedQuestion(),
                         platform::vbYesNoCancel | platform::vbQuestion, platform::App::Title());
    if (answer == platform::vbYes) return sWriteColorFile();
    return answer != platform::vbCancel;
}

bool PaletteDocument::sOpenColorFile() {
    QString path;
    {
        clsCommonDialog dialog;
        setUpFileDialog(dialog, *m_grid.window(), m_state.fileName);
        dialog.ShowOpen();
        path = dialog.FileName();
    }
    if (path.isEmpty()) return false;
    return openNamedFile(path);
}

void PaletteDocument::showOpenProblem(const QString& text) const {
    platform::MsgBox(text, platform::vbExclamation, platform::App::Title());
}

bool PaletteDocument::openNamedFile(const QString& path) {
    if (const platform::FileError problem = platform::PathProblem(path)) {
        showOpenProblem(palettemessages::OpenFailed(path, problem));
        return false;
    }
    // Looked at before anything is asked: a folder or a pipe is never opened, and a palette that
    // cannot be read whole is not worth losing the unsaved colours for.
    const platform::FileRead file = platform::ReadRegularFile(path, kMaxFileBytes);
    switch (file.kind) {
    case platform::FileKind::Missing:
        showOpenProblem(palettemessages::NotFound(path));
        return false;
    case platform::FileKind::Other:
        showOpenProblem(palettemessages::OpenFailed(path, file.error));
        return false;
    case platform::FileKind::Regular:
        break;
    }
    if (isExchangeFile(path)) {
        emit exchangeFileNamed(path);
        return false;
    }
    if (!isPaletteName(path)) {
        showOpenProblem(palettemessages::NotAPalette(path));
        return false;
    }
    if (file.error) {
        showOpenProblem(palettemessages::ReadFailed(path, file.error));
        return false;
    }
    if (!passUnsavedPrompt()) return false;

    platform::Screen::SetMousePointer(platform::vbHourglass);
    const bool gridActive = gridHasFocus();
    m_state.fileName = path;
    fillCells(path, file.data, file.stamp);
    if (gridActive) m_grid.setFocus();
    platform::Screen::SetMousePointer(platform::vbDefault);
    return true;
}

bool PaletteDocument::sSaveColorFileAs() {
    QString path;
    {
        clsCommonDialog dialog;
        setUpFileDialog(dialog, *m_grid.window(), m_state.fileName);
        dialog.ShowSave();
        path = dialog.FileName();
    }
    if (path.isEmpty()) return false;
    // A name without an extension gets ".hlm". Only the file's own name counts: a full stop in a
    // folder name (~/.config, /home/first.last) must not leave a palette that Open then refuses.
    if (!path.mid(basHueloom::fInStrRev(path, QString(platform::PathSeparator), -1, 0))
             .contains(u'.'))
        path += QStringLiteral(".hlm");

    platform::Screen::SetMousePointer(platform::vbHourglass);
    const QString previous = m_state.fileName;
    m_state.fileName = path;
    const bool written = sWriteColorFile();
    // The document stays with the file that holds it when the new one could not be written.
    if (!written) m_state.fileName = previous;
    platform::Screen::SetMousePointer(platform::vbDefault);
    return written;
}
