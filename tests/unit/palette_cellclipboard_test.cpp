// The cell clipboard on the palette alone: which cells a copy keeps and where a paste puts them,
// up to the palette's edges.
#include "palette/CellClipboard.h"
#include "palette/PaletteModel.h"
#include "support/ColorValues.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

constexpr int kRows = palettecells::kRows;
constexpr int kCols = palettecells::kColumns;

// Every cell names its place, so a misplaced, wrapped or clipped cell shows.
std::int32_t original(int col, int row) {
    return 0x10000 * (col + 1) + 0x100 * (row + 1) + 7;
}

using Cells = std::array<std::array<std::int32_t, kCols>, kRows>; // [row][col]

class Palette : public ::testing::Test {
protected:
    PaletteModel palette;

    void SetUp() override {
        palettecells::Colors colors;
        for (int n = 0; n < palettecells::kCells; ++n) {
            const platform::Cell cell = palettecells::CellAt(n);
            colors.emplace_back(original(cell.col, cell.row));
        }
        palette.setColors(colors);
    }
    void select(int col, int row, int colSel, int rowSel) {
        palette.select(platform::Cell{col, row}, platform::Cell{colSel, rowSel});
    }
    Cells cells() {
        Cells out{};
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                out[r][c] = palette.color({c, r}).value();
        return out;
    }
    void expectSelection(int col, int row, int colSel, int rowSel) {
        EXPECT_EQ(palette.current(), (platform::Cell{col, row}));
        EXPECT_EQ(palette.corner(), (platform::Cell{colSel, rowSel}));
    }
};

TEST_F(Palette, CopyKeepsTheBlockWhicheverCornerIsCurrent) {
    // The block spans columns 1 to 3 and rows 1 to 2, whichever corner the user started from.
    const std::array<std::array<int, 4>, 4> corners{
        {{1, 1, 3, 2}, {3, 2, 1, 1}, {3, 1, 1, 2}, {1, 2, 3, 1}}};
    for (const auto& k : corners) {
        CellClipboard clip;
        select(k[0], k[1], k[2], k[3]);
        clip.sCopyCells(palette);
        const ClipColors& kept = clip.Colors();
        ASSERT_EQ(kept.cols, 3);
        ASSERT_EQ(kept.rows, 2);
        for (int c = 0; c <= 2; ++c)
            for (int r = 0; r <= 1; ++r)
                EXPECT_EQ(kept.at(c, r).value(), original(1 + c, 1 + r)) << c << "," << r;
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

class Paste : public Palette, public ::testing::WithParamInterface<PasteCase> {};

// A 3 x 2 block taken from the top-left corner, put down at the current cell.
TEST_P(Paste, PutsTheBlockAtTheCurrentCellAndLeavesOutWhatFallsOffTheGrid) {
    const PasteCase& k = GetParam();
    CellClipboard clip;
    select(0, 0, 2, 1);
    clip.sCopyCells(palette);

    select(k.col, k.row, k.colSel, k.rowSel);
    clip.sPasteCells(palette);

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
                                           PasteCase{"RightEdgeCutsOneColumn", 48, 0, 48, 0},
                                           PasteCase{"LastColumnKeepsOneColumn", 49, 1, 49, 1},
                                           PasteCase{"BottomEdgeCutsOneRow", 0, 9, 0, 9},
                                           PasteCase{"BottomRightCornerKeepsOneCell", 49, 9, 49, 9},
                                           PasteCase{"SelectionCornerAboveAndLeftIsIgnored", 3, 2,
                                                     0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Palette, AnEmptyClipboardPastesNothing) {
    const CellClipboard clip;
    EXPECT_FALSE(clip.IsFilled());
    select(2, 1, 4, 3);
    clip.sPasteCells(palette);
    Cells unchanged{};
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            unchanged[r][c] = original(c, r);
    EXPECT_EQ(cells(), unchanged);
    expectSelection(2, 1, 4, 3);
}

// Black is a colour like any other here: a kept black comes back black, never as "no colour".
TEST_F(Palette, ColoursComeBackAsTheyWereKeptBlackAndWhiteIncluded) {
    CellClipboard(ClipColors{3, 1, colorsOf({0, 0xFFFFFF, 1})}).sPasteCells(palette);
    EXPECT_EQ(palette.color({0, 0}).value(), 0);
    EXPECT_EQ(palette.color({1, 0}).value(), 0xFFFFFF);
    EXPECT_EQ(palette.color({2, 0}).value(), 1);
    EXPECT_EQ(palette.color({3, 0}).value(), original(3, 0));
}

} // namespace
