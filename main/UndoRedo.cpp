// Undo and redo of the cells: the window's commands each open a step, and undoing one puts back the
// cells, the selected block and the colour the editor showed.
#include "main/frmHueloom.h"

#include "palette/PaletteCells.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>

CellHistory::Step frmHueloom::sCellStep(CellHistory::Join join) {
    return CellHistory::Step(
        *m_history, [this] { return fSnapshot(); }, join);
}

PaletteSnapshot frmHueloom::fSnapshot() const {
    PaletteSnapshot snapshot;
    snapshot.cells = palettecells::ReadGridValues(*flxColor);
    snapshot.row = flxColor->Row();
    snapshot.col = flxColor->Col();
    snapshot.rowSel = flxColor->RowSel();
    snapshot.colSel = flxColor->ColSel();
    snapshot.currentColor = fraColor->color();
    return snapshot;
}

void frmHueloom::sRestore(const PaletteSnapshot& snapshot) {
    const CellHistory::Restoring restoring(*m_history);
    m_state.busy = true;
    palettecells::WriteGridValues(*flxColor, snapshot.cells);
    flxColor->SetRow(snapshot.row);
    flxColor->SetCol(snapshot.col);
    flxColor->SetRowSel(snapshot.rowSel);
    flxColor->SetColSel(snapshot.colSel);
    m_state.busy = false;
    fraColor->showColor(snapshot.currentColor);
    sSetArrowPos();
    // Back at the saved cells there is nothing left to save.
    m_state.changed = !m_history->AtSaved();
}

void frmHueloom::sUndo() {
    if (const std::optional<PaletteSnapshot> snapshot = m_history->Undo()) sRestore(*snapshot);
}

void frmHueloom::sRedo() {
    if (const std::optional<PaletteSnapshot> snapshot = m_history->Redo()) sRestore(*snapshot);
}

void frmHueloom::sShowUndoState() {
    fMenuItem(fCommand(u"Undo"))->setEnabled(m_history->CanUndo());
    fMenuItem(fCommand(u"Redo"))->setEnabled(m_history->CanRedo());
}
