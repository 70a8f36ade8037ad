/*
 * Shows a grid of 10 by 50 cells, narrower than its columns together, drives it through its
 * setters, scroll bar and synthetic mouse, wheel and key events, and checks what it reports, draws
 * and raises. The fixture writes the names of five signals into one log, so a test can check their
 * order as well as their number. Assigning the current row or column collapses the selection, so a
 * block is set up current cell first, and its state is checked before any helper that moves that
 * cell. The parameterised suites derive from the same fixture, and each case starts with a fresh
 * grid.
 */
#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using platform::FlexGrid;

namespace {

// Colours are integers with red in the lowest byte and blue in the third, the reverse of QRgb: 255
// is pure red and 255 * 65536 pure blue.
constexpr std::int32_t kRed = 255;
constexpr std::int32_t kBlue = 255 * 65536;

// The palette's shape: 10 x 50 cells of 225 twips in a grid of 4515 x 2595 twips.
class FlexGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetRows(10);
        grid.SetCols(50);
        // 50 columns of 225 twips make 11250 twips against a width of 4515, so about 20 columns
        // show and the scroll bar is needed.
        for (int c = 0; c < 50; ++c)
            grid.SetColWidth(c, 225);
        grid.resize(platform::twipsToPixelsX(4515), platform::twipsToPixelsY(2595));
        grid.show();
        // Painting and mouse tests need a window that is really on screen. A fatal failure here
        // skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // Builds a slot that drops the signal's arguments and appends its name. The connections
        // are made after the set-up above, so the log starts without the events that set-up may
        // raise.
        auto record = [this](const char* event) { return [this, event] { log.push_back(event); }; };
        QObject::connect(&grid, &FlexGrid::MouseDown, &grid, record("MouseDown"));
        QObject::connect(&grid, &FlexGrid::RowColChange, &grid, record("RowColChange"));
        QObject::connect(&grid, &FlexGrid::Click, &grid, record("Click"));
        QObject::connect(&grid, &FlexGrid::DblClick, &grid, record("DblClick"));
        QObject::connect(&grid, &FlexGrid::Scroll, &grid, record("Scroll"));
    }

    QPoint center(int r, int c) const { return grid.cellRect(r, c).center(); }

    // Makes (row, col) the current cell and (rowSel, colSel) the opposite corner. The order
    // matters: SetRow and SetCol collapse the block, so the corner has to be set after them.
    // Clearing the log last leaves a test with just the events it causes itself.
    void select(int row, int col, int rowSel, int colSel) {
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetRowSel(rowSel);
        grid.SetColSel(colSel);
        log.clear();
    }

    // Reads the stored colour by making the cell current, which collapses the selection and may
    // log RowColChange. Check the selection and the log before calling this.
    std::int32_t backAt(int r, int c) {
        grid.SetRow(r);
        grid.SetCol(c);
        return grid.CellBackColor();
    }

    // Reads the colour drawn at the middle of a cell, without moving the current cell as backAt
    // does. The pixmap is in device pixels and cellRect in logical ones, hence the scaling by the
    // pixel ratio.
    QColor shownAt(int r, int c) {
        const QPixmap shot = grid.grab();
        return shot.toImage().pixelColor(center(r, c) * shot.devicePixelRatio());
    }

    int count(const std::string& event) const {
        return static_cast<int>(std::count(log.begin(), log.end(), event));
    }

    // Finds the bar by type. findChild returns hidden children too, so a test can ask a bar that
    // is out of use whether it is visible.
    QScrollBar* bar() const { return grid.findChild<QScrollBar*>(); }

    // Column width as drawn, in twips.
    static double drawnWidth() {
        // Going to pixels and back takes along any rounding to whole pixels, so the result can be
        // compared with ColPos. At 15 twips a pixel, 225 twips are 15 pixels and come back as 225.
        return platform::twipsToPixelsX(225) * platform::Screen::TwipsPerPixelX();
    }

    FlexGrid grid;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(FlexGridTest, SettingTheCurrentCellRaisesRowColChangeOnlyWhenItMoves) {
    QSignalSpy spy(&grid, &FlexGrid::RowColChange);
    // The grid starts at row 0, column 0, so these two assignments change nothing and must stay
    // silent.
    grid.SetRow(0);
    grid.SetCol(0);
    EXPECT_EQ(spy.count(), 0);
    grid.SetRow(4);
    EXPECT_EQ(spy.count(), 1); // before the setter returned
    grid.SetCol(7);
    EXPECT_EQ(spy.count(), 2);
    grid.SetRow(-3); // clamps to 0: a move
    EXPECT_EQ(spy.count(), 3);
    grid.SetRow(-1); // clamps to 0 again: none
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(FlexGridTest, SettingTheSameRowStillCollapsesTheSelection) {
    select(2, 3, 5, 6);
    QSignalSpy spy(&grid, &FlexGrid::RowColChange);
    // The current cell stays at (2, 3), so there is no event, yet the corner comes back from (5,
    // 6) to (2, 3): assigning the row alone collapses the columns as well.
    grid.SetRow(2);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 3);
}

// One out-of-range assignment, the property read back afterwards and the value it must have been
// clamped to.
struct Clamp {
    const char* name;
    std::function<void(FlexGrid&)> set;
    std::function<int(const FlexGrid&)> get;
    int expected;
};
// Found by GoogleTest through the parameter's namespace. Without it a failing case would be
// printed as raw bytes instead of its name.
void PrintTo(const Clamp& c, std::ostream* os) {
    *os << c.name;
}

class FlexGridClamp : public FlexGridTest, public ::testing::WithParamInterface<Clamp> {};

TEST_P(FlexGridClamp, ValuesOutsideTheGridAreClamped) {
    const Clamp& c = GetParam();
    c.set(grid);
    EXPECT_EQ(c.get(grid), c.expected);
}

// RowAbove and ColAbove use the first index past the end, 10 and 50, to catch a limit that is off
// by one. LeftCol has just its lower limit here, because the upper one depends on how many columns
// fit and has a test of its own. The last argument turns each name into part of the test's name,
// so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlexGridClamp,
    ::testing::Values(Clamp{"RowBelow", [](FlexGrid& g) { g.SetRow(-1); },
                            [](const FlexGrid& g) { return g.Row(); }, 0},
                      Clamp{"RowAbove", [](FlexGrid& g) { g.SetRow(10); },
                            [](const FlexGrid& g) { return g.Row(); }, 9},
                      Clamp{"ColBelow", [](FlexGrid& g) { g.SetCol(-7); },
                            [](const FlexGrid& g) { return g.Col(); }, 0},
                      Clamp{"ColAbove", [](FlexGrid& g) { g.SetCol(50); },
                            [](const FlexGrid& g) { return g.Col(); }, 49},
                      Clamp{"RowSelAbove", [](FlexGrid& g) { g.SetRowSel(99); },
                            [](const FlexGrid& g) { return g.RowSel(); }, 9},
                      Clamp{"ColSelBelow", [](FlexGrid& g) { g.SetColSel(-1); },
                            [](const FlexGrid& g) { return g.ColSel(); }, 0},
                      Clamp{"LeftColBelow", [](FlexGrid& g) { g.SetLeftCol(-5); },
                            [](const FlexGrid& g) { return g.LeftCol(); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The current cell (row, col) and the corner opposite it (rowSel, colSel), which may lie above or
// to the left.
struct BlockCase {
    const char* name;
    int row, col, rowSel, colSel;
};
void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

class FlexGridBlock : public FlexGridTest, public ::testing::WithParamInterface<BlockCase> {};

// The block between column 3, row 2 and column 5, row 4, whichever corner is current.
TEST_P(FlexGridBlock, OneAssignmentFillsTheBlockAndKeepsTheSelection) {
    const BlockCase& b = GetParam();
    select(b.row, b.col, b.rowSel, b.colSel);
    grid.SetCellBackColor(kRed);
    grid.SetCellForeColor(kBlue);
    // Colouring a block must not move or collapse it, and must raise none of the logged events.
    // These checks come before backAt, which would disturb both.
    EXPECT_EQ(grid.Row(), b.row);
    EXPECT_EQ(grid.Col(), b.col);
    EXPECT_EQ(grid.RowSel(), b.rowSel);
    EXPECT_EQ(grid.ColSel(), b.colSel);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(grid.CellForeColor(), kBlue);

    // Looks at the block and a margin of one cell around it: 25 cells, of which the 9 in rows 2 to
    // 4 and columns 3 to 5 must be red while the block is still selected.
    for (int r = 1; r <= 5; ++r)
        for (int c = 2; c <= 6; ++c) {
            const bool inside = r >= 2 && r <= 4 && c >= 3 && c <= 5;
            EXPECT_EQ(shownAt(r, c), inside ? QColor(Qt::red) : grid.BackColor()) << r << "," << c;
        }
    // Counts the stored colour over the whole grid, including columns out of view, so a cell
    // coloured far from the block is noticed too. 3 rows by 3 columns give 9.
    int painted = 0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 50; ++c)
            painted += backAt(r, c) == kRed;
    EXPECT_EQ(painted, 9);
}

// In FromTopRight the rows run forwards from the current cell and the columns backwards, so
// sorting both axes together would not be enough.
INSTANTIATE_TEST_SUITE_P(Corners, FlexGridBlock,
                         ::testing::Values(BlockCase{"FromTopLeft", 2, 3, 4, 5},
                                           BlockCase{"FromBottomRight", 4, 5, 2, 3},
                                           BlockCase{"FromTopRight", 2, 5, 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlexGridTest, BackColourZeroMeansTheGridsOwnColour) {
    select(1, 1, 1, 1);
    grid.SetCellBackColor(kRed);
    // Zero takes the cell's own colour away again. The getter then reports 0, not the colour the
    // grid shows in its place.
    grid.SetCellBackColor(0);
    EXPECT_EQ(grid.CellBackColor(), 0);
    EXPECT_EQ(shownAt(1, 1), grid.BackColor());
    grid.SetCellBackColor(1); // how the palette keeps black
    EXPECT_EQ(grid.CellBackColor(), 1);
    EXPECT_EQ(shownAt(1, 1), QColor(1, 0, 0));
}

TEST_F(FlexGridTest, ClearRemovesEveryColourButKeepsTheSelection) {
    select(0, 0, 9, 49);
    grid.SetCellBackColor(kRed);
    grid.Clear();
    // Read before backAt below, which moves the current cell and so collapses the selection.
    EXPECT_EQ(grid.RowSel(), 9);
    EXPECT_EQ(backAt(5, 10), 0);
    EXPECT_EQ(shownAt(5, 10), grid.BackColor());
}

TEST_F(FlexGridTest, ReshapingKeepsWhatFitsAndClampsTheCurrentCell) {
    select(2, 2, 2, 2);
    grid.SetCellBackColor(kRed);
    select(9, 49, 9, 49);
    grid.SetCellBackColor(kBlue);
    // Current row 9 no longer exists and becomes 4, the last one left. That is a move of the
    // current cell, so it raises RowColChange once.
    grid.SetRows(5);
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(count("RowColChange"), 1);
    grid.SetCols(10);
    EXPECT_EQ(grid.Col(), 9);
    EXPECT_EQ(backAt(2, 2), kRed);
    // Growing back must give blank cells: the blue of (9, 49) was dropped with its row, not just
    // hidden, while (2, 2) was inside the smaller shape throughout and keeps its red.
    grid.SetRows(10);
    grid.SetCols(50);
    EXPECT_EQ(backAt(9, 49), 0);
    EXPECT_EQ(backAt(2, 2), kRed);
}

TEST_F(FlexGridTest, LeftColStopsWhereTheLastColumnIsWhole) {
    grid.SetLeftCol(1000);
    const int largest = grid.LeftCol();
    ASSERT_GT(largest, 0);
    // right() names the last pixel inside a rectangle, so the widget ends at width - 1 and a
    // border of 2 pixels leaves width - 3.
    const int visibleRight = grid.width() - 3; // inside the border
    EXPECT_LE(grid.cellRect(0, 49).right(), visibleRight);
    grid.SetLeftCol(largest + 1);
    EXPECT_EQ(grid.LeftCol(), largest);
    // One step back must push the last column out of view, which shows the limit is the smallest
    // that works. At 15 twips a pixel, the 297 pixels inside the border hold 19 whole columns of
    // 15, so the limit is 50 - 19 = 31.
    grid.SetLeftCol(largest - 1);
    EXPECT_GT(grid.cellRect(0, 49).right(), visibleRight);
}

TEST_F(FlexGridTest, ColPosFollowsTheScrollPosition) {
    EXPECT_EQ(grid.ColPos(0), 0);
    EXPECT_EQ(grid.ColPos(3), 3 * drawnWidth());
    grid.SetLeftCol(5);
    // The log holds Scroll alone: scrolling moves the view and leaves the current cell where it
    // was.
    EXPECT_EQ(log, Log{"Scroll"});
    EXPECT_EQ(grid.ColPos(5), 0);
    EXPECT_EQ(grid.ColPos(6), drawnWidth());
    // Columns left of the view have negative positions. With LeftCol at 5 and columns of 225
    // twips, column 4 is at -225 and column 0 at -1125.
    EXPECT_EQ(grid.ColPos(4), -drawnWidth());
    EXPECT_EQ(grid.ColPos(0), -5 * drawnWidth());
    // Assigning the value already held raises nothing.
    grid.SetLeftCol(5);
    EXPECT_EQ(count("Scroll"), 1);
}

TEST_F(FlexGridTest, RowsShareTheHeightAboveTheScrollBar) {
    ASSERT_TRUE(bar()->isVisible());
    EXPECT_EQ(grid.RowPos(0), 0);
    EXPECT_EQ(grid.cellRect(0, 0).top(), 2);
    // bottom() is the last pixel inside the cell, so the next one must be the bar's first: no gap
    // and no overlap.
    EXPECT_EQ(grid.cellRect(9, 0).bottom() + 1, bar()->geometry().top());
    for (int r = 0; r < 10; ++r) {
        // RowPos counts in twips from inside the 2-pixel border, cellRect in pixels from the
        // widget's edge.
        EXPECT_EQ(grid.RowPos(r),
                  (grid.cellRect(r, 0).top() - 2) * platform::Screen::TwipsPerPixelY());
        // The height need not divide evenly by 10, so a row may be one pixel shorter than the last
        // one, but not more.
        EXPECT_GE(grid.cellRect(r, 0).height(), grid.cellRect(9, 0).height() - 1);
    }
}

TEST_F(FlexGridTest, ScrollBarAndWheelMoveTheColumns) {
    bar()->setValue(8);
    EXPECT_EQ(grid.LeftCol(), 8);
    EXPECT_EQ(count("Scroll"), 1);
    // The bar follows LeftCol as LeftCol follows the bar. The count rises by one, so moving the
    // bar from here must not come back as a second Scroll.
    grid.SetLeftCol(3);
    EXPECT_EQ(bar()->value(), 3);
    EXPECT_EQ(count("Scroll"), 2);

    const QPointF at = center(2, 5);
    // An angle of -120 is one notch towards the user. The vertical wheel moves columns here, one
    // for each line of the system setting: with a setting of 3, LeftCol goes from 3 to 6.
    QWheelEvent down(at, grid.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(grid.LeftCol(), 3 + QApplication::wheelScrollLines());
    EXPECT_EQ(count("Scroll"), 3);
}

TEST_F(FlexGridTest, WhenAllColumnsFitThereIsNoScrollBar) {
    grid.SetLeftCol(10);
    log.clear();
    // Room for 50 columns and a little more than the border. Nothing is left to scroll, so LeftCol
    // must return from 10 to 0 by itself and report it once.
    grid.resize(grid.cellRect(0, 0).width() * 50 + 10, grid.height());
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_EQ(log, Log{"Scroll"});
    EXPECT_FALSE(bar()->isVisible());
    // With the bar hidden the rows take over its height, down to the last pixel inside the lower
    // border.
    EXPECT_EQ(grid.cellRect(9, 0).bottom(), grid.height() - 3);
    EXPECT_EQ(shownAt(9, 49), grid.BackColor());
}

TEST_F(FlexGridTest, PressDragReleaseMovesOnlyTheCorner) {
    QTest::mousePress(&grid, Qt::LeftButton, {}, center(3, 4));
    // MouseDown comes before the cell moves, so its handler still sees the old current cell.
    EXPECT_EQ(log, (Log{"MouseDown", "RowColChange"}));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 4);
    QTest::mouseMove(&grid, center(5, 8));
    EXPECT_EQ(grid.RowSel(), 5);
    EXPECT_EQ(grid.ColSel(), 8);
    // Back across the pressed cell (3, 4): the corner may lie on either side, and the pressed cell
    // stays current.
    QTest::mouseMove(&grid, center(1, 2));
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.ColSel(), 2);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, center(1, 2));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 4);
    EXPECT_EQ(log, (Log{"MouseDown", "RowColChange", "Click"}));
}

TEST_F(FlexGridTest, PressOnTheCurrentCellCollapsesTheBlockWithoutRowColChange) {
    select(2, 2, 4, 6);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, center(2, 2));
    EXPECT_EQ(log, (Log{"MouseDown", "Click"}));
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 2);
}

TEST_F(FlexGridTest, DoubleClickComesAfterItsClick) {
    // What the window system delivers: press, release, double-click, release.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, center(6, 7));
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, center(6, 7));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, center(6, 7));
    // The double-click brings a MouseDown of its own before DblClick, but no RowColChange, as the
    // cell is already current. The release after it must not add a second Click.
    EXPECT_EQ(log, (Log{"MouseDown", "RowColChange", "Click", "MouseDown", "DblClick"}));
    EXPECT_EQ(grid.Row(), 6);
    EXPECT_EQ(grid.Col(), 7);
}

TEST_F(FlexGridTest, ShiftPressExtendsTheBlock) {
    select(1, 1, 1, 1);
    // -1 is a value the signal does not send here, so a handler that was never called shows up as
    // a failure.
    int shift = -1;
    QObject::connect(&grid, &FlexGrid::MouseDown, &grid,
                     [&](int, int s, double, double) { shift = s; });
    QTest::mousePress(&grid, Qt::LeftButton, Qt::ShiftModifier, center(3, 4));
    QTest::mouseRelease(&grid, Qt::LeftButton, Qt::ShiftModifier, center(3, 4));
    // Shift is reported as 1, and Control as 2 in the right-button test. The current cell stays,
    // so there is no RowColChange.
    EXPECT_EQ(shift, 1);
    EXPECT_EQ(log, (Log{"MouseDown", "Click"}));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 4);
}

TEST_F(FlexGridTest, RightPressLeavesTheSelectionForThePopUp) {
    select(1, 1, 3, 3);
    int button = 0, shift = -1;
    QObject::connect(&grid, &FlexGrid::MouseDown, &grid, [&](int b, int s, double, double) {
        button = b;
        shift = s;
    });
    // The press lands outside the selected block, yet the block must stay, and the right button's
    // release raises no Click.
    QTest::mousePress(&grid, Qt::RightButton, Qt::ControlModifier, center(6, 10));
    QTest::mouseRelease(&grid, Qt::RightButton, Qt::ControlModifier, center(6, 10));
    EXPECT_EQ(button, 2);
    EXPECT_EQ(shift, 2);
    EXPECT_EQ(log, Log{"MouseDown"});
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.RowSel(), 3);
    EXPECT_EQ(grid.ColSel(), 3);
}

TEST_F(FlexGridTest, MouseDownPositionSharesColPosOrigin) {
    grid.SetLeftCol(2);
    double x = -1, y = -1;
    QObject::connect(&grid, &FlexGrid::MouseDown, &grid, [&](int, int, double mx, double my) {
        x = mx;
        y = my;
    });
    // The right button leaves the selection alone, so just the position is tested. With LeftCol at
    // 2, column 4 starts at 2 * 225 = 450 twips and column 5 at 675; x must fall between them.
    QTest::mousePress(&grid, Qt::RightButton, {}, center(3, 4));
    EXPECT_GE(x, grid.ColPos(4));
    EXPECT_LT(x, grid.ColPos(5));
    EXPECT_GE(y, grid.RowPos(3));
    EXPECT_LT(y, grid.RowPos(4));
    QTest::mouseRelease(&grid, Qt::RightButton, {}, center(3, 4));
}

TEST_F(FlexGridTest, DraggingPastTheRightEdgeScrollsToTheLastColumn) {
    QTest::mousePress(&grid, Qt::LeftButton, {}, center(2, 5));
    QTest::mouseMove(&grid, QPoint(grid.width() + 20, center(4, 5).y()));
    // No further mouse move is sent: the grid has to keep scrolling by itself while qWaitFor runs
    // the event loop. The row still comes from the pointer's height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.ColSel() == 49; }, 10000));
    EXPECT_EQ(grid.RowSel(), 4);
    EXPECT_GT(grid.LeftCol(), 0);
    EXPECT_GE(count("Scroll"), 1);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(grid.width() + 20, center(4, 5).y()));
    EXPECT_EQ(count("Click"), 0); // released outside the grid
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 5);
}

TEST_F(FlexGridTest, DraggingPastTheLeftEdgeScrollsBack) {
    grid.SetLeftCol(10);
    QTest::mousePress(&grid, Qt::LeftButton, {}, center(0, 14));
    // x = 0 is in the border, left of the first column but still inside the widget, which is why
    // the release below does count as a Click.
    QTest::mouseMove(&grid, QPoint(0, center(0, 14).y()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid.LeftCol() == 0; }, 10000));
    EXPECT_EQ(grid.ColSel(), 0);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, QPoint(0, center(0, 14).y()));
    EXPECT_EQ(grid.Col(), 14);
    EXPECT_EQ(count("Click"), 1);
}

// The selection before the key, the key with its modifiers, and the selection expected after it.
struct KeyCase {
    const char* name;
    int row, col, rowSel, colSel; // before
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int expRow, expCol, expRowSel, expColSel;
};
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class FlexGridKeys : public FlexGridTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FlexGridKeys, MoveTheCellOrTheCornerAndStopAtEdges) {
    const KeyCase& k = GetParam();
    select(k.row, k.col, k.rowSel, k.colSel);
    // Brings the cell into view first. For the first columns the value is negative and is clamped
    // to 0. The second clear drops the Scroll this may raise.
    grid.SetLeftCol(k.col - 2);
    log.clear();
    QTest::keyClick(&grid, k.key, k.modifiers);
    EXPECT_EQ(grid.Row(), k.expRow);
    EXPECT_EQ(grid.Col(), k.expCol);
    EXPECT_EQ(grid.RowSel(), k.expRowSel);
    EXPECT_EQ(grid.ColSel(), k.expColSel);
    // The event is due exactly when the expected current cell differs from the one at the start;
    // moving the corner or collapsing the block is not enough.
    EXPECT_EQ(count("RowColChange"), k.expRow != k.row || k.expCol != k.col ? 1 : 0);
}

// A plain arrow starts from the current cell and not from the corner: from (2, 2) with corner (4,
// 4), Down gives (3, 2) with no block left. With Shift the corner moves instead, so Up takes it to
// (3, 4) and the current cell stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlexGridKeys,
    ::testing::Values(
        KeyCase{"Right", 0, 0, 0, 0, Qt::Key_Right, {}, 0, 1, 0, 1},
        KeyCase{"LeftAtFirstColumn", 0, 0, 0, 0, Qt::Key_Left, {}, 0, 0, 0, 0},
        KeyCase{"UpAtFirstRow", 0, 5, 0, 5, Qt::Key_Up, {}, 0, 5, 0, 5},
        KeyCase{"DownAtLastRow", 9, 3, 9, 3, Qt::Key_Down, {}, 9, 3, 9, 3},
        KeyCase{"RightAtLastColumn", 4, 49, 4, 49, Qt::Key_Right, {}, 4, 49, 4, 49},
        KeyCase{"ArrowCollapsesTheBlock", 2, 2, 4, 4, Qt::Key_Down, {}, 3, 2, 3, 2},
        KeyCase{"ShiftRight", 2, 2, 2, 2, Qt::Key_Right, Qt::ShiftModifier, 2, 2, 2, 3},
        KeyCase{"ShiftUpFromTheCorner", 2, 2, 4, 4, Qt::Key_Up, Qt::ShiftModifier, 2, 2, 3, 4},
        KeyCase{"ShiftLeftAtFirstColumn", 3, 0, 3, 0, Qt::Key_Left, Qt::ShiftModifier, 3, 0, 3, 0},
        KeyCase{"ShiftDownAtLastRow", 9, 9, 9, 9, Qt::Key_Down, Qt::ShiftModifier, 9, 9, 9, 9},
        KeyCase{"ShiftRightAtLastColumn", 5, 40, 5, 49, Qt::Key_Right, Qt::ShiftModifier, 5, 40, 5,
                49},
        KeyCase{"End", 3, 10, 3, 10, Qt::Key_End, {}, 3, 49, 3, 49},
        KeyCase{"CtrlHome", 3, 10, 3, 10, Qt::Key_Home, Qt::ControlModifier, 0, 0, 0, 0},
        KeyCase{"ShiftEnd", 3, 10, 3, 10, Qt::Key_End, Qt::ShiftModifier, 3, 10, 3, 49}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlexGridTest, KeyboardKeepsTheCurrentCellInView) {
    const int visibleRight = grid.width() - 3;
    QTest::keyClick(&grid, Qt::Key_End);
    EXPECT_LE(grid.cellRect(0, 49).right(), visibleRight);
    EXPECT_EQ(count("Scroll"), 1);
    QTest::keyClick(&grid, Qt::Key_Home);
    EXPECT_EQ(grid.LeftCol(), 0);
    EXPECT_EQ(count("Scroll"), 2);

    // Step right until the cell would leave the view: one column scrolls per key.
    while (grid.cellRect(0, grid.Col() + 1).right() <= visibleRight)
        QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.LeftCol(), 0);
    // At 15 twips a pixel the loop stops in column 18, whose right edge is pixel 286. Column 19
    // would end at 301, past the limit of 298, so this key must scroll by one column.
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.LeftCol(), 1);
    EXPECT_LE(grid.cellRect(0, grid.Col()).right(), visibleRight);
    EXPECT_EQ(count("Scroll"), 3);
}

// Records what the grid repaints.
class PaintRecorder : public QObject {
public:
    // Union of the regions painted since it was last reset, in the grid's own coordinates.
    QRegion painted;
    // The event type makes the cast valid. Returning false lets the event go on, so the grid still
    // paints.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

TEST_F(FlexGridTest, OneCellChangeRepaintsOnlyThatCell) {
    select(4, 6, 4, 6);
    // Lets the repaints caused by select() finish before recording starts; otherwise they would be
    // counted with the colour change.
    QTest::qWait(50);
    PaintRecorder recorder;
    grid.installEventFilter(&recorder);
    grid.SetCellBackColor(kRed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }, 2000));
    EXPECT_EQ(recorder.painted.boundingRect(), grid.cellRect(4, 6));

    recorder.painted = QRegion();
    // Moving the current cell may redraw the cell it leaves and the one it enters, with one pixel
    // around them, but nothing further away.
    grid.SetCol(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.painted.isEmpty(); }, 2000));
    const QRect both = grid.cellRect(4, 6).united(grid.cellRect(4, 7)).adjusted(-1, -1, 1, 1);
    EXPECT_TRUE(both.contains(recorder.painted.boundingRect()))
        << recorder.painted.boundingRect().x();
    grid.removeEventFilter(&recorder);
}

} // namespace
