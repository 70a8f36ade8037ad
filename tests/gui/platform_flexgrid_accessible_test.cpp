// The palette grid as assistive technology reads it: a table of cells named by place and colour,
// whose focus and selection follow the keys.
#include "platform/forms/Accessible.h"
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/grid/FlexGrid.h"
#include "platform/grid/FlexGridAccessible.h"

#include <QAccessible>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using platform::FlexGrid;

namespace {

// The tests use the QAccessible interfaces as a screen reader would, and change the grid through
// its own setters or through keys. The interface belongs to Qt's accessibility cache, so the
// fixture never deletes it.
class FlexGridAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetRows(10);
        grid.SetCols(50);
        // Column -1 means all columns. At 96 dpi 225 twips are 15 pixels and the grid is 301 wide,
        // so about 20 of the 50 columns fit and the last ones start out of view.
        grid.SetColWidth(-1, 225);
        grid.resize(platform::twipsToPixelsX(4515), platform::twipsToPixelsY(2595));
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        iface = QAccessible::queryAccessibleInterface(&grid);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->tableInterface(), nullptr);
    }

    // Takes indexes from 0, while the spoken name counts from 1: row 2, column 11 reads as column
    // 12, row 3.
    QString nameAt(int row, int col) const {
        return iface->tableInterface()->cellAt(row, col)->text(QAccessible::Name);
    }
    // Keeps the order in which the interface reports the cells, so comparing with a list also
    // checks that they come row by row.
    std::vector<std::pair<int, int>> selected() const {
        std::vector<std::pair<int, int>> cells;
        for (QAccessibleInterface* c : iface->tableInterface()->selectedCells())
            cells.emplace_back(c->tableCellInterface()->rowIndex(),
                               c->tableCellInterface()->columnIndex());
        return cells;
    }

    FlexGrid grid;
    QAccessibleInterface* iface = nullptr;
};

TEST_F(FlexGridAccessibleTest, IsATableOfCellsNamedByPlaceAndColour) {
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->tableInterface()->rowCount(), 10);
    EXPECT_EQ(iface->tableInterface()->columnCount(), 50);
    grid.SetCellBackColorAt(2, 11, 0x0080FF); // red FF, green 80, blue 00
    grid.SetCellBackColorAt(0, 0, 0xFFFFFF);
    // With no colour text set, the 1 is read literally as a red part of 1, which gives #010000.
    grid.SetCellBackColorAt(0, 1, 0x000000 + 1);
    EXPECT_EQ(nameAt(2, 11), QStringLiteral("列 12、行 3、#FF8000"));
    EXPECT_EQ(nameAt(0, 0), QStringLiteral("列 1、行 1、白 #FFFFFF"));
    EXPECT_EQ(nameAt(0, 1), QStringLiteral("列 2、行 1、#010000"));
    // The program says how its own values read: here 1 stands for black.
    platform::accessible::SetCellColorText(grid, [](std::int32_t back) {
        return platform::accessible::ColorText(back < 2 ? 0 : back);
    });
    EXPECT_EQ(nameAt(0, 1), QStringLiteral("列 2、行 1、黒 #000000"));
    // A cell's name follows a later change of its colour, and each cell is one object throughout.
    QAccessibleInterface* cell = iface->tableInterface()->cellAt(2, 11);
    grid.SetRow(2);
    grid.SetCol(11);
    grid.SetCellBackColor(0x00FF00);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("列 12、行 3、#00FF00"));
    EXPECT_EQ(iface->tableInterface()->cellAt(2, 11), cell);
    // The index and the child must lead back to each other, or a reader walking the tree would
    // lose its place.
    EXPECT_EQ(iface->child(iface->indexOfChild(cell)), cell);
    EXPECT_EQ(cell->parent(), iface);
}

TEST_F(FlexGridAccessibleTest, FocusAndSelectionFollowTheKeys) {
    grid.SetRow(3);
    grid.SetCol(5);
    // Two steps right from column 5 end at column 7. The cell it started from must no longer
    // report focus.
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::keyClick(&grid, Qt::Key_Right);
    QAccessibleInterface* focus = iface->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->tableCellInterface()->rowIndex(), 3);
    EXPECT_EQ(focus->tableCellInterface()->columnIndex(), 7);
    EXPECT_TRUE(focus->state().focused);
    EXPECT_FALSE(iface->tableInterface()->cellAt(3, 5)->state().focused);
    EXPECT_EQ(selected(), (std::vector<std::pair<int, int>>{{3, 7}}));

    // Shift keeps the current cell at row 3, column 7 and moves the opposite corner to row 4,
    // column 6, which makes a block of four cells.
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<std::pair<int, int>>{{3, 6}, {3, 7}, {4, 6}, {4, 7}}));
    EXPECT_TRUE(iface->tableInterface()->cellAt(4, 6)->state().selected);
    EXPECT_FALSE(iface->tableInterface()->cellAt(5, 6)->state().selected);
    EXPECT_EQ(iface->focusChild(), iface->tableInterface()->cellAt(3, 7)); // the current cell stays

    // A block over every row selects its columns whole.
    QTest::keyClick(&grid, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    // The block still starts at row 3, so it cannot reach both the first and the last row, and no
    // column counts as whole.
    EXPECT_EQ(iface->tableInterface()->selectedColumnCount(), 0);
    grid.SetRow(0);
    grid.SetCol(2);
    // Rows 0 to 9 are all of them, so columns 2 and 3 are whole. No row is, with only two of its
    // 50 cells selected.
    grid.SetRowSel(9);
    grid.SetColSel(3);
    EXPECT_EQ(iface->tableInterface()->selectedColumns(), (QList<int>{2, 3}));
    EXPECT_TRUE(iface->tableInterface()->selectedRows().isEmpty());
}

TEST_F(FlexGridAccessibleTest, TheScrollBarIsTheLastChildAndScrolledCellsAreOffscreen) {
    // 10 rows of 50 cells take the indexes 0 to 499, and the scroll bar follows at 500.
    ASSERT_EQ(iface->childCount(), 501);
    EXPECT_EQ(iface->child(500)->role(), QAccessible::ScrollBar);
    EXPECT_EQ(iface->child(500)->object(), grid.findChild<QScrollBar*>());
    EXPECT_FALSE(iface->tableInterface()->cellAt(0, 0)->state().offscreen);
    EXPECT_TRUE(iface->tableInterface()->cellAt(0, 49)->state().offscreen);
    // End takes the current cell to the last column and scrolls it into view, which pushes column
    // 0 out. The offscreen state has to follow the scrolling.
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_FALSE(iface->tableInterface()->cellAt(0, 49)->state().offscreen);
    EXPECT_TRUE(iface->tableInterface()->cellAt(0, 0)->state().offscreen);
    // childAt finds the cell under a point.
    const QRect r = grid.cellRect(4, 49);
    // childAt expects screen coordinates and cellRect gives those of the grid, hence the mapping.
    // After the scroll column 49 is in view, so the point lies on a visible cell.
    EXPECT_EQ(iface->childAt(grid.mapToGlobal(r.center()).x(), grid.mapToGlobal(r.center()).y()),
              iface->tableInterface()->cellAt(4, 49));
}

} // namespace
