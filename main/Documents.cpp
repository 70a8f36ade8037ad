// The window's file commands: the palette document does the work, the window keeps its caption and
// tells the user what failed.
#include "main/frmHueloom.h"

#include "palette/PaletteDocument.h"
#include "palette/PaletteMessages.h"
#include "platform/files/Journal.h"
#include "platform/forms/App.h"

platform::FileError frmHueloom::sReadColorFile(const QString& vstrFileName) {
    return m_document->sReadColorFile(vstrFileName);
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

void frmHueloom::sShowMessage(const QString& text) const {
    platform::MsgBox(text, platform::vbExclamation, platform::App::Title());
}

void frmHueloom::sShowOpenFailure(const QString& path, const platform::FileError& reason) {
    sShowMessage(palettemessages::OpenFailed(path, reason));
}

void frmHueloom::sShowReadFailure(const QString& path, const platform::FileError& reason) {
    sShowMessage(palettemessages::ReadFailed(path, reason));
}

void frmHueloom::sShowWriteFailure(const QString& path, const platform::FileError& reason) {
    sShowMessage(palettemessages::WriteFailed(path, reason));
}

void frmHueloom::sShowUnconfirmedWrite(const QString& path, const platform::FileError& reason) {
    sShowMessage(palettemessages::WriteUnconfirmed(path, reason));
}

void frmHueloom::sFinishInterruptedSaves() {
    for (const platform::InterruptedWrite& w : platform::RecoverInterruptedWrites())
        if (w.outcome != platform::InterruptedWrite::Outcome::Completed)
            sShowMessage(palettemessages::InterruptedSaveKept(w.target, w.recoveredCopy, w.error));
}

void frmHueloom::Form_QueryUnload(int& cancel, int unloadMode) {
    // Only the user's own close asks; the session ending or a close from code goes on at once.
    if (unloadMode != platform::vbFormControlMenu) return;
    if (!m_document->fPassUnsavedPrompt()) cancel = 1;
}
