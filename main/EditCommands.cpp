// Cut, copy, paste and delete: on the grid's cells through the cell clipboard, elsewhere as the
// focused control's own edit message.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "common/basHueloom.h"
#include "main/PaletteGrid.h"
#include "palette/PaletteCells.h"
#include "platform/forms/App.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <vector>

namespace {

// A text box claims Ctrl+Z, Ctrl+Y, Ctrl+X, Ctrl+C, Ctrl+V and Del for itself before the window's
// shortcuts see them. While the matching Edit item is enabled the item wins, as a menu accelerator
// does, so Del clears only selected text; a disabled item leaves the key to the box.
class EditKeyRouter final : public QObject {
public:
    EditKeyRouter(std::vector<QAction*> items, QObject* parent)
        : QObject(parent), m_items(std::move(items)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, e);
        // The window's shortcuts also match a keypad key as its main-keyboard twin.
        const QKeyCombination key = static_cast<QKeyEvent*>(e)->keyCombination();
        const QKeySequence pressed(
            QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
        for (QAction* item : m_items) {
            if (item && item->isEnabled() && item->shortcuts().contains(pressed)) {
                e->ignore();
                return true;
            }
        }
        return false;
    }

private:
    std::vector<QAction*> m_items;
};

} // namespace

void frmHueloom::routeEditKeys() {
    auto* router = new EditKeyRouter(menuItemsOverCodeBoxes(), this);
    fraColor->filterCodeBoxKeys(router);
}

void frmHueloom::sEditCommand(EditCommand vintCommand) {
    QWidget* active = ActiveControl();
    if (!active) return;
    const auto step = cellStep();
    m_paletteGrid->setWorking(true);
    if (QWidget* grid = m_paletteGrid->control(); active == grid) {
        const auto whitenSelection = [this] {
            sSetCellColor(*flxColor, m_palette->current().col, m_palette->current().row,
                          m_palette->corner().col, m_palette->corner().row, QVariant(),
                          colorcodes::kWhite);
        };
        grid->setVisible(false);
        switch (vintCommand) {
        case ecCut:
            sCopyCells();
            whitenSelection();
            break;
        case ecCopy:
            sCopyCells();
            break;
        case ecPaste:
            sPasteCells();
            break;
        case ecDelete:
            whitenSelection();
            break;
        default:
            break;
        }
        grid->setVisible(true);
        grid->setFocus();
    } else {
        const platform::HWND hwnd = platform::hwndOf(active);
        switch (vintCommand) {
        case ecCut:
            basHueloom::fSendCut(hwnd);
            break;
        case ecCopy:
            basHueloom::fSendCopy(hwnd);
            break;
        case ecPaste:
            basHueloom::fSendPaste(hwnd);
            break;
        case ecDelete:
            basHueloom::fSendClear(hwnd);
            break;
        default:
            break;
        }
    }
    const bool filled = m_clipboard.IsFilled();
    mnuEdit(2)->setEnabled(filled);
    if (QAction* paste = tbrButton(QStringLiteral("Paste"))) paste->setEnabled(filled);
    flxColor_Click();
    m_paletteGrid->setWorking(false);
}

void frmHueloom::sCopyCells() {
    m_clipboard.sCopyCells(*m_palette);
    // Other programs get the codes as text: one per line, the block's rows one after another.
    const ClipColors& copied = m_clipboard.Colors();
    QString text;
    platform::Block(platform::Cell{0, 0}, platform::Cell{copied.cols - 1, copied.rows - 1})
        .forEachInReadingOrder([&](platform::Cell cell) {
            text += colorcodes::HashCode(copied.at(cell.col, cell.row).value()) + u'\n';
        });
    platform::Clipboard::SetText(text);
}

void frmHueloom::sPasteCells() {
    m_clipboard.sPasteCells(*m_palette);
}
