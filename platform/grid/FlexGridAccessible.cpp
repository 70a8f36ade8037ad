/*
 * Presents a FlexGrid to assistive technology as a table whose children are its cells. Qt's
 * factory call makes a TableInterface for the grid, which creates a CellInterface when a cell is
 * first asked for and hands back the same one afterwards. A cell stores only its grid, row and
 * column, and reads its colour, position and state from the grid at each query. The notification
 * functions report moves, selection and colour changes to Qt, and do nothing while accessibility
 * is inactive. InstallFlexGridFactory has to run before Qt is first asked for a grid's interface,
 * or Qt caches a plain widget interface for that grid.
 */
#include "platform/grid/FlexGridAccessible.h"

#include "platform/forms/Accessible.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace platform::accessible {

namespace {

// The context of these texts for translators.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(FlexGrid)
};

// The colour text a grid was given rides along as a child object, which goes with the grid.
class ColorTextHolder final : public QObject {
public:
    ColorTextHolder(QObject* grid, CellColorText text) : QObject(grid), m_text(std::move(text)) {}
    const CellColorText& text() const { return m_text; }

private:
    CellColorText m_text;
};

// A holder's function receives the raw value, so it has to handle 0 (no colour of its own) itself.
// Only the fallback below replaces 0 with the grid's back colour.
QString cellColorText(const FlexGrid& grid, std::int32_t back) {
    for (QObject* child : grid.children())
        if (auto* holder = dynamic_cast<ColorTextHolder*>(child)) return holder->text()(back);
    return ColorText(back == 0 ? fromQColor(grid.BackColor()) : back);
}

class CellInterface final : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellInterface(FlexGrid* grid, int row, int col) : m_grid(grid), m_row(row), m_col(col) {}

    // A cell's interface can outlive its place in the grid: after the grid shrinks it turns
    // invalid, and it is valid again if the grid grows back. Negative indexes are not tested here
    // because TableInterface::cell() refuses them before constructing a cell.
    bool isValid() const override {
        return m_grid && m_row < m_grid->Rows() && m_col < m_grid->Cols();
    }
    // A cell has no QObject behind it, so Qt cannot look it up by object. That is why cells are
    // registered by hand and found again through their ids.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_grid && m_grid->window() ? m_grid->window()->windowHandle() : nullptr;
    }
    // The query returns the interface Qt has cached for the grid, so each cell of a grid reports
    // the same table. TableInterface::indexOfChild compares against that pointer.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
        case QAccessible::Name:
            // Positions are spoken from 1, so row 0, column 2 reads as column 3, row 1. The colour
            // text is inserted last, so a percent sign in it is not taken for a placeholder.
            return Texts::tr("列 %1、行 %2、%3")
                .arg(m_col + 1)
                .arg(m_row + 1)
                .arg(cellColorText(*m_grid, m_grid->CellBackColorAt(m_row, m_col)));
        case QAccessible::Value:
            return cellColorText(*m_grid, m_grid->CellBackColorAt(m_row, m_col));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = m_grid->cellRect(m_row, m_col);
        // Only the corner needs converting from widget to screen coordinates; the size is the same
        // in both.
        return QRect(m_grid->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.focusable = true;
        s.selectable = true;
        s.selected = isSelected();
        const bool current = m_row == m_grid->Row() && m_col == m_grid->Col();
        // Focused needs keyboard focus on the grid as well, while active marks the current cell
        // even when the focus is elsewhere.
        s.focused = current && m_grid->hasFocus();
        s.active = current;
        const QRect r = m_grid->cellRect(m_row, m_col);
        if (!m_grid->isVisible()) s.invisible = true;
        // The centre decides: a partly scrolled cell counts as on screen as long as its middle is
        // inside the widget.
        if (!m_grid->rect().contains(r.center())) s.offscreen = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast must come before the conversion to void*, because with two base classes the
        // table cell part sits at a different address from this.
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override {
        if (!isValid()) return false;
        // Cell takes the column first, the reverse of the row, column order used by the functions
        // here.
        return m_grid->block().contains(Cell{m_col, m_row});
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_col; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Becomes null when the grid is destroyed, which isValid() then reports.
    QPointer<FlexGrid> m_grid;
    int m_row;
    int m_col;
};

class TableInterface final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableInterface(FlexGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~TableInterface() override {
        // Qt's registry holds the cell interfaces, so they are removed through it by id and not
        // with delete.
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    FlexGrid* grid() const { return static_cast<FlexGrid*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        // Other requests go to the base class so that what a plain widget offers, such as its
        // actions, stays available.
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) s = Texts::tr("パレット");
        return s;
    }

    // The cells row by row, then the grid's own scroll bar.
    int cellCount() const { return grid()->Rows() * grid()->Cols(); }
    // With 4 rows and 5 columns the cells take indexes 0 to 19 and the first child widget gets 20.
    // The colour text holder is a plain QObject, not a widget, and so is not counted.
    int childCount() const override { return cellCount() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0) return nullptr;
        const int cols = grid()->Cols();
        // With 5 columns, index 13 is row 2, column 3. A grid without columns has no cells, so the
        // division is never reached with 0.
        if (index < cellCount()) return cell(index / cols, index % cols);
        return QAccessibleWidget::child(index - cellCount());
    }
    // The inverse of child(): row 2, column 3 of 5 columns gives 13. A cell that belongs to
    // another grid's table yields -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (auto* c = const_cast<QAccessibleInterface*>(child)->tableCellInterface()) {
            if (c->table() != this) return -1;
            return c->rowIndex() * grid()->Cols() + c->columnIndex();
        }
        const int i = QAccessibleWidget::indexOfChild(child);
        // Not found has to stay -1; adding the cell count to it would name the last cell.
        return i < 0 ? -1 : cellCount() + i;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = grid()->mapFromGlobal(QPoint(x, y));
        if (const auto at = grid()->cellAt(local)) return cell(at->row, at->col);
        // Points off the cells, such as those on the scroll bar, are left to the base class.
        return QAccessibleWidget::childAt(x, y);
    }
    QAccessibleInterface* focusChild() const override {
        if (!grid()->hasFocus()) return nullptr;
        return cell(grid()->Row(), grid()->Col());
    }

    // Cells keep their identity for as long as the grid's interface lives, as a screen reader
    // expects of the objects it was told about.
    QAccessibleInterface* cell(int row, int col) const {
        if (row < 0 || col < 0 || row >= grid()->Rows() || col >= grid()->Cols()) return nullptr;
        // Row in the high 16 bits, column in the low 16: row 2, column 3 gives 131075. Keys are
        // unique while both stay below 65536.
        const quint32 key = (static_cast<quint32>(row) << 16) | static_cast<quint32>(col);
        auto it = m_cells.constFind(key);
        if (it != m_cells.constEnd()) return QAccessible::accessibleInterface(*it);
        auto* iface = new CellInterface(grid(), row, col);
        // Registering hands ownership to Qt, and must happen once per interface; the stored id is
        // what later calls look up.
        m_cells.insert(key, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }
    // A cell that a screen reader has already been told about, else none.
    QAccessibleInterface* knownCell(int row, int col) const {
        // Must pack the key exactly as cell() does.
        const quint32 key = (static_cast<quint32>(row) << 16) | static_cast<quint32>(col);
        auto it = m_cells.constFind(key);
        return it == m_cells.constEnd() ? nullptr : QAccessible::accessibleInterface(*it);
    }

    Block block() const { return grid()->block(); }

    // --- the table ---
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return cell(row, column); }
    int columnCount() const override { return grid()->Cols(); }
    int rowCount() const override { return grid()->Rows(); }
    QString columnDescription(int column) const override {
        return Texts::tr("列 %1").arg(column + 1);
    }
    QString rowDescription(int row) const override { return Texts::tr("行 %1").arg(row + 1); }

    int selectedCellCount() const override { return block().size(); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        // Creates and registers an interface for each cell of the block that has none yet.
        block().forEachInReadingOrder([&](Cell at) { cells.append(cell(at.row, at.col)); });
        return cells;
    }
    // A column counts as selected when the block holds it whole, a row likewise.
    QList<int> selectedColumns() const override {
        QList<int> columns;
        const Block b = block();
        // With 4 rows and 5 columns, a block over rows 0 to 3 and columns 1 to 2 gives columns 1
        // and 2 here, and no rows from selectedRows().
        if (b.top() == 0 && b.bottom() == grid()->Rows() - 1)
            for (int c = b.left(); c <= b.right(); ++c)
                columns.append(c);
        return columns;
    }
    QList<int> selectedRows() const override {
        QList<int> rows;
        const Block b = block();
        if (b.left() == 0 && b.right() == grid()->Cols() - 1)
            for (int r = b.top(); r <= b.bottom(); ++r)
                rows.append(r);
        return rows;
    }
    int selectedColumnCount() const override { return static_cast<int>(selectedColumns().size()); }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    bool isColumnSelected(int column) const override { return selectedColumns().contains(column); }
    bool isRowSelected(int row) const override { return selectedRows().contains(row); }
    // The block is chosen with the keys and the mouse, as a sighted user chooses it.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing to update, since the row and column counts are read from the grid at each call.
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    // Mutable because the const lookups fill it on demand.
    mutable QHash<quint32, QAccessible::Id> m_cells;
};

// Checking for activity first avoids building interfaces that nobody reads. The result is also
// null when Qt holds some other kind of interface for the grid.
TableInterface* tableOf(FlexGrid& grid) {
    if (!QAccessible::isActive()) return nullptr;
    return dynamic_cast<TableInterface*>(QAccessible::queryAccessibleInterface(&grid));
}

} // namespace

QAccessibleInterface* CreateFlexGridInterface(QObject* grid) {
    auto* g = qobject_cast<FlexGrid*>(grid);
    return g ? new TableInterface(g) : nullptr;
}

void SetCellColorText(FlexGrid& grid, CellColorText text) {
    for (QObject* child : grid.children())
        if (auto* holder = dynamic_cast<ColorTextHolder*>(child)) delete holder;
    // No pointer is kept: the grid as parent owns the holder, and cellColorText finds it among the
    // grid's children.
    new ColorTextHolder(&grid, std::move(text));
}

// Call it after the grid has taken its new row and column, because both are read here.
void CurrentCellMoved(FlexGrid& grid) {
    TableInterface* table = tableOf(grid);
    if (!table) return;
    if (grid.hasFocus()) {
        QAccessibleEvent focus(&grid, QAccessible::Focus);
        // The same numbering as child() and indexOfChild(), so Qt resolves it to the current cell.
        focus.setChild(grid.Row() * grid.Cols() + grid.Col());
        QAccessible::updateAccessibility(&focus);
    }
    // Moving the current cell also collapses the selection to it.
    SelectionChanged(grid);
}

void SelectionChanged(FlexGrid& grid) {
    if (!tableOf(grid)) return;
    QAccessibleEvent selection(&grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&selection);
}

void CellsChanged(FlexGrid& grid, const Block& cells) {
    TableInterface* table = tableOf(grid);
    if (!table) return;
    cells.forEachInReadingOrder([table](Cell at) {
        // Cells never asked for are skipped, so recolouring a large block creates no interfaces.
        // The colour text is part of a cell's name, hence a name change.
        if (QAccessibleInterface* cell = table->knownCell(at.row, at.col)) {
            QAccessibleEvent changed(cell, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
    });
}

void InstallFlexGridFactory() {
    // The static initialiser runs once, so repeated calls install a single factory.
    static const bool installed = [] {
        QAccessible::installFactory(
            [](const QString& className, QObject* object) -> QAccessibleInterface* {
                // Qt tries the class names up the inheritance chain, so a class derived from
                // FlexGrid that has no interface of its own also ends up here.
                if (!object || className != QLatin1String("platform::FlexGrid")) return nullptr;
                return CreateFlexGridInterface(object);
            });
        return true;
    }();
    (void)installed;
}

} // namespace platform::accessible
