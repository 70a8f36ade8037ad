// Cut, copy, paste and delete: on the grid's cells through the cell clipboard, elsewhere as the
// focused control's own edit message.
#include "main/frmHueloom.h"

#include "common/ColorCodes.h"
#include "common/basHueloom.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// Start-up leaves one slot without text; a copy writes text into every slot of its block, so a
// block of one cell is told apart from no cells at all.
bool clipboardFilled(const ClipColors& clip) {
    return !clip.at(0, 0).isEmpty();
}

// The number a stored text begins with: optional blanks and sign, then decimal digits; 0 when none.
std::int32_t leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    qint64 value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > 0x7FFFFFFF)
            return negative ? std::numeric_limits<std::int32_t>::min()
                            : std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// A text box claims Ctrl+X, Ctrl+C, Ctrl+V and Del for itself before the window's shortcuts see
// them. While the matching Edit item is enabled the item wins, as a menu accelerator does, so Del
// clears only selected text; a disabled item leaves the key to the box.
class EditKeyRouter final : public QObject {
public:
    EditKeyRouter(const std::array<QAction*, 4>& items, QObject* parent)
        : QObject(parent), m_items(items) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, e);
        // The window's shortcuts also match a keypad key as its main-keyboard twin.
        const QKeyCombination key = static_cast<QKeyEvent*>(e)->keyCombination();
        const QKeySequence pressed(
            QKeyCombination(key.keyboardModifiers() & ~Qt::KeypadModifier, key.key()));
        for (QAction* item : m_items) {
            if (item && item->isEnabled() && item->shortcut() == pressed) {
                e->ignore();
                return true;
            }
        }
        return false;
    }

private:
    std::array<QAction*, 4> m_items;
};

} // namespace

void frmHueloom::sRouteEditKeys() {
    auto* router = new EditKeyRouter(mnuEdit, this);
    txtColorHex->installEventFilter(router);
    txtColorVb->installEventFilter(router);
}

void frmHueloom::sEditCommand(int vintCommand) {
    QWidget* active = ActiveControl();
    if (!active) return;
    mblnBusy = true;
    if (active == flxColor) {
        const auto whitenSelection = [this] {
            sSetCellColor(*flxColor, flxColor->Col(), flxColor->Row(), flxColor->ColSel(),
                          flxColor->RowSel(), QVariant(), colorcodes::kWhite);
        };
        flxColor->setVisible(false);
        switch (vintCommand) {
        case 1:
            sCopyCells();
            whitenSelection();
            mblnChanged = true;
            break;
        case 2:
            sCopyCells();
            break;
        case 3:
            sPasteCells();
            mblnChanged = true;
            break;
        case 4:
            whitenSelection();
            mblnChanged = true;
            break;
        default:
            break;
        }
        flxColor->setVisible(true);
        flxColor->setFocus();
    } else {
        const platform::HWND hwnd = platform::hwndOf(active);
        switch (vintCommand) {
        case 1:
            basHueloom::fSendCut(hwnd);
            break;
        case 2:
            basHueloom::fSendCopy(hwnd);
            break;
        case 3:
            basHueloom::fSendPaste(hwnd);
            break;
        case 4:
            basHueloom::fSendClear(hwnd);
            break;
        default:
            break;
        }
    }
    const bool filled = clipboardFilled(mstrClipColors);
    mnuEdit[2]->setEnabled(filled);
    if (QAction* paste = tbrButton(QStringLiteral("Paste"))) paste->setEnabled(filled);
    flxColor_Click();
    mblnBusy = false;
}

void frmHueloom::sCopyCells() {
    const int row = flxColor->Row();
    const int col = flxColor->Col();
    const int rowSel = flxColor->RowSel();
    const int colSel = flxColor->ColSel();
    const int rows = std::abs(row - rowSel) + 1;
    const int cols = std::abs(col - colSel) + 1;
    const int top = std::min(row, rowSel);
    const int left = std::min(col, colSel);
    mstrClipColors.Redim(cols - 1, rows - 1);
    for (int r = top; r < top + rows; ++r) {
        for (int c = left; c < left + cols; ++c) {
            flxColor->SetCol(c);
            flxColor->SetRow(r);
            mstrClipColors.at(c - left, r - top) = QString::number(flxColor->CellBackColor());
        }
    }
    flxColor->SetRow(row);
    flxColor->SetCol(col);
    flxColor->SetRowSel(rowSel);
    flxColor->SetColSel(colSel);
}

void frmHueloom::sPasteCells() {
    const int row = flxColor->Row();
    const int col = flxColor->Col();
    const int rowSel = flxColor->RowSel();
    const int colSel = flxColor->ColSel();
    if (clipboardFilled(mstrClipColors)) {
        for (int r = 0; r <= mstrClipColors.ubound2; ++r) {
            if (row + r >= flxColor->Rows()) continue; // clipped at the bottom edge
            for (int c = 0; c <= mstrClipColors.ubound1; ++c) {
                if (col + c >= flxColor->Cols()) continue; // clipped at the right edge
                flxColor->SetCol(col + c);
                flxColor->SetRow(row + r);
                const std::int32_t value = leadingNumber(mstrClipColors.at(c, r));
                flxColor->SetCellBackColor(value == 0 ? 1 : value);
            }
        }
    }
    flxColor->SetRow(row);
    flxColor->SetCol(col);
    flxColor->SetRowSel(rowSel);
    flxColor->SetColSel(colSel);
}
