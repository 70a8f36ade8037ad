// Undo and redo of the cells: the window's commands each open a step, and undoing one puts back the
// cells, the selected block and the colour the editor showed.
#include "main/frmHueloom.h"

#include "main/PaletteGrid.h"
#include "palette/PaletteModel.h"

#include <QAction>

CellHistory::Step frmHueloom::cellStep(CellHistory::Join join) {
    return CellHistory::Step(
        *m_history, [this] { return paletteSnapshot(); }, join);
}

PaletteSnapshot frmHueloom::paletteSnapshot() const {
    PaletteSnapshot snapshot;
    snapshot.cells = m_palette->colors();
    snapshot.current = m_palette->current();
    snapshot.corner = m_palette->corner();
    snapshot.currentColor = fraColor->color();
    return snapshot;
}

void frmHueloom::restoreCells(const PaletteRestore& restore) {
    const CellHistory::Restoring restoring(*m_history);
    m_paletteGrid->setWorking(true);
    m_palette->setCellColors(restore.cells);
    m_palette->select(restore.current, restore.corner);
    m_paletteGrid->setWorking(false);
    fraColor->showColor(restore.currentColor);
    sSetArrowPos();
}

void frmHueloom::undo() {
    if (const std::optional<PaletteRestore> restore = m_history->Undo()) restoreCells(*restore);
}

void frmHueloom::redo() {
    if (const std::optional<PaletteRestore> restore = m_history->Redo()) restoreCells(*restore);
}

void frmHueloom::showUndoState() {
    menuItem(commandRow(u"Undo"))->setEnabled(m_history->CanUndo());
    menuItem(commandRow(u"Redo"))->setEnabled(m_history->CanRedo());
}
