// The palette as a whole on a bare grid of its shape: colours in and out in file order, black kept
// as the grid keeps it, and the current cell and selection left where they were.
#include "palette/PaletteCells.h"
#include "platform/grid/FlexGrid.h"
#include "support/GridCells.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace palettecells;

// Each colour names the column and row it belongs at in file order (down each column), so a
// transposed or shifted cell shows.
Color named(int col, int row) {
    return 0x010000 * (col + 1) + 0x000100 * (row + 1) + 0x11;
}

class PaletteCells : public ::testing::Test {
protected:
    platform::FlexGrid grid;

    void SetUp() override {
        grid.SetRows(10);
        grid.SetCols(50);
        // A block chosen from its bottom-right corner.
        grid.SetRow(6);
        grid.SetCol(8);
        grid.SetRowSel(2);
        grid.SetColSel(3);
    }
    void expectSelectionUntouched() const {
        EXPECT_EQ(grid.Row(), 6);
        EXPECT_EQ(grid.Col(), 8);
        EXPECT_EQ(grid.RowSel(), 2);
        EXPECT_EQ(grid.ColSel(), 3);
    }
};

TEST_F(PaletteCells, ColoursGoInAndComeOutInFileOrderWithBlackKeptAsOne) {
    // Column 0 and the first cell of column 1, then the list ends: the rest is white. The third
    // colour is black.
    Colors colors;
    for (int row = 0; row < 10; ++row)
        colors.push_back(row == 2 ? 0 : named(0, row));
    colors.push_back(named(1, 0));

    const QSignalSpy moves(&grid, &platform::FlexGrid::RowColChange);
    WriteColors(grid, colors);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(gridcells::ValueAt(grid, 0, row), row == 2 ? 1 : named(0, row)) << row;
    EXPECT_EQ(gridcells::ValueAt(grid, 1, 0), named(1, 0));
    EXPECT_EQ(gridcells::ValueAt(grid, 1, 1), 0xFFFFFF);
    EXPECT_EQ(gridcells::ValueAt(grid, 49, 9), 0xFFFFFF);

    const Colors back = ReadColors(grid);
    ASSERT_EQ(back.size(), 500u);
    EXPECT_EQ(Colors(back.begin(), back.begin() + 11), colors);
    EXPECT_EQ(ReadGridValues(grid)[2], 1) << "the raw value is the grid's own";
    EXPECT_EQ(CurrentColor(grid), 0xFFFFFF); // column 8, row 6

    EXPECT_EQ(moves.count(), 0);
    expectSelectionUntouched();
}

TEST_F(PaletteCells, GridValuesComeBackAsTheyWereAndAShortListLeavesTheRest) {
    GridValues values;
    for (int n = 0; n < 500; ++n)
        values.push_back(named(n / 10, n % 10));
    values[7] = 1;
    values[8] = 0; // a cell with no colour of its own stays one
    WriteGridValues(grid, values);
    EXPECT_EQ(ReadGridValues(grid), values);
    EXPECT_EQ(ColorAt(grid, {0, 7}), 0);
    EXPECT_EQ(ColorAt(grid, {0, 8}), 0);
    EXPECT_EQ(gridcells::ValueAt(grid, 0, 8), 0);

    WriteGridValues(grid, {5, 6});
    EXPECT_EQ(gridcells::ValueAt(grid, 0, 0), 5);
    EXPECT_EQ(gridcells::ValueAt(grid, 0, 1), 6);
    EXPECT_EQ(gridcells::ValueAt(grid, 0, 2), named(0, 2));
    EXPECT_EQ(gridcells::ValueAt(grid, 49, 9), named(49, 9));
    expectSelectionUntouched();
}

TEST_F(PaletteCells, SelectionKeptPutsBackABlockWhicheverCornerIsCurrent) {
    {
        const SelectionKept kept(grid);
        grid.SetCol(40);
        grid.SetRow(9);
        grid.SetColSel(0);
    }
    expectSelectionUntouched();

    grid.SetRow(1);
    grid.SetCol(2); // the top-left is current this time
    grid.SetRowSel(5);
    grid.SetColSel(7);
    {
        const SelectionKept kept(grid);
        grid.SetRow(9);
    }
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.RowSel(), 5);
    EXPECT_EQ(grid.ColSel(), 7);
}

} // namespace
