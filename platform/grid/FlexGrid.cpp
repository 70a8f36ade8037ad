/*
 * Draws a grid of coloured cells in which one current cell and one far corner span the selected
 * block, and handles its mouse, keyboard and wheel input. The public methods forward to Impl,
 * which holds the state and does the geometry in pixels. Mouse and keys end in setCurrent or
 * setCorner, horizontal movement in setLeftCol, and changes of shape, width or size in relayout.
 * Back colours come from the grid's own cells or, once setCells has been given one, from an
 * external source that is also told of selection changes. Signals go out after the state is
 * updated, because a handler may call back into the grid.
 */
#include "platform/grid/FlexGrid.h"

#include "platform/forms/Accessible.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/grid/FlexGridAccessible.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr int kBorder = 2;               // sunken panel, as the swatch has
constexpr double kDefaultColWidth = 960; // twips, until the program sets its own
constexpr int kAutoScrollMs = 60;        // one column per tick while dragging past an edge
const QColor kGridLine(0xC0, 0xC0, 0xC0);

// A back of 0 means the cell has no colour of its own and is painted in the grid's background.
struct CellColors {
    std::int32_t back = 0;
    std::int32_t fore = 0;
};

// Fills a frame of the given thickness just inside r.
void fillFrame(QPainter& p, const QRect& r, int t, const QColor& c) {
    // QRect's right() and bottom() are the last pixel inside, hence the + 1 below. The side strips
    // leave out the corners that the top and bottom strips already cover.
    p.fillRect(QRect(r.left(), r.top(), r.width(), t), c);
    p.fillRect(QRect(r.left(), r.bottom() - t + 1, r.width(), t), c);
    p.fillRect(QRect(r.left(), r.top() + t, t, r.height() - 2 * t), c);
    p.fillRect(QRect(r.right() - t + 1, r.top() + t, t, r.height() - 2 * t), c);
}

// The sunken panel the swatch also has, drawn with fills: a stroked panel costs more than all the
// cells.
void drawSunkenBorder(QPainter& p, const QRect& r, const QPalette& pal) {
    // Each ring is one pixel thick, dark at the top and left, light at the bottom and right. The
    // top line stops one pixel short so that the top right corner belongs to the light side.
    const QColor dark = pal.color(QPalette::Dark), light = pal.color(QPalette::Light);
    for (int i = 0; i < kBorder; ++i) {
        const QRect ring = r.adjusted(i, i, -i, -i);
        p.fillRect(QRect(ring.left(), ring.top(), ring.width() - 1, 1), dark);
        p.fillRect(QRect(ring.left(), ring.top() + 1, 1, ring.height() - 2), dark);
        p.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), light);
        p.fillRect(QRect(ring.right(), ring.top(), 1, ring.height() - 1), light);
    }
}

} // namespace

// Keeps these rules between calls: rows and cols are at least 1, cells holds rows * cols entries,
// widths holds cols entries, and the current cell, the far corner and leftCol lie within the grid.
// The geometry below indexes without checking and relies on them.
struct FlexGrid::Impl {
    explicit Impl(FlexGrid* owner) : q(owner) {}

    FlexGrid* q;
    int rows = 2;
    int cols = 2;
    std::vector<CellColors> cells = std::vector<CellColors>(4);
    GridCells* source = nullptr; // where the back colours are kept, when not here
    std::vector<double> widths = std::vector<double>(2, kDefaultColWidth);
    // row and col are the current cell, the fixed end of the selection; rowSel and colSel are its
    // opposite corner and may lie on either side of it.
    int row = 0, col = 0, rowSel = 0, colSel = 0, leftCol = 0;

    QScrollBar* bar = nullptr;
    QTimer* autoScroll = nullptr;
    // -1 scrolls towards the first column, 1 towards the last, 0 means no scrolling.
    int autoDirection = 0;
    QPoint dragPos;
    bool dragging = false; // a left press on a cell, not yet released
    PaintColor paintColor;
    // Wheel movement too small for a whole notch, carried over to the next event.
    int wheelRest = 0;

    // Column left edges in pixels from column 0, recomputed when widths or the screen's scale move.
    mutable std::vector<int> colLeft;
    // The twips per pixel colLeft was computed with; a different value now means the cache is
    // stale.
    mutable double colLeftTpp = 0;
    mutable bool colLeftDirty = true;

    // Cells lie row after row, so with 5 columns row 1, column 2 is entry 7. The stride is cols,
    // so cols must not change before cells is rebuilt.
    CellColors& at(int r, int c) { return cells[static_cast<size_t>(r) * cols + c]; }
    const CellColors& at(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
    // Cell takes the column first, the reverse of the (row, column) order used by the methods
    // here.
    std::int32_t backAt(int r, int c) const {
        return source ? source->backColor(Cell{c, r}) : at(r, c).back;
    }
    void tellSelection() const {
        if (source) source->selectionMoved(Cell{col, row}, Cell{colSel, rowSel});
    }

    // Has cols + 1 entries, the last being the total width: two columns of 960 twips at 15 twips a
    // pixel give 0, 64, 128. Widths are not negative, so the entries never decrease, which the
    // binary search in columnAt needs. The reference is to the cache itself, which a later call
    // may refill.
    const std::vector<int>& lefts() const {
        const double tpp = Screen::TwipsPerPixelX();
        if (colLeftDirty || tpp != colLeftTpp) {
            colLeft.assign(static_cast<size_t>(cols) + 1, 0);
            for (int c = 0; c < cols; ++c)
                colLeft[c + 1] = colLeft[c] + std::max(0, twipsToPixelsX(widths[c]));
            colLeftTpp = tpp;
            colLeftDirty = false;
        }
        return colLeft;
    }

    QRect area() const { return q->rect().adjusted(kBorder, kBorder, -kBorder, -kBorder); }

    // Smallest first column that still shows the last column whole.
    int maxLeftCol() const {
        // Five columns of 64 pixels in a width of 200 give 2, as columns 2 to 4 take 192 and one
        // more would take 256. Starting from the last column keeps that one reachable even when it
        // is wider than the view.
        const auto& l = lefts();
        const int width = area().width();
        int left = cols - 1;
        while (left > 0 && l[cols] - l[left - 1] <= width)
            --left;
        return left;
    }

    // The bar takes height and no width, so maxLeftCol can be worked out before it is known
    // whether the bar shows.
    bool barNeeded() const { return maxLeftCol() > 0; }

    int barHeight() const {
        return q->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    }

    QRect cellArea() const {
        QRect a = area();
        if (barNeeded()) a.setBottom(a.bottom() - barHeight());
        return a;
    }

    // Columns scrolled off to the left get an x before the cell area; c may be cols, which gives
    // the right edge of the last column.
    int colX(int c, const QRect& ca) const {
        const auto& l = lefts();
        return ca.left() + l[c] - l[leftCol];
    }
    // Rows share the height evenly, so they always fill it exactly.
    int rowY(int r, const QRect& ca) const {
        // The product is taken in 64 bits so that it cannot overflow. A height of 100 in 3 rows
        // puts the edges at 0, 33, 66 and 100, the last one for r equal to rows.
        return ca.top() +
               static_cast<int>(static_cast<long long>(r) * std::max(0, ca.height()) / rows);
    }

    // Column under x with x clamped into the columns (never a column left of leftCol).
    int columnAt(int x, const QRect& ca) const {
        const auto& l = lefts();
        const int offset = std::max(0, x - ca.left()) + l[leftCol];
        // The first edge beyond the offset is the column's right edge, so the column is one before
        // it. A column of width 0 is passed over: with edges 0, 64, 64, 128 an offset of 64 finds
        // column 2.
        const int c =
            static_cast<int>(std::upper_bound(l.begin(), l.end(), offset) - l.begin()) - 1;
        return std::clamp(c, leftCol, cols - 1);
    }
    int rowAt(int y, const QRect& ca) const {
        if (ca.height() <= 0) return 0;
        // The division is an estimate, since rowY rounds down, and the loops below settle it. With
        // a height of 100 and 3 rows, pixel 33 gives 33 * 3 / 100 = 0, but row 1 starts at 33, so
        // the first loop moves on to 1.
        int r = static_cast<int>(static_cast<long long>(std::max(0, y - ca.top())) * rows /
                                 ca.height());
        r = std::clamp(r, 0, rows - 1);
        while (r + 1 < rows && rowY(r + 1, ca) <= y)
            ++r;
        while (r > 0 && rowY(r, ca) > y)
            --r;
        return r;
    }
    bool onCell(const QPoint& p, const QRect& ca) const {
        // The empty space right of the last column is in the cell area but on no cell.
        return ca.contains(p) && p.x() < colX(cols, ca);
    }

    QRect cellRect(int r, int c, const QRect& ca) const {
        const int x = colX(c, ca), y = rowY(r, ca);
        // The size runs to where the next cell starts, so neighbours meet without gaps; the last
        // pixel on the right and at the bottom is the grid line.
        return QRect(x, y, colX(c + 1, ca) - x, rowY(r + 1, ca) - y);
    }

    Block block() const { return Block(Cell{col, row}, Cell{colSel, rowSel}); }
    QRect blockRect(const Block& b, const QRect& ca) const {
        return cellRect(b.top(), b.left(), ca).united(cellRect(b.bottom(), b.right(), ca));
    }
    // The outline sits on the grid lines around the block and reaches three pixels in.
    static QRect outlineRect(const QRect& blockPixels) {
        return blockPixels.adjusted(-1, -1, 0, 0);
    }

    // What the selection and the focus frame cover now; repainted before and after each change.
    QRegion selectionRegion() const {
        // Takes the three pixels of the outline as a ring and adds the whole current cell for its
        // focus frame. The inside of a large block is left out, as its cells look the same
        // selected or not.
        const QRect ca = cellArea();
        const QRect outer = outlineRect(blockRect(block(), ca));
        QRegion r = QRegion(outer).subtracted(QRegion(outer.adjusted(3, 3, -3, -3)));
        r += cellRect(row, col, ca);
        return r.intersected(ca);
    }

    // Gives leftCol even when that column alone is wider than the view, so the result is never
    // left of the first column shown.
    int lastWholeColumn() const {
        const auto& l = lefts();
        const int width = cellArea().width();
        int c = leftCol;
        while (c + 1 < cols && l[c + 2] - l[leftCol] <= width)
            ++c;
        return c;
    }

    void syncBar() {
        const int maxLeft = maxLeftCol();
        const bool needed = maxLeft > 0;
        if (needed) {
            const QRect a = area();
            const int h = barHeight();
            bar->setGeometry(a.left(), a.bottom() - h + 1, a.width(), h);
            // Without the blocker, setRange and setValue could emit valueChanged and lead back
            // into setLeftCol. The range is set first because setValue clamps to it.
            const QSignalBlocker block(bar);
            bar->setRange(0, maxLeft);
            bar->setPageStep(std::max(1, lastWholeColumn() - leftCol + 1));
            bar->setValue(leftCol);
        }
        bar->setVisible(needed);
    }

    // After a change of shape, widths or size: the first column back into range, bar and all cells
    // redrawn.
    void relayout() {
        const int left = std::min(leftCol, maxLeftCol());
        const bool scrolled = left != leftCol;
        // Set before syncBar, which reads it for the page step and the bar's value.
        leftCol = left;
        syncBar();
        q->update();
        if (scrolled) emit q->Scroll();
    }

    // Going from column 2 to 3 with 64 pixel columns gives a dx of -64: the picture already drawn
    // moves left and just the strip uncovered needs painting. An unchanged column returns early,
    // without a Scroll signal.
    void setLeftCol(int c) {
        c = std::clamp(c, 0, maxLeftCol());
        if (c == leftCol) return;
        const auto& l = lefts();
        const int dx = l[leftCol] - l[c];
        leftCol = c;
        syncBar();
        q->scroll(dx, 0, cellArea());
        emit q->Scroll();
    }

    void ensureColumnVisible(int c) {
        if (c < leftCol) {
            setLeftCol(c);
            return;
        }
        const auto& l = lefts();
        const int width = cellArea().width();
        // Moves the first column on just far enough to show c whole, and stops at c itself when c
        // is wider than the view.
        int left = leftCol;
        while (left < c && l[c + 1] - l[left] > width)
            ++left;
        setLeftCol(left);
    }

    // The current cell, with the selection collapsed onto it; RowColChange only when it moved.
    // A hidden grid is painted whole when it is shown again: while the program walks its cells
    // with the grid hidden, no region needs working out.
    void updateSelection() {
        if (q->isVisible()) q->update(selectionRegion());
    }

    // The region is invalidated before the move for the old outline and after it for the new one.
    // Calling it for the current cell while a block is selected still collapses the block.
    void setCurrent(int r, int c) {
        r = std::clamp(r, 0, rows - 1);
        c = std::clamp(c, 0, cols - 1);
        const bool moved = r != row || c != col;
        if (!moved && rowSel == r && colSel == c) return;
        updateSelection();
        row = rowSel = r;
        col = colSel = c;
        tellSelection();
        updateSelection();
        accessible::CurrentCellMoved(*q);
        if (moved) emit q->RowColChange();
    }

    // Moves the far corner and leaves the current cell where it is, so no RowColChange follows.
    void setCorner(int r, int c) {
        r = std::clamp(r, 0, rows - 1);
        c = std::clamp(c, 0, cols - 1);
        if (r == rowSel && c == colSel) return;
        updateSelection();
        rowSel = r;
        colSel = c;
        tellSelection();
        updateSelection();
        accessible::SelectionChanged(*q);
    }

    template <typename Member> void fillBlock(Member member, std::int32_t value) {
        const Block b = block();
        // Back colours held by a source are written there and nothing is redrawn here; the public
        // cellsChanged is the way to have the cells repainted.
        if (source && member == &CellColors::back) return source->setBackColor(b, value);
        bool changed = false;
        b.forEachInFileOrder([&](Cell cell) {
            std::int32_t& v = at(cell.row, cell.col).*member;
            // Compared before v is overwritten. A block already in this colour causes no repaint
            // and no accessibility notice.
            changed = changed || v != value;
            v = value;
        });
        if (changed && member == &CellColors::back) cellsChanged(b);
    }

    void cellsChanged(const Block& b) {
        if (q->isVisible()) q->update(blockRect(b, cellArea()));
        accessible::CellsChanged(*q, b);
    }

    void reshape(int newRows, int newCols) {
        // At least one row and column remain: rowY divides by rows, and maxLeftCol starts from
        // cols - 1.
        newRows = std::max(1, newRows);
        newCols = std::max(1, newCols);
        if (newRows == rows && newCols == cols) return;
        // The overlap is copied while rows and cols still have their old values, since at() uses
        // cols as stride. Going from 2 to 3 columns, the first cell of row 1 moves from entry 2 to
        // entry 3. New cells start at 0.
        std::vector<CellColors> next(static_cast<size_t>(newRows) * newCols);
        for (int r = 0; r < std::min(rows, newRows); ++r)
            for (int c = 0; c < std::min(cols, newCols); ++c)
                next[static_cast<size_t>(r) * newCols + c] = at(r, c);
        cells = std::move(next);
        widths.resize(static_cast<size_t>(newCols), kDefaultColWidth);
        const int oldRow = row, oldCol = col;
        rows = newRows;
        cols = newCols;
        // The cached edges have one entry per old column and must not be read with the new cols.
        colLeftDirty = true;
        row = std::min(row, rows - 1);
        col = std::min(col, cols - 1);
        rowSel = std::min(rowSel, rows - 1);
        colSel = std::min(colSel, cols - 1);
        leftCol = std::min(leftCol, cols - 1);
        relayout();
        tellSelection();
        if (row != oldRow || col != oldCol) emit q->RowColChange();
    }

    // Dragging: the corner follows the pointer; past the left or right edge the grid scrolls.
    void dragTo(const QPoint& p) {
        // Kept for the timer, which goes on scrolling while the pointer rests outside and sends no
        // moves.
        dragPos = p;
        const QRect ca = cellArea();
        autoDirection = 0;
        if (p.x() < ca.left() && leftCol > 0)
            autoDirection = -1;
        else if (p.x() > ca.right() && leftCol < maxLeftCol())
            autoDirection = 1;
        if (autoDirection == 0) {
            autoScroll->stop();
            setCorner(rowAt(p.y(), ca), columnAt(p.x(), ca));
            return;
        }
        // The first step is taken at once and later ones by the timer. Further moves while it runs
        // just update the position and direction, so shaking the mouse does not speed up the
        // scrolling.
        if (!autoScroll->isActive()) {
            autoScroll->start();
            stepAutoScroll();
        }
    }

    void stepAutoScroll() {
        if (!dragging || autoDirection == 0) {
            autoScroll->stop();
            return;
        }
        setLeftCol(leftCol + autoDirection);
        // The corner goes to the column at the edge being scrolled towards, so the selection grows
        // with each column revealed.
        const int c = autoDirection < 0 ? leftCol : lastWholeColumn();
        setCorner(rowAt(dragPos.y(), cellArea()), c);
        if (leftCol == 0 || leftCol == maxLeftCol()) autoScroll->stop();
    }

    void endDrag() {
        dragging = false;
        autoDirection = 0;
        autoScroll->stop();
    }

    double twipsX(int px) const { return px * Screen::TwipsPerPixelX(); }
    double twipsY(int px) const { return px * Screen::TwipsPerPixelY(); }

    // MouseDown first; false when its handler did away with the grid.
    bool reportMouseDown(QMouseEvent* e) {
        // QPointer turns null if a handler deletes the grid; the caller must then touch no member.
        // Positions are reported in twips from the top left of the cell area, not of the widget.
        QPointer<FlexGrid> alive(q);
        const QRect ca = cellArea();
        const QPoint p = e->position().toPoint();
        emit q->MouseDown(MouseButtonCode(e->button()), ShiftState(e->modifiers()),
                          twipsX(p.x() - ca.left()), twipsY(p.y() - ca.top()));
        return !alive.isNull();
    }

    // The cell (column, row) a press acts on, after its MouseDown: only the left button acts on
    // cells, the right one is left to the pop-up menu.
    std::optional<Cell> leftPressCell(QMouseEvent* e) {
        if (!reportMouseDown(e) || e->button() != Qt::LeftButton) return std::nullopt;
        // Worked out after MouseDown, whose handler may have scrolled or reshaped the grid.
        const QRect ca = cellArea();
        const QPoint p = e->position().toPoint();
        if (!onCell(p, ca)) return std::nullopt;
        return Cell{columnAt(p.x(), ca), rowAt(p.y(), ca)};
    }
};

FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent), d(std::make_unique<Impl>(this)) {
    accessible::Install();
    accessible::InstallFlexGridFactory();
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background first, so paintEvent has to cover each pixel it is asked
    // for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    d->bar = new QScrollBar(Qt::Horizontal, this);
    d->bar->setFocusPolicy(Qt::NoFocus); // part of the grid, as in a list box
    d->bar->setSingleStep(1);
    d->bar->hide();
    // syncBar blocks the bar's signals, so this hears of changes made through the bar itself, not
    // of the grid's own.
    connect(d->bar, &QScrollBar::valueChanged, this, [this](int v) { d->setLeftCol(v); });
    d->autoScroll = new QTimer(this);
    d->autoScroll->setInterval(kAutoScrollMs);
    connect(d->autoScroll, &QTimer::timeout, this, [this] { d->stepAutoScroll(); });
}

// Defined here, where Impl is complete, as the unique_ptr needs to delete it.
FlexGrid::~FlexGrid() = default;

int FlexGrid::Rows() const {
    return d->rows;
}
void FlexGrid::SetRows(int rows) {
    d->reshape(rows, d->cols);
}
int FlexGrid::Cols() const {
    return d->cols;
}
void FlexGrid::SetCols(int cols) {
    d->reshape(d->rows, cols);
}

double FlexGrid::ColWidth(int col) const {
    return col >= 0 && col < d->cols ? d->widths[col] : 0.0;
}

// Column -1 stands for every column, as in the grid the program was written for.
void FlexGrid::SetColWidth(int col, double twips) {
    if (col < -1 || col >= d->cols) return;
    // A negative width becomes 0, which hides the column: it is neither painted nor found under
    // the pointer.
    twips = std::max(0.0, twips);
    if (col == -1)
        std::fill(d->widths.begin(), d->widths.end(), twips);
    else
        d->widths[col] = twips;
    d->colLeftDirty = true;
    d->relayout();
}

Block FlexGrid::block() const {
    return d->block();
}

int FlexGrid::Row() const {
    return d->row;
}
// Collapses the selection onto the new cell, so a block is selected by setting Row and Col first
// and RowSel and ColSel after.
void FlexGrid::SetRow(int row) {
    d->setCurrent(row, d->col);
}
int FlexGrid::Col() const {
    return d->col;
}
void FlexGrid::SetCol(int col) {
    d->setCurrent(d->row, col);
}
int FlexGrid::RowSel() const {
    return d->rowSel;
}
void FlexGrid::SetRowSel(int row) {
    d->setCorner(row, d->colSel);
}
int FlexGrid::ColSel() const {
    return d->colSel;
}
void FlexGrid::SetColSel(int col) {
    d->setCorner(d->rowSel, col);
}

std::int32_t FlexGrid::CellBackColor() const {
    return d->backAt(d->row, d->col);
}
// Fills the whole selected block, whereas reading gives the current cell's colour alone.
void FlexGrid::SetCellBackColor(std::int32_t color) {
    d->fillBlock(&CellColors::back, color);
}
std::int32_t FlexGrid::CellForeColor() const {
    return d->at(d->row, d->col).fore;
}
void FlexGrid::SetCellForeColor(std::int32_t color) {
    d->fillBlock(&CellColors::fore, color);
}

int FlexGrid::LeftCol() const {
    return d->leftCol;
}
void FlexGrid::SetLeftCol(int col) {
    d->setLeftCol(col);
}

// Negative for a column scrolled off to the left; col may equal the number of columns, which gives
// the right edge of the last.
double FlexGrid::ColPos(int col) const {
    const auto& l = d->lefts();
    col = std::clamp(col, 0, d->cols);
    return d->twipsX(l[col] - l[d->leftCol]);
}

double FlexGrid::RowPos(int row) const {
    const QRect ca = d->cellArea();
    row = std::clamp(row, 0, d->rows);
    return d->twipsY(d->rowY(row, ca) - ca.top());
}

void FlexGrid::Clear() {
    const Block all(Cell{0, 0}, Cell{d->cols - 1, d->rows - 1});
    if (d->source) d->source->setBackColor(all, 0);
    // Done with a source too, because the fore colours are kept here in either case.
    std::fill(d->cells.begin(), d->cells.end(), CellColors{});
    if (d->source) return;
    update(d->cellArea());
    accessible::CellsChanged(*this, all);
}

QColor FlexGrid::BackColor() const {
    return palette().color(QPalette::Base);
}

// Positions outside the grid read as 0 and are ignored when written; they are not clamped as in
// SetRow and SetCol.
std::int32_t FlexGrid::CellBackColorAt(int row, int col) const {
    if (row < 0 || row >= d->rows || col < 0 || col >= d->cols) return 0;
    return d->backAt(row, col);
}

void FlexGrid::SetCellBackColorAt(int row, int col, std::int32_t color) {
    if (row < 0 || row >= d->rows || col < 0 || col >= d->cols) return;
    if (d->source) return d->source->setBackColor(Block(Cell{col, row}), color);
    std::int32_t& v = d->at(row, col).back;
    if (v == color) return;
    v = color;
    d->cellsChanged(Block(Cell{col, row}));
}

// The grid does not own the source, which must stay alive until another or nullptr is set; nullptr
// returns to the grid's own colours. The source learns the present selection at once.
void FlexGrid::setCells(GridCells* cells) {
    d->source = cells;
    d->tellSelection();
    update(d->cellArea());
}

void FlexGrid::cellsChanged(const Block& cells) {
    d->cellsChanged(cells);
}

std::optional<Cell> FlexGrid::cellAt(QPoint position) const {
    const QRect ca = d->cellArea();
    if (!d->onCell(position, ca)) return std::nullopt;
    return Cell{d->columnAt(position.x(), ca), d->rowAt(position.y(), ca)};
}

QRect FlexGrid::cellRect(int row, int col) const {
    if (row < 0 || row >= d->rows || col < 0 || col >= d->cols) return {};
    return d->cellRect(row, col, d->cellArea());
}

// Applied while painting, to the cell colours and the background; the stored colours stay as they
// are. An empty function paints them unchanged.
void FlexGrid::SetPaintColor(PaintColor paintColor) {
    d->paintColor = std::move(paintColor);
    update();
}

void FlexGrid::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect ca = d->cellArea();
    const QRect dirty = e->rect().intersected(ca);
    if (!dirty.isEmpty()) {
        const int cellsRight = d->colX(d->cols, ca);
        if (cellsRight <= dirty.right())
            p.fillRect(
                QRect(QPoint(std::max(cellsRight, dirty.left()), dirty.top()), dirty.bottomRight()),
                palette().color(QPalette::Window));
        const QRect cellsDirty =
            dirty.intersected(QRect(ca.left(), ca.top(), cellsRight - ca.left(), ca.height()));
        if (!cellsDirty.isEmpty()) {
            const auto& l = d->lefts();
            // The x of column 0, which lies left of the widget once the grid is scrolled; adding
            // l[c] gives any column's x.
            const int origin = ca.left() - l[d->leftCol];
            const auto shown = [this](const QColor& c) {
                return d->paintColor ? toQColor(d->paintColor(fromQColor(c))) : c;
            };
            const QColor none = shown(BackColor());
            const int c0 = d->columnAt(cellsDirty.left(), ca),
                      c1 = d->columnAt(cellsDirty.right(), ca);
            const int r0 = d->rowAt(cellsDirty.top(), ca), r1 = d->rowAt(cellsDirty.bottom(), ca);
            // Grid lines show where the cells leave their right and bottom pixel uncovered: one
            // wide fill is far cheaper than a thin rectangle per line.
            p.fillRect(cellsDirty, kGridLine);
            for (int r = r0; r <= r1; ++r) {
                // One pixel less than the row's height leaves the grid line showing; a row or
                // column with nothing left after that is skipped.
                const int y = d->rowY(r, ca), h = d->rowY(r + 1, ca) - y - 1;
                if (h <= 0) continue;
                for (int c = c0; c <= c1; ++c) {
                    const int w = l[c + 1] - l[c] - 1;
                    if (w <= 0) continue;
                    const std::int32_t v = d->backAt(r, c);
                    p.fillRect(QRect(origin + l[c], y, w, h), v == 0 ? none : shown(toQColor(v)));
                }
            }
        }
        // A dark frame with a light rim inside reads on any cell colour.
        p.setClipRect(dirty);
        const QRect outer = Impl::outlineRect(d->blockRect(d->block(), ca));
        fillFrame(p, outer, 2, Qt::black);
        fillFrame(p, outer.adjusted(2, 2, -2, -2), 1, Qt::white);
        if (hasFocus()) {
            const QRect cell = d->cellRect(d->row, d->col, ca);
            // The half pixel puts the centre of the one-pixel pen on whole pixels. The solid white
            // line under the dotted black one fills the gaps between dots, so the frame shows on
            // any colour.
            const QRectF focus = QRectF(cell.adjusted(3, 3, -4, -4)).adjusted(0.5, 0.5, -0.5, -0.5);
            if (focus.width() > 0 && focus.height() > 0) {
                p.setPen(QPen(Qt::white, 1));
                p.drawRect(focus);
                p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                p.drawRect(focus);
            }
        }
        p.setClipping(false);
    }
    if (!ca.contains(e->rect())) drawSunkenBorder(p, rect(), palette());
}

void FlexGrid::mousePressEvent(QMouseEvent* e) {
    const auto cell = d->leftPressCell(e);
    if (!cell) return;
    d->dragging = true;
    if (e->modifiers() & Qt::ShiftModifier)
        d->setCorner(cell->row, cell->col);
    else
        d->setCurrent(cell->row, cell->col);
}

void FlexGrid::mouseMoveEvent(QMouseEvent* e) {
    if (!d->dragging) return;
    if (!(e->buttons() & Qt::LeftButton)) { // the release went to a pop-up or dialog
        d->endDrag();
        return;
    }
    d->dragTo(e->position().toPoint());
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !d->dragging) return;
    // The drag ends before Click goes out, so a handler that opens a dialog does not leave the
    // grid dragging.
    d->endDrag();
    if (rect().contains(e->position().toPoint())) emit Click();
}

// The second press of a double-click: its Click came with the first release.
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    const auto cell = d->leftPressCell(e);
    if (!cell) return;
    // The second press starts no drag, so moving the mouse before its release selects nothing and
    // that release gives no Click.
    d->endDrag();
    if (!(e->modifiers() & Qt::ShiftModifier)) d->setCurrent(cell->row, cell->col);
    emit DblClick();
}

void FlexGrid::keyPressEvent(QKeyEvent* e) {
    const bool extend = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    if (e->modifiers() & Qt::AltModifier) {
        QWidget::keyPressEvent(e);
        return;
    }
    // With Shift the key moves the far corner from where it stands, without Shift the current
    // cell.
    int r = extend ? d->rowSel : d->row;
    int c = extend ? d->colSel : d->col;
    switch (e->key()) {
    case Qt::Key_Left:
        --c;
        break;
    case Qt::Key_Right:
        ++c;
        break;
    case Qt::Key_Up:
        --r;
        break;
    case Qt::Key_Down:
        ++r;
        break;
    case Qt::Key_Home:
        c = 0;
        if (ctrl) r = 0;
        break;
    case Qt::Key_End:
        c = d->cols - 1;
        if (ctrl) r = d->rows - 1;
        break;
    case Qt::Key_PageUp:
        r = 0;
        break; // every row is always in view
    case Qt::Key_PageDown:
        r = d->rows - 1;
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    r = std::clamp(r, 0, d->rows - 1);
    c = std::clamp(c, 0, d->cols - 1);
    // Scroll first, so that RowColChange finds the cell where it will stay.
    d->ensureColumnVisible(c);
    if (extend)
        d->setCorner(r, c);
    else
        d->setCurrent(r, c);
}

void FlexGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A wider grid can show more columns, so the first column may have to move back.
    d->relayout();
}

void FlexGrid::wheelEvent(QWheelEvent* e) {
    const QPoint a = e->angleDelta();
    // The larger of the two axes counts, and 120 units make a notch. Three events of 50 add up to
    // 150: one notch is used and 30 stay for the next event. Division rounds towards zero, so
    // turning the other way behaves alike.
    d->wheelRest += std::abs(a.x()) > std::abs(a.y()) ? a.x() : a.y();
    const int notches = d->wheelRest / 120;
    d->wheelRest -= notches * 120;
    const int before = d->leftCol;
    if (notches != 0) d->setLeftCol(d->leftCol - notches * QApplication::wheelScrollLines());
    // At either end the event is left unaccepted, so that a parent widget can scroll instead.
    e->setAccepted(notches == 0 || d->leftCol != before);
}

void FlexGrid::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // The focus frame is drawn just while the grid has the focus, so the current cell must be
    // repainted.
    update(d->selectionRegion());
    accessible::CurrentCellMoved(*this); // the screen reader moves on to the current cell
}

void FlexGrid::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update(d->selectionRegion());
}

} // namespace platform
