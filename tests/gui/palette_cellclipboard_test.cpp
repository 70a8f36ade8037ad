// The cell clipboard on a bare grid: which cells a copy keeps and where a paste puts them, up to
// the grid's edges.
#include "palette/CellClipboard.h"
#include "platform/grid/FlexGrid.h"
#include "support/GridCells.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int kRows = 4;
constexpr int kCols = 5;

// Every cell names its place, so a misplaced, wrapped or clipped cell shows.
std::int32_t original(int col, int row) {
    return 0x10000 * (col + 1) + 0x100 * (row + 1) + 7;
}

using Cells = std::array<std::array<std::int32_t, kCols>, kRows>; // [row][col]

class BareGrid : public ::testing::Test {
protected:
    platform::FlexGrid grid;

    void SetUp() override {
        grid.SetRows(kRows);
        grid.SetCols(kCols);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                select(c, r, c, r);
                grid.SetCellBackColor(original(c, r));
            }
    }
    void select(int col, int row, int colSel, int rowSel) {
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetRowSel(rowSel);
        grid.SetColSel(colSel);
    }
    Cells cells() {
        Cells out{};
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                out[r][c] = gridcells::ValueAt(grid, c, r);
        return out;
    }
    void expectSelection(int col, int row, int colSel, int rowSel) {
        EXPECT_EQ(grid.Col(), col);
        EXPECT_EQ(grid.Row(), row);
        EXPECT_EQ(grid.ColSel(), colSel);
        EXPECT_EQ(grid.RowSel(), rowSel);
    }
};

TEST_F(BareGrid, CopyKeepsTheBlockWhicheverCornerIsCurrent) {
    // The block spans columns 1 to 3 and rows 1 to 2, whichever corner the user started from.
    const std::array<std::array<int, 4>, 4> corners{
        {{1, 1, 3, 2}, {3, 2, 1, 1}, {3, 1, 1, 2}, {1, 2, 3, 1}}};
    for (const auto& k : corners) {
        CellClipboard clip;
        select(k[0], k[1], k[2], k[3]);
        clip.sCopyCells(grid);
        const ClipColors& kept = clip.Colors();
        ASSERT_EQ(kept.ubound1, 2);
        ASSERT_EQ(kept.ubound2, 1);
        for (int c = 0; c <= 2; ++c)
            for (int r = 0; r <= 1; ++r)
                EXPECT_EQ(kept.at(c, r), QString::number(original(1 + c, 1 + r))) << c << "," << r;
        expectSelection(k[0], k[1], k[2], k[3]);
        EXPECT_TRUE(clip.IsFilled());
    }
}

struct PasteCase {
    const char* name;
    int col, row;       // the current cell: the paste's top-left
    int colSel, rowSel; // a selection corner, which the paste ignores
};
void PrintTo(const PasteCase& k, std::ostream* os) {
    *os << k.name;
}

class Paste : public BareGrid, public ::testing::WithParamInterface<PasteCase> {};

// A 3 x 2 block taken from the top-left corner, put down at the current cell.
TEST_P(Paste, PutsTheBlockAtTheCurrentCellAndLeavesOutWhatFallsOffTheGrid) {
    const PasteCase& k = GetParam();
    CellClipboard clip;
    select(0, 0, 2, 1);
    clip.sCopyCells(grid);

    select(k.col, k.row, k.colSel, k.rowSel);
    clip.sPasteCells(grid);

    Cells expected{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const bool inBlock = c >= k.col && c < k.col + 3 && r >= k.row && r < k.row + 2;
            expected[r][c] = inBlock ? original(c - k.col, r - k.row) : original(c, r);
        }
    EXPECT_EQ(cells(), expected);
    expectSelection(k.col, k.row, k.colSel, k.rowSel);
}

INSTANTIATE_TEST_SUITE_P(Edges, Paste,
                         ::testing::Values(PasteCase{"Inside", 1, 1, 1, 1},
                                           PasteCase{"RightEdgeCutsOneColumn", 3, 0, 3, 0},
                                           PasteCase{"LastColumnKeepsOneColumn", 4, 1, 4, 1},
                                           PasteCase{"BottomEdgeCutsOneRow", 0, 3, 0, 3},
                                           PasteCase{"BottomRightCornerKeepsOneCell", 4, 3, 4, 3},
                                           PasteCase{"SelectionCornerAboveAndLeftIsIgnored", 3, 2,
                                                     0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BareGrid, AnEmptyClipboardPastesNothing) {
    const CellClipboard clip;
    EXPECT_FALSE(clip.IsFilled());
    select(2, 1, 4, 3);
    clip.sPasteCells(grid);
    Cells unchanged{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            unchanged[r][c] = original(c, r);
    EXPECT_EQ(cells(), unchanged);
    expectSelection(2, 1, 4, 3);
}

// Black is held as 1 in the grid: a kept 0 (or a text with no number) must not become the grid's
// default colour.
TEST_F(BareGrid, PastedTextIsTheNumberItBeginsWithAndNeverZero) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"0", 1}, {"12abc", 12}, {"abc", 1}, {"  77", 77}, {"1", 1}};
    ClipColors texts;
    texts.Redim(std::size(cases) - 1, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        texts.at(static_cast<int>(i), 0) = QString::fromLatin1(cases[i].first);
    select(0, 2, 0, 2);
    CellClipboard(texts).sPasteCells(grid);
    const Cells after = cells();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(after[2][i], cases[i].second) << cases[i].first;
}

} // namespace
