// The current colour given to the selected block: the user's edits in the editor, and a colour from
// the dialog, a drop, the eyedropper or the contrast window.
#include "main/frmHueloom.h"

#include "eyedropper/ColorCapture.h"
#include "main/PaletteGrid.h"

void frmHueloom::applyColor(std::int32_t vlngColor) {
    const auto step = cellStep();
    fraColor->showColor(vlngColor);
    sSetCellColor(*flxColor, m_palette->current().col, m_palette->current().row,
                  m_palette->corner().col, m_palette->corner().row, QVariant(), vlngColor);
}

void frmHueloom::applyEditedColor(std::int32_t color, std::int32_t before, ColorEditor::Edit how) {
    // The editor already shows the new colour: the step's first snapshot, the one before the
    // change, takes the colour it replaced, so that undoing the step shows that one again.
    const CellHistory::Step step(
        *m_history,
        [this, before, opening = true]() mutable {
            PaletteSnapshot snapshot = paletteSnapshot();
            if (opening) snapshot.currentColor = before;
            opening = false;
            return snapshot;
        },
        how == ColorEditor::Edit::Typed ? CellHistory::Join::Typing : CellHistory::Join::Never);
    // A scroll bar that holds the focus while the window works on the cells paints nothing.
    if (how == ColorEditor::Edit::Channel && m_paletteGrid->working()) return;
    sSetCellColor(*flxColor, m_palette->current().col, m_palette->current().row,
                  m_palette->corner().col, m_palette->corner().row, QVariant(), color);
}

void frmHueloom::sColorCapture() {
    // The frozen screen shows the program's own windows in the colours they hold: a colour picked
    // from them goes back into the palette, and the simulation is only a way of looking.
    // Drawn through the simulation again under the frozen pictures, so that it never shows the
    // colours themselves once they are gone.
    bool shown = false;
    const auto showAgain = [this, &shown] {
        if (!shown) showSimulation(true);
        shown = true;
    };
    showSimulation(false);
    const std::optional<std::int32_t> picked = eyedropper::PickColor(showAgain);
    showAgain();
    if (picked) applyColor(*picked);
    // The capture took the activation away; the window takes it back.
    raise();
    activateWindow();
}
