// Which operation each menu entry, toolbar button and the grid's pop-up menu runs.
#include "main/frmHueloom.h"

#include "main/PaletteGrid.h"
#include "platform/forms/MenuText.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

void frmHueloom::runCommand(const CommandRow* row) {
    if (row && row->run) row->run(*this);
}

void frmHueloom::mnuPalette_Click() {
    picColor_DblClick();
}

void frmHueloom::mnuColorCapture_Click() {
    sColorCapture();
}

// The toolbar's keys run their rows of the command table.
void frmHueloom::tbrHueloom_ButtonClick(const QString& key) {
    const CommandRow* row = commandRow(key);
    runCommand(row);
    if (row && row->flags & CommandRow::kButtonPressed)
        if (QAction* button = tbrButton(key)) button->setChecked(false);
}

void frmHueloom::flxColor_MouseDown(int button, int shift, double x, double y) {
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (button != platform::vbRightButton) return;
    // The menu bar's Edit menu, its entries and states, and then what the pop-up adds of its own
    // for the cell under the pointer.
    QMenu popup;
    popup.addActions(mnuEdits->actions());
    if (const std::optional<platform::Cell> cell =
            m_paletteGrid->cellAt(m_paletteGrid->control()->mapFromGlobal(QCursor::pos())))
        addCellEntries(popup, m_palette->color(*cell));
    platform::FitMenuText(popup);
    popup.exec(QCursor::pos());
}
