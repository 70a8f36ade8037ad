// The window's file commands: the palette document does the work, the window keeps its caption and
// tells the user what failed.
#include "main/frmHueloom.h"

#include "palette/PaletteDocument.h"
#include "platform/forms/App.h"

bool frmHueloom::sReadColorFile(const QString& vstrFileName, QString* reason) {
    return m_document->sReadColorFile(vstrFileName, reason);
}

bool frmHueloom::sWriteColorFile() {
    return m_document->sWriteColorFile();
}

void frmHueloom::sOpenColorFile() {
    if (m_document->sOpenColorFile()) sSetCaption();
}

void frmHueloom::sOpenNamedFile(const QString& path) {
    if (m_document->sOpenNamedFile(path)) sSetCaption();
}

void frmHueloom::sSaveColorFileAs() {
    if (m_document->sSaveColorFileAs()) sSetCaption();
}

void frmHueloom::sExitProgram() {
    if (m_document->fPassUnsavedPrompt()) Unload(platform::vbFormCode);
}

void frmHueloom::sShowWriteFailure(const QString& path, const QString& reason) {
    platform::MsgBox(
        tr("ファイル %1 に保存できませんでした。\n%2").arg(platform::DisplayPath(path), reason),
        platform::vbExclamation, platform::App::Title());
}

void frmHueloom::sShowUnconfirmedWrite(const QString& path, const QString& reason) {
    platform::MsgBox(tr("ファイル %1 を保存しましたが、"
                        "ディスクに書き込まれたことをシステムが確認できませんでした。\n%2")
                         .arg(platform::DisplayPath(path), reason),
                     platform::vbExclamation, platform::App::Title());
}

void frmHueloom::Form_QueryUnload(int& cancel, int unloadMode) {
    // Only the user's own close asks; the session ending or a close from code goes on at once.
    if (unloadMode != platform::vbFormControlMenu) return;
    if (!m_document->fPassUnsavedPrompt()) cancel = 1;
}
