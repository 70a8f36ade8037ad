// Which operation each menu entry, toolbar button and the grid's pop-up menu runs.
#include "main/frmHueloom.h"

#include "platform/forms/MenuText.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

void frmHueloom::sRunCommand(const CommandRow* row) {
    if (row && row->run) row->run(*this);
}

// The menus' numbered items and the toolbar's keys run their rows of the command table.
void frmHueloom::mnuSystem_Click(int index) {
    sRunCommand(fCommand(CommandRow::Menu::File, index));
}

void frmHueloom::mnuPalette_Click() {
    picColor_DblClick();
}

void frmHueloom::mnuColorCapture_Click() {
    sColorCapture();
}

void frmHueloom::mnuHelp_Click(int index) {
    sRunCommand(fCommand(CommandRow::Menu::Help, index));
}

void frmHueloom::tbrHueloom_ButtonClick(const QString& key) {
    const CommandRow* row = fCommand(key);
    sRunCommand(row);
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
            flxColor->cellAt(flxColor->mapFromGlobal(QCursor::pos()))) {
        popup.addSeparator();
        const palettecells::Color color = m_palette->color(*cell);
        QAction* reference = popup.addAction(tr("コントラストの基準にする(&B)"));
        reference->setObjectName(QStringLiteral("mnuContrastReference"));
        connect(reference, &QAction::triggered, this,
                [this, color] { sSetContrastReference(color.value()); });
    }
    platform::FitMenuText(popup);
    popup.exec(QCursor::pos());
}
