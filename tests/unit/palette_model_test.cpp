// The palette without a widget: blocks and their orders, edits on the model, and the history of
// those edits with its saved point.
#include "palette/CellClipboard.h"
#include "palette/CellHistory.h"
#include "palette/PaletteModel.h"
#include "support/ColorValues.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::Block;
using platform::Cell;

TEST(Block, AnyTwoCornersSpanTheSameBlockAndItsOrdersDiffer) {
    // The corners are given as top right and bottom left; the block normalises them to columns 2
    // to 4 and rows 1 to 2, both ends included, hence 3 by 2.
    const Block b(Cell{4, 1}, Cell{2, 2});
    EXPECT_EQ(b, Block(Cell{2, 1}, Cell{4, 2}));
    EXPECT_EQ(b.cols(), 3);
    EXPECT_EQ(b.rows(), 2);
    EXPECT_TRUE(b.contains({3, 2}));
    EXPECT_FALSE(b.contains({5, 1}));
    EXPECT_FALSE(b.contains({3, 0}));
    // File order runs down each column before moving right; reading order runs along each row
    // before moving down.
    EXPECT_EQ(b.fileOrder(), (std::vector<Cell>{{2, 1}, {2, 2}, {3, 1}, {3, 2}, {4, 1}, {4, 2}}));
    EXPECT_EQ(b.readingOrder(),
              (std::vector<Cell>{{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2}, {4, 2}}));
    // The limits are counts, not last indexes: 50 columns and 10 rows leave column 49 and row 9 as
    // the furthest cell.
    EXPECT_EQ(Block(Cell{48, 8}, Cell{52, 12}).clippedTo(50, 10), Block(Cell{48, 8}, Cell{49, 9}));
}

// Each colour names its cell, so a shifted or transposed cell shows.
std::int32_t named(Cell cell) {
    // Adding 1 keeps column and row 0 visible, so cell (0, 0) is 0x010111 and the last, (49, 9),
    // is 0x320A11. The constant low byte 0x11 keeps these apart from the colours the edits below
    // put in.
    return 0x010000 * (cell.col + 1) + 0x000100 * (cell.row + 1) + 0x11;
}

// A palette with its history, edited as the window edits it: each edit one command.
struct Editing {
    PaletteModel palette;
    CellHistory history;
    CellClipboard clipboard;

    Editing() {
        palettecells::Colors colors;
        for (int n = 0; n < palettecells::kCells; ++n)
            colors.emplace_back(named(palettecells::CellAt(n)));
        // Set outside command(), so filling the grid is not a step that undo could reach.
        palette.setColors(colors);
    }
    void command(const std::function<void()>& edit) {
        // The step must be a named local built before the edit: it spans edit() and ends with this
        // function, whereas a temporary would be gone before the edit ran.
        const CellHistory::Step step(history, [this] {
            return PaletteSnapshot{palette.colors(), palette.current(), palette.corner(),
                                   palette.currentColor().value()};
        });
        edit();
    }
    void undo() { restore(history.Undo()); }
    void redo() { restore(history.Redo()); }
    void restore(const std::optional<PaletteRestore>& r) {
        // A failed ASSERT leaves only this function; the calling test carries on with the palette
        // unrestored.
        ASSERT_TRUE(r);
        palette.setCellColors(r->cells);
        palette.select(r->current, r->corner);
    }
};

TEST(PaletteEdits, EachEditChangesItsCellsAloneAndUndoesToTheSavedPalette) {
    const struct {
        const char* name;
        // Selected before the edit, and expected back after undo even where the edit moves the
        // selection.
        Block selected;
        std::function<void(Editing&)> edit;
        Block changed; // the cells the edit is to change; every other keeps its colour
        std::function<std::int32_t(Cell)> after;
    } cases[] = {
        {"a colour on a block of 10 x 50", PaletteModel::wholePalette(),
         [](Editing& e) { e.palette.fill(e.palette.block(), palettecells::Color(0x123456)); },
         PaletteModel::wholePalette(), [](Cell) { return 0x123456; }},
        {"black on one cell", Block(Cell{7, 3}),
         [](Editing& e) { e.palette.fill(e.palette.block(), palettecells::Color(0)); },
         Block(Cell{7, 3}), [](Cell) { return 0; }},
        {"a block pasted over the bottom-right corner is cut at both edges",
         Block(Cell{47, 8}, Cell{49, 9}),
         [](Editing& e) {
             // Copies 4 by 4 cells; pasted at (47, 8), only 3 columns and 2 rows of them fit on
             // the grid.
             e.palette.select(Cell{1, 2}, Cell{4, 5});
             e.clipboard.sCopyCells(e.palette);
             e.palette.select(Cell{47, 8});
             e.clipboard.sPasteCells(e.palette);
         },
         Block(Cell{47, 8}, Cell{49, 9}),
         [](Cell c) {
             // The paste moves cells by 46 columns and 6 rows, so (47, 8) shows the colour of (1,
             // 2) and (49, 9) that of (3, 3).
             return named({c.col - 46, c.row - 6});
         }},
        {"an imported palette shorter than the grid leaves white", PaletteModel::wholePalette(),
         [](Editing& e) {
             e.palette.setColors(colorsOf({5, 6}));
         },
         PaletteModel::wholePalette(),
         [](Cell c) {
             // Colours fill the grid column by column, so the second lands below the first, at (0,
             // 1), not beside it.
             return c == Cell{0, 0} ? 5 : c == Cell{0, 1} ? 6 : 0xFFFFFF;
         }},
    };
    for (const auto& c : cases) {
        Editing e;
        e.palette.select(c.selected.topLeft(), c.selected.bottomRight());
        const palettecells::Colors before = e.palette.colors();
        // Attached after the selection and before the command, so it hears the edit's own signals.
        // An edit may send several; the last must name the whole changed block.
        const QSignalSpy said(&e.palette, &PaletteModel::cellsChanged);
        e.command([&] { c.edit(e); });
        ASSERT_GE(said.count(), 1) << c.name;
        EXPECT_EQ(said.last().at(0).value<Block>(), c.changed) << c.name;
        for (int n = 0; n < palettecells::kCells; ++n) {
            const Cell cell = palettecells::CellAt(n);
            const std::int32_t expected =
                c.changed.contains(cell) ? c.after(cell) : before[std::size_t(n)].value();
            // ASSERT stops at the first wrong cell instead of reporting up to 500 of them.
            ASSERT_EQ(e.palette.color(cell).value(), expected)
                << c.name << " " << cell.col << "," << cell.row;
        }
        EXPECT_FALSE(e.history.AtSaved()) << c.name;
        const palettecells::Colors edited = e.palette.colors();
        e.undo();
        EXPECT_EQ(e.palette.colors(), before) << c.name;
        EXPECT_TRUE(e.history.AtSaved()) << c.name;
        EXPECT_EQ(e.palette.block(), c.selected) << c.name;
        e.redo();
        EXPECT_EQ(e.palette.colors(), edited) << c.name;
        EXPECT_FALSE(e.history.AtSaved()) << c.name;
    }
}

TEST(PaletteEdits, AStepKeepsOnlyTheCellsItChanged) {
    Editing e;
    e.palette.select(Cell{3, 4}, Cell{5, 4});
    e.palette.fill(Block(Cell{4, 4}),
                   palettecells::Color(0)); // the middle cell black already, before the command
    e.command([&] { e.palette.fill(e.palette.block(), palettecells::Color(0)); });
    // Taken straight from the history rather than through undo(), since the record itself is under
    // test; the palette stays as edited.
    const std::optional<PaletteRestore> undone = e.history.Undo();
    ASSERT_TRUE(undone);
    // A cell's index is its column times 10 plus its row: (3, 4) is 34 and (5, 4) is 54. Cell 44
    // was black before and after, so it is absent, and the others carry their old colours.
    EXPECT_EQ(undone->cells,
              (std::vector<PaletteModel::CellColor>{{34, palettecells::Color(named({3, 4}))},
                                                    {54, palettecells::Color(named({5, 4}))}}));
}

TEST(PaletteEdits, SavedPointFollowsSavesAndUndoAcrossThem) {
    Editing e;
    const auto paint = [&](std::int32_t color) {
        e.command([&] { e.palette.fill(e.palette.block(), palettecells::Color(color)); });
    };
    paint(1);
    paint(2);
    e.history.MarkSaved();
    EXPECT_TRUE(e.history.AtSaved());
    e.undo();
    EXPECT_FALSE(e.history.AtSaved()); // the file holds 2, the cells 1
    e.redo();
    EXPECT_TRUE(e.history.AtSaved());
    e.undo();
    paint(3); // the saved palette can no longer be reached
    EXPECT_FALSE(e.history.AtSaved());
    // Back at colour 1, the state before the save; the step that led to the saved colour 2 was
    // dropped when 3 was painted.
    e.undo();
    EXPECT_FALSE(e.history.AtSaved());
    EXPECT_EQ(e.palette.currentColor().value(), 1);
    // A command that changes nothing is no step and leaves the saved point where it is.
    e.history.MarkSaved();
    // The cells already hold 1, so this paint changes nothing.
    paint(1);
    EXPECT_TRUE(e.history.AtSaved());
}

} // namespace
