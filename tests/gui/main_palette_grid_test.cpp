// The grid bound to a palette: it paints the palette's colours with black kept as the grid keeps
// it, a colour written through the grid lands in the palette, and the selection follows both ways.
#include "main/PaletteGrid.h"
#include "platform/grid/FlexGrid.h"
#include "support/GridCells.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using platform::Block;
using platform::Cell;

// Each colour names the column and row it belongs at in file order (down each column), so a
// transposed or shifted cell shows.
std::int32_t named(int col, int row) {
    return 0x010000 * (col + 1) + 0x000100 * (row + 1) + 0x11;
}

class BoundGrid : public ::testing::Test {
protected:
    PaletteModel palette;
    platform::FlexGrid grid;
    PaletteGrid shown{palette, grid};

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
        EXPECT_EQ(palette.current(), (Cell{8, 6}));
        EXPECT_EQ(palette.corner(), (Cell{3, 2}));
    }
};

TEST_F(BoundGrid, ColoursGoInAndComeOutInFileOrderWithBlackKeptAsOne) {
    // Column 0 and the first cell of column 1, then the list ends: the rest is white. The third
    // colour is black.
    palettecells::Colors colors;
    for (int row = 0; row < 10; ++row)
        colors.emplace_back(row == 2 ? 0 : named(0, row));
    colors.emplace_back(named(1, 0));

    const QSignalSpy moves(&grid, &platform::FlexGrid::RowColChange);
    palette.setColors(colors);
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(gridcells::ValueAt(grid, 0, row), row == 2 ? 1 : named(0, row)) << row;
    EXPECT_EQ(gridcells::ValueAt(grid, 1, 0), named(1, 0));
    EXPECT_EQ(gridcells::ValueAt(grid, 1, 1), 0xFFFFFF);
    EXPECT_EQ(gridcells::ValueAt(grid, 49, 9), 0xFFFFFF);

    const palettecells::Colors& back = palette.colors();
    ASSERT_EQ(back.size(), 500u);
    EXPECT_EQ(palettecells::Colors(back.begin(), back.begin() + 11), colors);
    EXPECT_EQ(palette.currentColor().value(), 0xFFFFFF); // column 8, row 6

    EXPECT_EQ(moves.count(), 0);
    expectSelectionUntouched();
}

TEST_F(BoundGrid, AColourWrittenThroughTheGridFillsThePalettesBlock) {
    const QSignalSpy changes(&palette, &PaletteModel::cellsChanged);
    grid.SetCellBackColor(1); // how the grid keeps black
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<Block>(), Block(Cell{3, 2}, Cell{8, 6}));
    for (int col = 0; col < 50; ++col)
        for (int row = 0; row < 10; ++row) {
            const bool inside = col >= 3 && col <= 8 && row >= 2 && row <= 6;
            EXPECT_EQ(palette.color({col, row}).value(), inside ? 0 : 0xFFFFFF)
                << col << "," << row;
        }
    EXPECT_EQ(grid.CellBackColor(), 1);
    grid.SetCellBackColor(1); // nothing changes, nothing is said
    EXPECT_EQ(changes.count(), 1);
    grid.SetCellBackColorAt(9, 49, 0x123456);
    EXPECT_EQ(palette.color({49, 9}).value(), 0x123456);
    expectSelectionUntouched();
}

TEST_F(BoundGrid, TheSelectionFollowsTheKeysAndTheGridFollowsThePalette) {
    grid.setFocus();
    grid.SetRow(4);
    grid.SetCol(10);
    QTest::keyClick(&grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(palette.block(), Block(Cell{10, 4}, Cell{11, 5}));
    EXPECT_EQ(palette.current(), (Cell{10, 4}));

    // A request on the palette moves the grid; the grid's change event finds both in step.
    std::vector<Cell> seen;
    QObject::connect(&grid, &platform::FlexGrid::RowColChange, [&] {
        seen.push_back(palette.current());
        EXPECT_EQ(palette.current(), (Cell{grid.Col(), grid.Row()}));
    });
    palette.select(Cell{20, 7}, Cell{22, 9});
    EXPECT_EQ(grid.Row(), 7);
    EXPECT_EQ(grid.Col(), 20);
    EXPECT_EQ(grid.RowSel(), 9);
    EXPECT_EQ(grid.ColSel(), 22);
    EXPECT_EQ(seen, (std::vector<Cell>{{10, 7}, {20, 7}})); // the row first, as the grid moves
}

} // namespace
