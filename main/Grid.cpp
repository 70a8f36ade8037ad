// The palette grid: painting blocks, loading a cell's colour, and the position markers.
#include "main/frmHueloom.h"

#include "palette/PaletteCells.h"
#include "platform/base/Rounding.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"

#include <QLabel>

namespace {
// An optional argument counts only when it is given and numeric.
std::optional<double> numeric(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}
} // namespace

void frmHueloom::sSetCellColor(platform::FlexGrid& rflxGrid, std::int32_t vlngCol,
                               std::int32_t vlngRow, const QVariant& vvntCol2,
                               const QVariant& vvntRow2, const QVariant& vvntForeColor,
                               const QVariant& vvntBackColor) {
    Q_UNUSED(vlngCol); // the block always starts at the current cell
    Q_UNUSED(vlngRow);
    const platform::Cell current = m_palette->current();
    const platform::Cell corner = m_palette->corner();
    platform::Cell far = corner;
    if (const auto c2 = numeric(vvntCol2)) far.col = platform::CLng(*c2);
    if (const auto r2 = numeric(vvntRow2)) far.row = platform::CLng(*r2);
    // The text colour is the grid's own: it is written through the grid's selection, put back
    // after.
    if (const auto fore = numeric(vvntForeColor)) {
        m_palette->select(current, far);
        rflxGrid.SetCellForeColor(platform::CLng(*fore));
        m_palette->select(current, corner);
    }
    if (const auto back = numeric(vvntBackColor)) {
        m_palette->fill(platform::Block(current, far), palettecells::Color(platform::CLng(*back)));
    }
}

void frmHueloom::flxColor_Click() {
    fraColor->showColor(m_palette->currentColor().value());
}

void frmHueloom::flxColor_RowColChange() {
    flxColor_Click();
    sSetArrowPos();
}

void frmHueloom::flxColor_Scroll() {
    // Scrolling moves the current cell on the screen without changing it, so the markers follow
    // and the editor's colour stays.
    sSetArrowPos();
}

void frmHueloom::sSetArrowPos() {
    // The grid counts from 0 and the tip from 1: row 0, column 4 reads ROW：1、COL：5.
    const QString tip = tr("ROW：%1、COL：%2").arg(flxColor->Row() + 1).arg(flxColor->Col() + 1);
    // ColPos and RowPos are in twips, so the offset is added before the conversion to pixels.
    const int left = platform::twipsToPixelsX(flxColor->ColPos(flxColor->Col()) + 20);
    imgArrowCol[0]->move(left, imgArrowCol[0]->y());
    imgArrowCol[1]->move(left, imgArrowCol[1]->y());
    const int top = platform::twipsToPixelsY(flxColor->RowPos(flxColor->Row()) + 30);
    imgArrowRow[0]->move(imgArrowRow[0]->x(), top);
    imgArrowRow[1]->move(imgArrowRow[1]->x(), top);
    for (QLabel* marker : {imgArrowCol[0], imgArrowCol[1], imgArrowRow[0], imgArrowRow[1]})
        marker->setToolTip(tip);
}
