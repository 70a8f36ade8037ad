/*
 * Sends synthetic mouse and drop events to a palette grid and a picture box, then checks what goes
 * to the drag launcher, what the Dropped signal carries and which block stays selected. No real
 * drag runs: a RecordingLauncher, put in place through the Seam scope, notes each one.
 * GridDragTest fills the grid with colours the tests can work out again with rgb(), and GridDrops
 * adds payloads to the same fixture. Presses inside the selected block follow the order press,
 * wait, move, release, because the wait decides between dragging a colour and selecting cells.
 */
#include "main/PaletteGrid.h"
#include "palette/ColorDragDrop.h"

#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps what would have been dragged instead of running the drag.
class RecordingLauncher final : public DragLauncher {
public:
    // The data is owned here and destroyed when the call returns, so whatever a test wants to look
    // at is copied out first.
    void run(QWidget& source, std::unique_ptr<QMimeData> data) override {
        sources.push_back(&source);
        formats.push_back(data->formats());
        texts.push_back(data->text());
        // -1 marks data without a colour; it can't be mistaken for one, since rgb() gives 0 or
        // more for parts from 0 to 255.
        colors.push_back(colordrag::ColorOf(*data).value_or(-1));
    }
    std::vector<QWidget*> sources;
    std::vector<QStringList> formats;
    std::vector<QString> texts;
    std::vector<std::int32_t> colors;
};

// Red sits in the lowest byte, the reverse of the text code: rgb(255, 128, 0) is 255 + 32768 =
// 33023, or 0x0080FF, while its text is #FF8000.
constexpr std::int32_t rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// The palette's grid with a different colour in every cell and the block rows 2-4, columns 3-5
// selected, the current cell at its top left.
class GridDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.SetRows(10);
        grid.SetCols(50);
        for (int c = 0; c < 50; ++c)
            grid.SetColWidth(c, 225);
        for (int c = 0; c < 50; ++c)
            for (int r = 0; r < 10; ++r) {
                // The colour goes to the current cell, so column and row are set first. Red
                // reaches 9 * 20 = 180 and green 49 * 5 = 245; both stay below 256, so no two
                // cells share a colour.
                grid.SetCol(c);
                grid.SetRow(r);
                grid.SetCellBackColor(rgb(r * 20, c * 5, 7));
            }
        grid.SetRow(2);
        grid.SetCol(3);
        grid.SetRowSel(4);
        grid.SetColSel(5);
        // The cells the tests press, up to row 8 and column 10, have to lie inside this size, as
        // the mouse events go to the centres of their rectangles.
        grid.resize(platform::twipsToPixelsX(4515), platform::twipsToPixelsY(2595));
        component = shown.attachColorDrags();
        grid.show();
        // A fatal failure in SetUp keeps the test body from running, so no mouse events go to a
        // grid that was not exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    QPoint center(int r, int c) const { return grid.cellRect(r, c).center(); }
    // Exactly the system's drag distance: the shortest move that counts as a drag.
    QPoint dragDistanceRight(QPoint p) const {
        return p + QPoint(QApplication::startDragDistance(), 0);
    }
    // A press held still for the system's drag start time, and a little more.
    static void holdStill() { QTest::qWait(QGuiApplication::styleHints()->startDragTime() + 100); }

    void expectBlock(int row, int col, int rowSel, int colSel) {
        EXPECT_EQ(grid.Row(), row);
        EXPECT_EQ(grid.Col(), col);
        EXPECT_EQ(grid.RowSel(), rowSel);
        EXPECT_EQ(grid.ColSel(), colSel);
    }

    // Members are destroyed in reverse order: the scope ends before the launcher it refers to, and
    // shown goes before the palette and grid it was built on. Keep this order when adding members.
    RecordingLauncher launcher;
    platform::Seam<DragLauncher>::Scope scope{launcher};
    PaletteModel palette;
    platform::FlexGrid grid;
    PaletteGrid shown{palette, grid};
    ColorDragDrop* component = nullptr;
};

TEST(ColorDragData, CarriesQtsColourTypeAndTheCodeAsText) {
    const auto data = colordrag::MimeDataOf(rgb(255, 128, 0));
    EXPECT_TRUE(data->formats().contains(QStringLiteral("application/x-color")));
    EXPECT_EQ(data->text(), QStringLiteral("#FF8000"));
    EXPECT_EQ(qvariant_cast<QColor>(data->colorData()), QColor(255, 128, 0));
    EXPECT_EQ(colordrag::ColorOf(*data), rgb(255, 128, 0));
}

TEST_F(GridDragTest, APressHeldInTheBlockDragsThatCellsColourAndKeepsTheBlock) {
    QSignalSpy moved(&grid, &platform::FlexGrid::RowColChange);
    QTest::mousePress(&grid, Qt::LeftButton, {}, center(3, 4));
    // Neither this one-pixel move nor the wait after it may launch anything; the drag begins only
    // with the later move over the full distance.
    QTest::mouseMove(&grid, center(3, 4) + QPoint(1, 0)); // not yet the drag distance
    holdStill();
    EXPECT_TRUE(launcher.colors.empty());
    QTest::mouseMove(&grid, dragDistanceRight(center(3, 4)));
    ASSERT_EQ(launcher.colors.size(), 1u);
    // The pressed cell is row 3, column 4: red 3 * 20 = 60, green 4 * 5 = 20, blue 7, hence
    // #3C1407. The current cell, row 2, column 3, would have given rgb(40, 15, 7), so taking the
    // wrong cell shows.
    EXPECT_EQ(launcher.colors[0], rgb(60, 20, 7));
    EXPECT_EQ(launcher.texts[0], QStringLiteral("#3C1407"));
    EXPECT_EQ(launcher.sources[0], &grid);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, dragDistanceRight(center(3, 4)));
    expectBlock(2, 3, 4, 5);
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(GridDragTest, BlackIsDraggedAsBlack) {
    grid.SetRow(0);
    grid.SetCol(0);
    grid.SetCellBackColor(1); // how the grid keeps black
    QTest::mousePress(&grid, Qt::LeftButton, {}, center(0, 0));
    holdStill();
    QTest::mouseMove(&grid, dragDistanceRight(center(0, 0)));
    ASSERT_EQ(launcher.colors.size(), 1u);
    // The 1 held by the grid has to come out as 0; passed on as it is, it would be the very dark
    // red #010000.
    EXPECT_EQ(launcher.colors[0], 0);
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, dragDistanceRight(center(0, 0)));
}

TEST_F(GridDragTest, AClickInTheBlockStillMakesTheCellCurrent) {
    QSignalSpy clicked(&grid, &platform::FlexGrid::Click);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, center(4, 5));
    // The pressed cell is the block's far corner, so the block must shrink to that one cell even
    // though a press there could have become a drag.
    expectBlock(4, 5, 4, 5);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(launcher.colors.empty());
}

// Dragging out a block from the current cell (always one of the block) or any other cell of it:
// the press moves on at once, as a user drags out a selection.
TEST_F(GridDragTest, APressMovedAtOnceInTheBlockSelectsANewBlock) {
    // The block's top left, which is the current cell, then its middle and its bottom right. The
    // block is selected again each round because the round before leaves another one behind.
    for (const QPoint from : {QPoint(3, 2), QPoint(4, 3), QPoint(5, 4)}) { // columns, rows
        SCOPED_TRACE(testing::Message() << "from column " << from.x() << ", row " << from.y());
        grid.SetRow(2);
        grid.SetCol(3);
        grid.SetRowSel(4);
        grid.SetColSel(5);
        QTest::mousePress(&grid, Qt::LeftButton, {}, center(from.y(), from.x()));
        // No wait comes between press and move; that alone separates this from the colour drag.
        // From column 3, row 2 the new block runs to column 6, row 5.
        QTest::mouseMove(&grid, center(from.y(), from.x()) + QPoint(4, 4));
        QTest::mouseMove(&grid, center(from.y() + 3, from.x() + 3));
        QTest::mouseRelease(&grid, Qt::LeftButton, {}, center(from.y() + 3, from.x() + 3));
        expectBlock(from.y(), from.x(), from.y() + 3, from.x() + 3);
        EXPECT_TRUE(launcher.colors.empty());
    }
}

TEST_F(GridDragTest, APressHeldAndReleasedInTheBlockIsAClick) {
    QSignalSpy clicked(&grid, &platform::FlexGrid::Click);
    QTest::mousePress(&grid, Qt::LeftButton, {}, center(3, 4));
    holdStill();
    // Holding without moving is not a drag, so the release has to give the grid both the new
    // current cell and its single Click.
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, center(3, 4));
    expectBlock(3, 4, 3, 4);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(launcher.colors.empty());
}

TEST_F(GridDragTest, APressOutsideTheBlockSelectsAsBefore) {
    QTest::mousePress(&grid, Qt::LeftButton, {}, center(6, 8));
    QTest::mouseMove(&grid, center(8, 10));
    QTest::mouseRelease(&grid, Qt::LeftButton, {}, center(8, 10));
    expectBlock(6, 8, 8, 10);
    EXPECT_TRUE(launcher.colors.empty());
}

TEST_F(GridDragTest, ShiftClickInTheBlockIsLeftToTheGrid) {
    // Only the absence of a drag is checked; what the grid selects on a Shift click is left open
    // here.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::ShiftModifier, center(3, 4));
    QTest::mouseMove(&grid, dragDistanceRight(center(3, 4)));
    EXPECT_TRUE(launcher.colors.empty());
}

// A drag from another widget of this or another Qt program reaches the grid as these events.
struct DropCase {
    const char* what;
    std::function<void(QMimeData&)> fill;
    std::optional<std::int32_t> color; // nothing: refused
};

class GridDrops : public GridDragTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(GridDrops, AcceptedWhenTheyCarryAColour) {
    QMimeData data;
    GetParam().fill(data);
    QSignalSpy dropped(component, &ColorDragDrop::Dropped);
    const QPoint at = center(7, 9);

    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&grid, &enter);
    EXPECT_EQ(enter.isAccepted(), GetParam().color.has_value());
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&grid, &move);
    EXPECT_EQ(move.isAccepted(), GetParam().color.has_value());
    // Copy and move are both offered, and the answer must be copy even for refused data: a move
    // would tell the source that it may remove its own.
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);

    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    // The drop is sent even after a refused enter, so the component has to check the data again
    // here and can't rely on the earlier answer.
    QApplication::sendEvent(&grid, &drop);
    if (GetParam().color) {
        ASSERT_EQ(dropped.count(), 1);
        EXPECT_EQ(dropped[0][0].toPoint(), at);
        EXPECT_EQ(dropped[0][1].value<std::int32_t>(), *GetParam().color);
    } else {
        EXPECT_EQ(dropped.count(), 0);
    }
}

// The tests are named by index because GoogleTest allows only letters, digits and underscores in
// these names, and the descriptions hold spaces and a #. In "two codes" the first line alone would
// be a valid black, so a reader that stops at the first match would show.
INSTANTIATE_TEST_SUITE_P(
    Drops, GridDrops,
    ::testing::Values(
        DropCase{"Qt colour", [](QMimeData& d) { d.setColorData(QColor(1, 2, 3)); }, rgb(1, 2, 3)},
        DropCase{"colour wins over text",
                 [](QMimeData& d) {
                     d.setColorData(QColor(1, 2, 3));
                     d.setText(QStringLiteral("#FFFFFF"));
                 },
                 rgb(1, 2, 3)},
        DropCase{"code", [](QMimeData& d) { d.setText(QStringLiteral("#00FF80")); },
                 rgb(0, 255, 128)},
        DropCase{"code without # and a newline",
                 [](QMimeData& d) { d.setText(QStringLiteral("a0b0c0\n")); },
                 rgb(0xa0, 0xb0, 0xc0)},
        DropCase{"words", [](QMimeData& d) { d.setText(QStringLiteral("hello")); }, std::nullopt},
        DropCase{"two codes", [](QMimeData& d) { d.setText(QStringLiteral("#000000\n#FFFFFF")); },
                 std::nullopt},
        DropCase{
            "a file",
            [](QMimeData& d) { d.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.png"))}); },
            std::nullopt}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SwatchDrag, TheSwatchGivesItsColourAndTakesDrops) {
    RecordingLauncher launcher;
    platform::Seam<DragLauncher>::Scope scope{launcher};
    platform::PictureBox swatch;
    swatch.resize(60, 50);
    swatch.SetBackColor(rgb(10, 20, 30));
    // The position is ignored: the swatch has one colour, read at the time of the call and not
    // when attaching.
    ColorDragDrop* component = ColorDragDrop::Attach(
        swatch, [&swatch](QPoint) { return std::optional(swatch.BackColor()); });
    swatch.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&swatch));
    QSignalSpy doubleClicked(&swatch, &platform::PictureBox::DblClick);
    QTest::mouseDClick(&swatch, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(doubleClicked.count(), 1); // the colour dialog still opens
    EXPECT_TRUE(launcher.colors.empty());

    QTest::mousePress(&swatch, Qt::LeftButton, {}, QPoint(10, 10));
    // No wait here, unlike in the grid's block: on the swatch, distance alone starts the drag.
    QTest::mouseMove(&swatch, QPoint(10, 10 + QApplication::startDragDistance()));
    ASSERT_EQ(launcher.colors.size(), 1u);
    EXPECT_EQ(launcher.colors[0], rgb(10, 20, 30));
    QTest::mouseRelease(&swatch, Qt::LeftButton, {}, QPoint(10, 30));

    QSignalSpy dropped(component, &ColorDragDrop::Dropped);
    QMimeData data;
    data.setText(QStringLiteral("#102030"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&swatch, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&swatch, &drop);
    ASSERT_EQ(dropped.count(), 1);
    // The text reads red first: #102030 is red 16, green 32, blue 48, and arrives as the number
    // 0x302010.
    EXPECT_EQ(dropped[0][1].value<std::int32_t>(), rgb(0x10, 0x20, 0x30));
}

} // namespace
