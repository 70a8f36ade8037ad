// Which operation each menu entry, toolbar button and the grid's pop-up menu runs.
#include "main/frmHueloom.h"

#include "help/HelpCommands.h"
#include "platform/forms/MenuText.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

void frmHueloom::mnuSystem_Click(int index) {
    switch (index) {
    case 0:
        sOpenColorFile();
        break;
    case 2:
        sWriteColorFile();
        break;
    case 3:
        sSaveColorFileAs();
        break;
    case 5:
        sExitProgram();
        break;
    default:
        break;
    }
}

// The Edit menu lists the commands in their own order.
void frmHueloom::mnuEdit_Click(int index) {
    sEditCommand(static_cast<EditCommand>(ecCut + index));
}

void frmHueloom::mnuPalette_Click() {
    picColor_DblClick();
}

void frmHueloom::mnuColorCapture_Click() {
    sColorCapture();
}

void frmHueloom::mnuHelp_Click(int index) {
    switch (index) {
    case 0:
        helpcommands::ShowContents(*this);
        break;
    case 1:
        helpcommands::ShowIndex(*this);
        break;
    case 3:
        helpcommands::ShowAbout(*this);
        break;
    default:
        break;
    }
}

void frmHueloom::tbrHueloom_ButtonClick(const QString& key) {
    if (key == u"Open") {
        sOpenColorFile();
    } else if (key == u"Save") {
        sWriteColorFile();
    } else if (key == u"Cut") {
        sEditCommand(ecCut);
    } else if (key == u"Copy") {
        sEditCommand(ecCopy);
    } else if (key == u"Paste") {
        sEditCommand(ecPaste);
    } else if (key == u"Delete") {
        sEditCommand(ecDelete);
    } else if (key == u"Palette") {
        picColor_DblClick();
    } else if (key == u"ColorCapture") {
        sColorCapture();
        if (QAction* button = tbrButton(QStringLiteral("ColorCapture")))
            button->setChecked(false); // pressed only while the eyedropper runs
    } else if (key == u"Exit") {
        sExitProgram();
    }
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
    if (const std::optional<QPoint> cell =
            flxColor->cellAt(flxColor->mapFromGlobal(QCursor::pos()))) {
        popup.addSeparator();
        const palettecells::Color color =
            palettecells::ColorAt(*flxColor, palettecells::Cell{cell->x(), cell->y()});
        QAction* reference = popup.addAction(tr("コントラストの基準にする(&B)"));
        reference->setObjectName(QStringLiteral("mnuContrastReference"));
        connect(reference, &QAction::triggered, this,
                [this, color] { sSetContrastReference(color); });
    }
    platform::FitMenuText(popup);
    popup.exec(QCursor::pos());
}
