/*
 * Drives the undo history with pairs of snapshots, before and after an edit, and reads what each
 * Undo or Redo would put back. The history hands out a PaletteRestore and changes no palette
 * itself, so the tests keep the current value on their own side. Later tests cover joined typing,
 * the saved mark, the step limit and the change signal. The last ones cover the Step scope, which
 * records by itself, and the Restoring scope, which holds recording off.
 */
#include "palette/CellHistory.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using Join = CellHistory::Join;

// A palette whose first cell holds the value and whose current colour follows it.
PaletteSnapshot palette(std::int32_t firstCell, int row = 0) {
    PaletteSnapshot s;
    // All cells but the first are the same white in every snapshot, so two snapshots differ in
    // cell 0 or in no cell at all.
    s.cells.assign(500, palettecells::Color(0xFFFFFF));
    s.cells[0] = palettecells::Color(firstCell);
    // Current and corner are equal, so the selection is one cell; the row alone tells two
    // selections apart.
    s.current = {0, row};
    s.corner = {0, row};
    s.currentColor = firstCell;
    return s;
}

// What a step puts back in the first cell; -1 for no step, -2 when the step leaves it alone.
std::int32_t firstCell(const std::optional<PaletteRestore>& s) {
    // Colours here lie in 0 to 0xFFFFFF, so the negative results cannot be mistaken for one.
    if (!s) return -1;
    for (const auto& [index, color] : s->cells)
        if (index == 0) return color.value();
    return -2;
}

// Records the change from the last value to the next, as the window does for each edit.
struct Editing {
    CellHistory history;
    // Stands for the palette on screen and starts as the opened one, 0. Undo and Redo do not touch
    // it, so a test that undoes and then edits must first set it to the restored value, or the
    // next record would start from the wrong cells.
    std::int32_t value = 0;
    void change(std::int32_t next, Join join = Join::Never) {
        history.Record(palette(value), palette(next), join);
        value = next;
    }
};

TEST(CellHistory, UndoAndRedoWalkTheStepsWithTheirSelectionAndColour) {
    CellHistory history;
    // The second step begins with the selection and colour the first one ended with. Undoing it
    // must bring back its whole "before" side: value 2, row 3 and current colour 2.
    history.Record(palette(1, 0), palette(2, 3));
    history.Record(palette(2, 3), palette(3, 5));
    const auto undone = history.Undo();
    EXPECT_EQ(firstCell(undone), 2);
    EXPECT_EQ(undone->current.row, 3);
    EXPECT_EQ(undone->currentColor, 2);
    EXPECT_EQ(firstCell(history.Undo()), 1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(firstCell(history.Redo()), 2);
    EXPECT_EQ(firstCell(history.Redo()), 3);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo());
}

TEST(CellHistory, ANewChangeDropsWhatWasUndone) {
    Editing e;
    e.change(1);
    e.change(2);
    e.history.Undo();
    // The undo went back from 2 to 1, so the next edit is recorded as 1 to 7. The step from 1 to 2
    // is then gone, and two undos give 1 and 0.
    e.value = 1;
    e.change(7);
    EXPECT_FALSE(e.history.CanRedo());
    EXPECT_EQ(firstCell(e.history.Undo()), 1);
    EXPECT_EQ(firstCell(e.history.Undo()), 0);
}

TEST(CellHistory, AChangeThatLeavesTheCellsIsNoStep) {
    CellHistory history;
    // Row and current colour differ from the first snapshot while the cells are equal; only cells
    // decide whether there is a step.
    PaletteSnapshot moved = palette(0, 4);
    moved.currentColor = 9;
    history.Record(palette(0), moved);
    EXPECT_FALSE(history.CanUndo());
}

TEST(CellHistory, TypingIsOneStepUntilTheRunEnds) {
    Editing e;
    e.change(1);
    // These three records join into one step from 1 to 0x1110, so a single undo later gives 1.
    // Ending the run makes 0x2222 open a new step, which 0x3333 joins; the plain change to 5 parts
    // that from 0x4444.
    for (std::int32_t typed : {0x10, 0x110, 0x1110})
        e.change(typed, Join::Typing);
    e.history.EndTypingRun();
    e.change(0x2222, Join::Typing);
    e.change(0x3333, Join::Typing);
    e.change(5); // a scroll bar between two runs of typing
    e.change(0x4444, Join::Typing);

    EXPECT_EQ(firstCell(e.history.Undo()), 5);
    EXPECT_EQ(firstCell(e.history.Undo()), 0x3333);
    EXPECT_EQ(firstCell(e.history.Undo()), 0x1110);
    EXPECT_EQ(firstCell(e.history.Undo()), 1);
    EXPECT_EQ(firstCell(e.history.Undo()), 0);
    EXPECT_FALSE(e.history.CanUndo());
}

TEST(CellHistory, TypingBackToWhereTheRunBeganLeavesNoStep) {
    Editing e;
    e.change(0x10, Join::Typing);
    // Joined, the run goes from 0 to 0, so the step it had opened must be taken away again.
    e.change(0, Join::Typing);
    EXPECT_FALSE(e.history.CanUndo());
}

TEST(CellHistory, TypingAfterUndoOrRedoStartsAFreshStep) {
    Editing e;
    e.change(0x10, Join::Typing);
    e.change(0x20, Join::Typing);
    e.history.Undo();
    // The redo leaves the palette at 0x20, just as before the undo, yet typing 0x30 must not join
    // the old run: the first undo gives 0x20, not 0.
    e.history.Redo();
    e.change(0x30, Join::Typing);
    EXPECT_EQ(firstCell(e.history.Undo()), 0x20);
    EXPECT_EQ(firstCell(e.history.Undo()), 0);
}

TEST(CellHistory, UndoingBackToTheSavedPaletteCountsAsSaved) {
    Editing e;
    EXPECT_TRUE(e.history.AtSaved());
    e.change(1);
    e.change(2, Join::Typing);
    e.history.MarkSaved();
    // Had this joined the step before it, that step would run from 1 to 3 and no undo could stop
    // at the saved value 2.
    e.change(3, Join::Typing); // typed on after the save: joins nothing the file holds
    EXPECT_FALSE(e.history.AtSaved());
    EXPECT_EQ(firstCell(e.history.Undo()), 2);
    EXPECT_TRUE(e.history.AtSaved());
    e.history.Undo();
    EXPECT_FALSE(e.history.AtSaved());
    e.history.Redo();
    EXPECT_TRUE(e.history.AtSaved());
}

TEST(CellHistory, TheSavedPaletteOnAnAbandonedBranchIsNeverReachedAgain) {
    Editing e;
    e.change(1);
    e.history.MarkSaved();
    e.history.Undo();
    e.value = 0;
    // One step deep again, as at the save, but with 9 in the cell instead of 1. Depth alone
    // therefore cannot tell whether the saved palette is showing.
    e.change(9);
    e.history.Undo();
    EXPECT_FALSE(e.history.AtSaved());
    e.history.Redo();
    EXPECT_FALSE(e.history.AtSaved());
}

TEST(CellHistory, OnlyTheNewestStepsAreKept) {
    Editing e;
    // The five oldest steps, 0 to 1 up to 4 to 5, must drop out. The oldest one left goes from 5
    // to 6, so the last undo gives 5.
    for (int i = 1; i <= CellHistory::kStepLimit + 5; ++i)
        e.change(i);
    int undone = 0;
    std::int32_t last = -1;
    while (e.history.CanUndo()) {
        last = firstCell(e.history.Undo());
        ++undone;
    }
    EXPECT_EQ(undone, CellHistory::kStepLimit);
    EXPECT_EQ(last, 5);
    EXPECT_FALSE(e.history.AtSaved()); // the opened palette fell off the end
}

TEST(CellHistory, ResetStartsANewHistory) {
    Editing e;
    e.change(1);
    e.change(2);
    e.history.Undo();
    // One step can be undone and one redone at this point, so the reset has both to clear, and the
    // palette as it stands becomes the saved one.
    e.history.Reset();
    EXPECT_FALSE(e.history.CanUndo());
    EXPECT_FALSE(e.history.CanRedo());
    EXPECT_TRUE(e.history.AtSaved());
}

TEST(CellHistory, StateChangesAreSignalledOnlyWhenTheyHappen) {
    Editing e;
    // Connected before the first change. The count is a running total, so each number below
    // includes the signals already seen.
    QSignalSpy spy(&e.history, &CellHistory::stateChanged);
    e.change(1); // undo becomes possible
    e.change(2); // nothing new
    EXPECT_EQ(spy.count(), 1);
    e.history.Undo(); // redo becomes possible
    EXPECT_EQ(spy.count(), 2);
    e.history.Undo(); // undo no longer possible
    EXPECT_EQ(spy.count(), 3);
    e.history.Reset(); // redo no longer possible
    EXPECT_EQ(spy.count(), 4);
    e.history.Reset();
    EXPECT_EQ(spy.count(), 4);
}

} // namespace

namespace {

TEST(CellHistory, TypingOnAnotherBlockIsAStepOfItsOwn) {
    CellHistory history;
    history.Record(palette(0, 0), palette(1, 0), Join::Typing);
    // The cells carry on from the first record at 1, and both are typing; only the move from row 0
    // to row 2 keeps them apart.
    history.Record(palette(1, 2), palette(2, 2), Join::Typing); // another cell became current
    EXPECT_EQ(firstCell(history.Undo()), 1);
    EXPECT_EQ(firstCell(history.Undo()), 0);
}

// The window's commands call one another: the outermost one alone is a step.
TEST(CellHistoryStep, NestedCommandsMakeOneStep) {
    CellHistory history;
    PaletteSnapshot cells = palette(0);
    int snapshots = 0;
    // Reads the cells by reference each time it is called, and counts the calls. Two are expected:
    // one when the outer step opens and one when it closes, with none for the inner.
    const auto snapshot = [&] {
        ++snapshots;
        return cells;
    };
    {
        // Needs a name: an unnamed Step would end on this line, before the cells change.
        const CellHistory::Step outer(history, snapshot);
        cells.cells[0] = palettecells::Color(1);
        {
            const CellHistory::Step inner(history, snapshot);
            cells.cells[0] = palettecells::Color(2);
        }
        // The inner step has ended and recorded nothing, since the outer one is still open. The
        // single step recorded later goes from 0 to 3, skipping 1 and 2.
        EXPECT_FALSE(history.CanUndo());
        cells.cells[0] = palettecells::Color(3);
    }
    EXPECT_EQ(snapshots, 2);
    EXPECT_EQ(firstCell(history.Undo()), 0);
    EXPECT_FALSE(history.CanUndo());
}

TEST(CellHistoryStep, CommandsWhileRestoringAreNoSteps) {
    CellHistory history;
    PaletteSnapshot cells = palette(0);
    history.Record(palette(5), palette(0));
    history.Undo();
    {
        const CellHistory::Restoring restoring(history);
        // Declared after restoring, so it is destroyed first and ends while the restoring is still
        // in force. If its change to 9 were recorded, the step just undone could no longer be
        // redone.
        const CellHistory::Step echo(history, [&] { return cells; });
        cells.cells[0] = palettecells::Color(
            9); // the editor repainting the block while the undone colour is shown
    }
    EXPECT_TRUE(history.CanRedo());
    EXPECT_FALSE(history.CanUndo());
}

} // namespace
