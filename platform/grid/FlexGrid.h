#pragma once

#include "platform/base/PaintColor.h"
#include "platform/grid/GridCells.h"

#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

// The palette's grid: rows and columns of cells that carry a back colour (and a text colour), a
// current cell, and a selection corner that together span the selected block. Setting a cell
// property writes every cell of the block at once. Change events run inside the setter.
class FlexGrid : public QWidget {
    Q_OBJECT

public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);
    double ColWidth(int col) const; // twips
    void SetColWidth(int col, double twips);

    // The selected block: the current cell and the selection corner.
    Block block() const;

    // The current cell. Setting either moves it (clamped into the grid), collapses the selection
    // to it, and raises RowColChange before returning when the cell changed.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    // The far corner of the selected block.
    int RowSel() const;
    void SetRowSel(int row);
    int ColSel() const;
    void SetColSel(int col);

    // Read: the current cell's colour, 0 when it has none of its own. Write: the whole block.
    std::int32_t CellBackColor() const;
    void SetCellBackColor(std::int32_t color);
    std::int32_t CellForeColor() const;
    void SetCellForeColor(std::int32_t color);

    // The first visible column (scrolling is by whole columns); setting it raises Scroll.
    int LeftCol() const;
    void SetLeftCol(int col);
    // Distance in twips from the grid's left (top) edge to the column's left (row's top) edge in
    // the present scroll position; negative for a column scrolled off to the left.
    double ColPos(int col) const;
    double RowPos(int row) const;

    // Removes every cell's colours.
    void Clear();

    // What a cell without a colour of its own shows.
    QColor BackColor() const;

    // The colour of any one cell, 0 when it has none of its own; the current cell and the
    // selection stay, and no change event is raised.
    std::int32_t CellBackColorAt(int row, int col) const;
    void SetCellBackColorAt(int row, int col, std::int32_t color);
    // The cell drawn at a point in widget pixels, or nothing off the cells.
    std::optional<Cell> cellAt(QPoint position) const;

    // Where a cell is drawn, in widget pixels (grid line on its right and bottom included); empty
    // for a cell outside the grid.
    QRect cellRect(int row, int col) const;

    // The back colours kept outside the grid from now on (null: the grid's own again). Writing a
    // back colour through the grid becomes a request to them, and the grid repaints what they
    // report changed.
    void setCells(GridCells* cells);
    void cellsChanged(const Block& cells);

    // How the cells' colours are drawn (a colour-vision simulation); the cells keep their own.
    void SetPaintColor(PaintColor paintColor);

signals:
    void RowColChange();
    void Click();
    void DblClick();
    void Scroll();
    // Button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; position in twips within the
    // grid, from the same origin as ColPos and RowPos.
    void MouseDown(int button, int shift, double x, double y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace platform
