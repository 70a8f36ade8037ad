// Cut, copy, paste and delete in the main window: on grid cells through the cell clipboard, and in
// the code boxes through their own edit handling, reached with the Edit menu's keys.
#include "edit_window_fixture.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::FlexGrid;
// This is 0xFFFFFF, the colour that Cut and Delete leave in a cell. No pattern colour equals it,
// so a whitened cell can't pass for an untouched one.
constexpr std::int32_t kWhite = 16777215;

// Every cell a colour of its own, so a misplaced or wrapped paste shows.
std::int32_t patternColor(int col, int row) {
    // The high byte is row + 1 and the middle byte is 2 * (row + 1) + col, at most 20 + 49 = 69,
    // so nothing carries between bytes and no two cells share a colour. Column 2, row 1 gives
    // 0x020406 + 0x200 + 7 = 0x02060D. No result is 0 or 1, the two values that stand for black.
    return 0x010203 * (row + 1) + 0x100 * col + 7;
}

// Keeps a model of the grid beside the real one. A test runs a command, makes the same change to
// the model by hand, and then compares the whole grid, so a write outside the intended block fails
// too.
class EditCommands : public EditWindowFixture {
protected:
    // What the grid should hold, [row][col].
    std::array<std::array<std::int32_t, 50>, 10> expected{};

    // The base fixture has to be set up first, since the loop already paints through its grid.
    void SetUp() override {
        EditWindowFixture::SetUp();
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 50; ++c) {
                // The colour goes to the selected cell, so the selection has to move before each
                // write.
                select(c, r, c, r);
                grid->SetCellBackColor(patternColor(c, r));
                expected[r][c] = patternColor(c, r);
            }
        // Leaves a single current cell at the top left, and a document that counts as unchanged,
        // so that changed() later reports just what the test itself did.
        select(0, 0, 0, 0);
        probe(*form).markSaved();
    }

    // ASSERT_EQ leaves only this helper, at the first wrong cell; the calling test carries on with
    // its next line.
    void expectGrid() {
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 50; ++c)
                ASSERT_EQ(cell(c, r), expected[r][c]) << "column " << c << ", row " << r;
    }
    // The first pair is the current cell, where the selection began, and the second pair is the
    // opposite corner. They are compared unsorted, so a command that turns the selection round
    // fails.
    void expectSelection(int col, int row, int colSel, int rowSel) {
        EXPECT_EQ(grid->Col(), col);
        EXPECT_EQ(grid->Row(), row);
        EXPECT_EQ(grid->ColSel(), colSel);
        EXPECT_EQ(grid->RowSel(), rowSel);
    }
    void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(target, k, m);
    }
    // Returns the state of the menu item and, on every call, also checks that the toolbar button
    // agrees with it. Even a call made just for the answer can therefore fail the test.
    bool pasteEnabled() {
        const bool menu = probe(*form).mnuEdit[2]->isEnabled();
        EXPECT_EQ(probe(*form).tbrButton(QStringLiteral("Paste"))->isEnabled(), menu)
            << "menu and toolbar disagree";
        return menu;
    }
    // The editor shows the colour of the grid's current cell.
    void expectEditorShowsCurrentCell() {
        // The grid may hold black as 1, while the editor shows it as 0, so both are taken as 0
        // before comparing. The scroll bars then follow the byte order of the value: index 0 is
        // the lowest byte, red, then green, then blue.
        std::int32_t v = cell(grid->Col(), grid->Row());
        if (v < 2) v = 0;
        EXPECT_EQ(probe(*form).picColor->BackColor(), v);
        EXPECT_EQ(probe(*form).scbRGB[0]->value(), v & 255);
        EXPECT_EQ(probe(*form).scbRGB[1]->value(), (v >> 8) & 255);
        EXPECT_EQ(probe(*form).scbRGB[2]->value(), (v >> 16) & 255);
        // The texts are compared with the form's own conversion, which shows that the boxes are up
        // to date but not that the conversion is right. Tests with literal codes such as "FFFFFF"
        // cover that.
        EXPECT_EQ(probe(*form).txtColorHex->text(), probe(*form).fGetHtmlCode());
        EXPECT_EQ(probe(*form).txtColorVb->text(), probe(*form).fGetVbCode());
    }
    // cellRect takes the row first, unlike the helpers here, which take the column first.
    QPoint centre(int col, int row) { return grid->cellRect(row, col).center(); }
};

// One copy and one paste. The selection corners may come in either order, so colSel may be less
// than col and rowSel less than row.
struct ClipCase {
    // Becomes the last part of the test's name, so it must be unique in its list and hold just
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    int col, row, colSel, rowSel; // the block copied, as selected
    int pasteCol, pasteRow;       // the current cell at the paste
};
void PrintTo(const ClipCase& k, std::ostream* os) {
    *os << k.name;
}

class EditPaste : public EditCommands, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(EditPaste, CopiedBlockLandsAtTheCurrentCellClippedAtTheEdges) {
    const ClipCase& k = GetParam();
    select(k.col, k.row, k.colSel, k.rowSel);
    key(grid, Qt::Key_C, Qt::ControlModifier);
    expectSelection(k.col, k.row, k.colSel, k.rowSel);
    EXPECT_FALSE(probe(*form).changed()) << "copy is no change";
    EXPECT_TRUE(pasteEnabled());

    // Shrinks the selection to one cell, so the size of the pasted block can come only from the
    // clipboard.
    select(k.pasteCol, k.pasteRow, k.pasteCol, k.pasteRow);
    key(grid, Qt::Key_V, Qt::ControlModifier);
    // Sorts the corners the way the copy has to. For the selection from (7, 6) to (5, 4), left is
    // 5, top is 4, and the block is 3 by 3.
    const int top = std::min(k.row, k.rowSel), left = std::min(k.col, k.colSel);
    const int rows = std::abs(k.row - k.rowSel) + 1, cols = std::abs(k.col - k.colSel) + 1;
    // The grid as it was before the paste: the loop reads from it while writing to the model, and
    // the check of changed() below compares against it.
    const auto source = expected;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (k.pasteRow + r < 10 && k.pasteCol + c < 50)
                expected[k.pasteRow + r][k.pasteCol + c] = source[top + r][left + c];
    expectGrid();
    expectSelection(k.pasteCol, k.pasteRow, k.pasteCol, k.pasteRow);
    // Pasting the whole grid onto itself leaves the model equal to the source, so there the
    // document must still count as unchanged.
    EXPECT_EQ(probe(*form).changed(), expected != source) << "a paste that changes no cell is none";
    EXPECT_EQ(QApplication::focusWidget(), grid);
    expectEditorShowsCurrentCell();
}

// In the case at column 48 the block's columns fall on 48, 49 and 50; the last lies outside the 50
// columns and is dropped rather than wrapped to the next row. At (49, 9) just the block's top left
// cell fits.
INSTANTIATE_TEST_SUITE_P(
    Blocks, EditPaste,
    ::testing::Values(ClipCase{"TwoRowsAtTheLastRowKeepOnlyTheFirst", 2, 1, 4, 2, 10, 9},
                      ClipCase{"ThreeColumnsAtColumn48KeepTwo", 5, 3, 7, 4, 48, 3},
                      ClipCase{"BottomRightCornerKeepsOneCell", 0, 0, 2, 1, 49, 9},
                      ClipCase{"SelectedFromTheLowerRightCorner", 7, 6, 5, 4, 20, 0},
                      ClipCase{"SelectedFromTheUpperRightCorner", 7, 4, 5, 6, 20, 0},
                      ClipCase{"SingleCell", 3, 3, 3, 3, 0, 9},
                      ClipCase{"WholeGridOntoItself", 0, 0, 49, 9, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A block dragged with the mouse either way is the same block; the paste starts at the cell where
// the drag began.
struct DragCase {
    // The test body has the block fixed at columns 2 to 4 and rows 1 to 3. A new case must span
    // that same block, and must start where a 3 by 3 paste still fits, because the expected cells
    // are not clipped here.
    const char* name;
    int fromCol, fromRow, toCol, toRow;
};
void PrintTo(const DragCase& k, std::ostream* os) {
    *os << k.name;
}

class EditDrag : public EditCommands, public ::testing::WithParamInterface<DragCase> {};

TEST_P(EditDrag, DraggedBlockCopiesTheSameCells) {
    const DragCase& k = GetParam();
    QTest::mousePress(grid, Qt::LeftButton, Qt::NoModifier, centre(k.fromCol, k.fromRow));
    // A stop at the middle of the block, (3, 2) in these cases, before the far corner, so the
    // selection has to follow more than one move.
    QTest::mouseMove(grid, centre((k.fromCol + k.toCol) / 2, (k.fromRow + k.toRow) / 2));
    QTest::mouseMove(grid, centre(k.toCol, k.toRow));
    QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, centre(k.toCol, k.toRow));
    expectSelection(k.fromCol, k.fromRow, k.toCol, k.toRow);

    key(grid, Qt::Key_C, Qt::ControlModifier);
    // These are assertions because the loop below reads a 3 by 3 block from the clipboard.
    ASSERT_EQ(probe(*form).clipboard().Colors().cols, 3);
    ASSERT_EQ(probe(*form).clipboard().Colors().rows, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(probe(*form).clipboard().Colors().at(c, r).value(),
                      patternColor(2 + c, 1 + r));

    key(grid, Qt::Key_V, Qt::ControlModifier);
    // The paste can overlap the copied block. Dragged from (4, 3), it first writes cell (4, 3),
    // which is also the last cell to be read, for (6, 5). Without this copy the model would take
    // the new colour there instead of the old one.
    const auto source = expected;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            expected[k.fromRow + r][k.fromCol + c] = source[1 + r][2 + c];
    expectGrid();
}

INSTANTIATE_TEST_SUITE_P(Directions, EditDrag,
                         ::testing::Values(DragCase{"TopLeftToBottomRight", 2, 1, 4, 3},
                                           DragCase{"BottomRightToTopLeft", 4, 3, 2, 1},
                                           DragCase{"TopRightToBottomLeft", 4, 1, 2, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditCommands, BlackTravelsAsOneAndComesBackBlack) {
    select(1, 1, 1, 1);
    // Black has two forms: the clipboard must hold it as 0, and the paste must leave 1 in the
    // grid. The editor shows it as plain black again.
    probe(*form).sSetCellColor(*grid, 1, 1, QVariant(), QVariant(), QVariant(), 0);
    select(1, 1, 2, 1); // black and its neighbour
    key(grid, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(probe(*form).clipboard().Colors().at(0, 0).value(), 0);

    select(30, 5, 30, 5);
    key(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(30, 5), 1);
    EXPECT_EQ(cell(31, 5), patternColor(2, 1));
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("000000"));
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&H0&"));
    EXPECT_EQ(probe(*form).picColor->BackColor(), 0);
}

// A kept black is painted black (the grid's 1), never as the grid's default colour.
TEST_F(EditCommands, PastedColoursAreShownAsTheGridKeepsThem) {
    const std::pair<std::int32_t, std::int32_t> cases[] = {{255, 255}, {0, 1}, {kWhite, kWhite}};
    // Three columns by one row, filled straight into the clipboard without a copy from the grid,
    // so the paste is tested on its own.
    ClipColors kept{static_cast<int>(std::size(cases)), 1, {}};
    for (const auto& c : cases)
        kept.values.emplace_back(c.first);
    probe(*form).clipboard() = CellClipboard(kept);
    // The selection is four rows high but the clipboard holds one row. The paste must neither
    // repeat the row to fill the selection nor change the selection.
    select(10, 2, 12, 5);
    probe(*form).sPasteCells();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cell(10 + static_cast<int>(i), 2), cases[i].second) << cases[i].first;
    EXPECT_EQ(cell(10, 3), patternColor(10, 3)) << "one row only";
    expectSelection(10, 2, 12, 5);
}

TEST_F(EditCommands, CutWhitensAndKeepsTheOldColoursDeleteWhitensAndKeepsTheClipboard) {
    // Selected from the lower right, yet the clipboard starts at the block's top left: at(0, 0) is
    // column 3, row 1, and at(2, 1) is column 5, row 2.
    select(5, 2, 3, 1);
    key(grid, Qt::Key_X, Qt::ControlModifier);
    for (int r = 1; r <= 2; ++r)
        for (int c = 3; c <= 5; ++c)
            expected[r][c] = kWhite;
    expectGrid();
    expectSelection(5, 2, 3, 1);
    EXPECT_TRUE(probe(*form).changed());
    EXPECT_TRUE(pasteEnabled());
    expectEditorShowsCurrentCell();
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("FFFFFF"));
    EXPECT_EQ(probe(*form).clipboard().Colors().at(0, 0).value(), patternColor(3, 1));
    EXPECT_EQ(probe(*form).clipboard().Colors().at(2, 1).value(), patternColor(5, 2));

    // Clears the change left by Cut, so that the next check of changed() answers for Delete alone.
    probe(*form).markSaved();
    select(10, 8, 11, 9);
    key(grid, Qt::Key_Delete, Qt::KeypadModifier);
    for (int r = 8; r <= 9; ++r)
        for (int c = 10; c <= 11; ++c)
            expected[r][c] = kWhite;
    expectGrid();
    EXPECT_TRUE(probe(*form).changed());
    EXPECT_EQ(probe(*form).clipboard().Colors().cols, 3);
    EXPECT_EQ(probe(*form).clipboard().Colors().at(2, 1).value(), patternColor(5, 2));

    // Pasting after both commands brings back the colours from before the cut, not white, and not
    // the cells that Delete cleared. Two opposite corners of the 3 by 2 block are checked, at (40,
    // 0) and (42, 1).
    select(40, 0, 40, 0);
    key(grid, Qt::Key_V, Qt::ControlModifier);
    expected[0][40] = patternColor(3, 1);
    expected[1][42] = patternColor(5, 2);
    EXPECT_EQ(cell(40, 0), expected[0][40]);
    EXPECT_EQ(cell(42, 1), expected[1][42]);
}

// The menu item, the pop-up (the same menu) and the toolbar button enable together, and only once
// the cell clipboard holds cells; before that Ctrl+V in the grid does nothing.
TEST_F(EditCommands, PasteIsAvailableOnlyOnceCellsWereCopied) {
    // Paste in the pop-up is this same action object, so the checks of the menu item cover it as
    // well.
    EXPECT_TRUE(probe(*form).mnuEdits->actions().contains(probe(*form).mnuEdit[2]));
    EXPECT_FALSE(pasteEnabled());
    key(grid, Qt::Key_V, Qt::ControlModifier);
    expectGrid();
    EXPECT_FALSE(probe(*form).changed());

    focus(probe(*form).txtColorHex);
    key(probe(*form).txtColorHex, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(pasteEnabled()) << "copying text is not copying cells";
    key(probe(*form).txtColorHex, Qt::Key_Delete);
    EXPECT_FALSE(pasteEnabled());

    focus(grid);
    select(6, 6, 6, 6);
    key(grid, Qt::Key_C, Qt::ControlModifier); // one cell is enough
    EXPECT_TRUE(pasteEnabled());

    focus(probe(*form).txtColorHex);
    key(probe(*form).txtColorHex, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(pasteEnabled()) << "stays enabled for the rest of the run";
    // Delete whitens the cell but leaves the clipboard filled, so Paste stays enabled.
    focus(grid);
    key(grid, Qt::Key_Delete);
    EXPECT_TRUE(pasteEnabled());
}

TEST_F(EditCommands, ToolbarButtonsActOnTheGrid) {
    select(2, 2, 3, 2);
    probe(*form).tbrButton(QStringLiteral("Copy"))->trigger();
    EXPECT_TRUE(pasteEnabled());
    select(0, 9, 0, 9);
    probe(*form).tbrButton(QStringLiteral("Paste"))->trigger();
    expected[9][0] = patternColor(2, 2);
    expected[9][1] = patternColor(3, 2);
    // Cut comes after the paste and replaces the two copied cells with one. The Delete that
    // follows must leave that one in place, which the last two checks show.
    select(4, 4, 4, 4);
    probe(*form).tbrButton(QStringLiteral("Cut"))->trigger();
    expected[4][4] = kWhite;
    select(8, 0, 8, 1);
    probe(*form).tbrButton(QStringLiteral("Delete"))->trigger();
    expected[0][8] = expected[1][8] = kWhite;
    expectGrid();
    EXPECT_EQ(probe(*form).clipboard().Colors().cols, 1);
    EXPECT_EQ(probe(*form).clipboard().Colors().at(0, 0).value(), patternColor(4, 4));
}

TEST_F(EditCommands, NothingHappensWithoutAFocusedControl) {
    select(1, 1, 2, 2);
    grid->clearFocus();
    ASSERT_EQ(form->ActiveControl(), nullptr);
    // A marker colour: a command that went as far as reloading the editor would overwrite it with
    // the current cell's colour.
    probe(*form).picColor->SetBackColor(0x123456); // not reloaded from the cell
    // Called directly, because a key press would need a focused control to go to. Afterwards
    // working() must be false as well, so returning early may not leave the form marked as busy.
    for (auto command :
         {frmHueloom::ecCut, frmHueloom::ecCopy, frmHueloom::ecPaste, frmHueloom::ecDelete})
        form->sEditCommand(command);
    EXPECT_EQ(probe(*form).picColor->BackColor(), 0x123456);
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_FALSE(probe(*form).working());
    EXPECT_FALSE(pasteEnabled());
    expectGrid();
}

// With a code box focused the Edit keys reach the box as edit messages.
TEST_F(EditCommands, HtmlBoxCopiesPastesAndDeletesOnlySelectedText) {
    select(7, 7, 7, 7);
    focus(probe(*form).txtColorHex);
    QLineEdit* box = probe(*form).txtColorHex;
    const QString code = box->text();
    // A known text, so that the check after Ctrl+C can't be met by something left on the clipboard
    // earlier.
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));

    box->setSelection(2, 2);
    key(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), code.mid(2, 2));
    EXPECT_EQ(box->text(), code);
    EXPECT_FALSE(pasteEnabled());

    // Del with nothing selected deletes nothing, unlike the box's own Delete key.
    box->setCursorPosition(0);
    key(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), code);
    box->setCursorPosition(0);
    key(box, Qt::Key_Delete, Qt::KeypadModifier);
    EXPECT_EQ(box->text(), code) << "the keypad's Del is the same command";
    EXPECT_FALSE(probe(*form).changed());

    // Del with a selection clears just that part, and the colour typed so far is applied.
    box->setSelection(4, 2);
    key(box, Qt::Key_Delete);
    EXPECT_TRUE(probe(*form).changed());
    // The cell is 0x08171F and its code is 1F1708. Deleting the last two digits removes blue, the
    // high byte of the value, and leaves 0x00171F.
    EXPECT_EQ(cell(7, 7), patternColor(7, 7) & 0x00FFFF);
    // The command ends by loading the cell, which shows the code in full.
    EXPECT_EQ(box->text(), code.left(4) + QStringLiteral("00"));

    // Paste disabled: the box pastes by itself and keeps the text as typed.
    QApplication::clipboard()->setText(QStringLiteral("00ff00"));
    box->selectAll();
    key(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("00ff00"));
    EXPECT_EQ(cell(7, 7), 0x00FF00);
    // The closing & matters in Visual Basic: without it &HFF00 is a 16-bit Integer, which is -256.
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&HFF00&"));
    EXPECT_EQ(QApplication::focusWidget(), box);
}

TEST_F(EditCommands, HtmlBoxPasteThroughTheEnabledMenuItemShowsTheCellsCode) {
    select(0, 0, 0, 0);
    key(grid, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(pasteEnabled());
    // A copy taken beforehand, to show that pasting text into the box leaves the cell clipboard as
    // it was.
    const auto clip = probe(*form).clipboard().Colors().values;

    select(9, 4, 9, 4);
    focus(probe(*form).txtColorHex);
    QApplication::clipboard()->setText(QStringLiteral("0000ff"));
    probe(*form).txtColorHex->selectAll();
    key(probe(*form).txtColorHex, Qt::Key_V, Qt::ControlModifier);
    // The code has red first while the value has red in its lowest byte, so 0000ff, blue, becomes
    // 0xFF0000.
    EXPECT_EQ(cell(9, 4), 0xFF0000);
    // The command ends by loading the current cell, which shows its code in full.
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("0000FF"));
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&HFF0000"));
    EXPECT_EQ(probe(*form).clipboard().Colors().values, clip);
    expected[4][9] = 0xFF0000;
    expectGrid();
}

TEST_F(EditCommands, VbBoxCopiesButDoesNotCut) {
    select(0, 2, 0, 2);
    focus(probe(*form).txtColorVb);
    QLineEdit* box = probe(*form).txtColorVb;
    const QString code = box->text();
    QApplication::clipboard()->setText(QStringLiteral("before"));

    // Selected anew before each key: with nothing selected, Cut and Delete would leave the text
    // alone anyway and the checks would prove nothing.
    box->selectAll();
    key(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), code);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    box->selectAll();
    key(box, Qt::Key_Delete);
    EXPECT_EQ(box->text(), code);

    box->selectAll();
    key(box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), code);
    expectGrid();
    EXPECT_FALSE(probe(*form).changed());
}

// Other controls ignore the messages; the command still loads the current cell's colour.
TEST_F(EditCommands, ScrollBarIgnoresTheCommands) {
    select(3, 3, 4, 4);
    focus(probe(*form).scbRGB[1]);
    // Ctrl+C must not fill the cell clipboard here even though a block of cells is still selected
    // in the grid: the focused control decides what a command acts on.
    for (Qt::Key k : {Qt::Key_X, Qt::Key_C, Qt::Key_V})
        key(probe(*form).scbRGB[1], k, Qt::ControlModifier);
    key(probe(*form).scbRGB[1], Qt::Key_Delete);
    EXPECT_FALSE(pasteEnabled());
    // Read the cells from the grid: moving the current cell under a focused scroll bar paints.
    focus(grid);
    expectEditorShowsCurrentCell();
    expectGrid();
}

} // namespace
