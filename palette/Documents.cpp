// Open, save as, exit and the close box, with the question that keeps unsaved colours.
#include "commondialog/clsCommonDialog.h"
#include "main/frmHueloom.h"

#include "common/basHueloom.h"
#include "platform/App.h"
#include "platform/FlexGrid.h"

namespace {

// OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_LONGNAMES: no existence check and no
// overwrite question, since the commands make their own.
constexpr std::int32_t kFileDialogFlags = 2621452;

void sSetupFileDialog(clsCommonDialog& dialog, const frmHueloom& form) {
    dialog.SethwndOwner(form.hWnd());
    dialog.SetCancelError(true);
    dialog.Setflags(kFileDialogFlags);
    dialog.SetFileName(form.mstrFileName);
    dialog.SetFilter(QStringLiteral("Hueloom ファイル (*.hlm)|*.hlm"));
    dialog.SetFilterIndex(0);
}

// The unsaved-changes question; true when the command may go on. Yes saves into the current file
// first, and a save that failed stops the command as Cancel does.
bool fPassUnsavedPrompt(frmHueloom& form) {
    if (!form.mblnChanged) return true;
    form.mintAnswer =
        platform::MsgBox(QStringLiteral("カラーが変更されています。保存しますか？"),
                         platform::vbYesNoCancel | platform::vbQuestion, platform::App::Title());
    if (form.mintAnswer == platform::vbYes) {
        form.sWriteColorFile();
        return form.mintAnswer != 0;
    }
    return form.mintAnswer != platform::vbCancel;
}

bool fIsPaletteFile(const QString& path) {
    return platform::OrdinaryFileExists(path) &&
           path.endsWith(QStringLiteral(".hlm"), Qt::CaseInsensitive);
}

} // namespace

void frmHueloom::sOpenColorFile() {
    QString path;
    {
        clsCommonDialog dialog;
        sSetupFileDialog(dialog, *this);
        dialog.ShowOpen();
        path = dialog.FileName();
    }
    if (path.isEmpty()) return;
    if (!fIsPaletteFile(path)) {
        platform::MsgBox(QStringLiteral("ファイル ") + path + QStringLiteral(" が見つかりません。"),
                         platform::vbExclamation, platform::App::Title());
        return;
    }
    if (!fPassUnsavedPrompt(*this)) return;

    platform::Screen::SetMousePointer(11);
    const bool gridActive = ActiveControl() == flxColor;
    mstrFileName = path;
    sReadColorFile(path);
    sSetCaption();
    if (gridActive) flxColor->setFocus();
    mblnChanged = false;
    platform::Screen::SetMousePointer(0);
}

void frmHueloom::sSaveColorFileAs() {
    QString path;
    {
        clsCommonDialog dialog;
        sSetupFileDialog(dialog, *this);
        dialog.ShowSave();
        path = dialog.FileName();
    }
    if (path.isEmpty()) return;
    // A name without an extension gets ".hlm". Only the file's own name counts: a full stop in a
    // folder name (~/.config, /home/first.last) must not leave a palette that Open then refuses.
    if (!path.mid(basHueloom::fInStrRev(path, QString(platform::PathSeparator), -1, 0)).contains(u'.'))
        path += QStringLiteral(".hlm");

    platform::Screen::SetMousePointer(11);
    const QString previous = mstrFileName;
    mstrFileName = path;
    sWriteColorFile();
    // The document stays with the file that holds it when the new one could not be written.
    if (mintAnswer == 0)
        mstrFileName = previous;
    else
        sSetCaption();
    platform::Screen::SetMousePointer(0);
}

void frmHueloom::sExitProgram() {
    if (fPassUnsavedPrompt(*this)) Unload(platform::vbFormCode);
}

void frmHueloom::Form_QueryUnload(int& cancel, int unloadMode) {
    // Only the user's own close asks; the session ending or a close from code goes on at once.
    if (unloadMode != platform::vbFormControlMenu) return;
    if (!fPassUnsavedPrompt(*this)) cancel = 1;
}
