// The window's file commands: the palette document does the work, the window keeps its caption and
// tells the user what failed.
#include "main/frmHueloom.h"

#include "palette/PaletteDocument.h"
#include "palette/PaletteMessages.h"
#include "platform/files/Journal.h"
#include "platform/forms/App.h"

// Only passes the document's result on: a failure goes back to the caller as the returned error,
// with no message shown and the caption left alone.
platform::FileError frmHueloom::sReadColorFile(const QString& vstrFileName) {
    return m_document->sReadColorFile(vstrFileName);
}

bool frmHueloom::sWriteColorFile() {
    return m_document->sWriteColorFile();
}

// The caption is refreshed only when the document reports true; after false it stays as it was.
// openNamedFile and sSaveColorFileAs follow the same rule.
void frmHueloom::sOpenColorFile() {
    if (m_document->sOpenColorFile()) updateCaption();
}

void frmHueloom::openNamedFile(const QString& path) {
    if (m_document->openNamedFile(path)) updateCaption();
}

void frmHueloom::sSaveColorFileAs() {
    if (m_document->sSaveColorFileAs()) updateCaption();
}

// The unsaved prompt has to come before Unload here, because Form_QueryUnload lets a close with
// vbFormCode through without asking. If the prompt returns false, the window stays open.
void frmHueloom::sExitProgram() {
    if (m_document->passUnsavedPrompt()) Unload(platform::vbFormCode);
}

void frmHueloom::showMessage(const QString& text) const {
    platform::MsgBox(text, platform::vbExclamation, platform::App::Title());
}

void frmHueloom::showOpenFailure(const QString& path, const platform::FileError& reason) {
    showMessage(palettemessages::OpenFailed(path, reason));
}

void frmHueloom::showReadFailure(const QString& path, const platform::FileError& reason) {
    showMessage(palettemessages::ReadFailed(path, reason));
}

void frmHueloom::showWriteFailure(const QString& path, const platform::FileError& reason) {
    showMessage(palettemessages::WriteFailed(path, reason));
}

void frmHueloom::showUnconfirmedWrite(const QString& path, const platform::FileError& reason) {
    showMessage(palettemessages::WriteUnconfirmed(path, reason));
}

// Completed writes are passed over in silence. Each other outcome gets its own message box, so two
// unfinished saves show two messages, one after the other.
void frmHueloom::sFinishInterruptedSaves() {
    for (const platform::InterruptedWrite& w : platform::RecoverInterruptedWrites())
        if (w.outcome != platform::InterruptedWrite::Outcome::Completed)
            showMessage(palettemessages::InterruptedSaveKept(w.target, w.recoveredCopy, w.error));
}

void frmHueloom::Form_QueryUnload(int& cancel, int unloadMode) {
    // Only the user's own close asks; the session ending or a close from code goes on at once.
    if (unloadMode != platform::vbFormControlMenu) return;
    // A nonzero cancel keeps the window open; when the prompt is passed, cancel is left as the
    // caller set it.
    if (!m_document->passUnsavedPrompt()) cancel = 1;
}
