// Undo and redo of every kind of change to the cells, import and export, drops and copying to the
// system clipboard, in the main window driven by keys, clicks and drops.
#include "common/ColorCodes.h"
#include "edit_window_fixture.h"
#include "gui/documents_fakes.h"
#include "palette/PaletteExchange.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"
#include "support/ScrollBarParts.h"

#include "support/ColorValues.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using platform::FlexGrid;
// White with all three channels at 255. Import tests expect it in the cells that the file has no
// colour for.
constexpr std::int32_t kWhite = 16777215;

// Gives each cell of the 10 x 50 grid its own colour, so a moved or missed cell shows up in a
// comparison. Red (low byte) and blue follow the row, and green adds the column. Column 3, row 2
// gives 0x030609 + 0x300 + 7 = 0x030910. At row 9, column 49 the value is 0x0A4525, so no channel
// overflows into the next, and no cell is black or white.
std::int32_t patternColor(int col, int row) {
    return 0x010203 * (row + 1) + 0x100 * col + 7;
}

// The file dialogs and the colour dialog, answered from scripts.
class ScriptedDialogs final : public platform::CommonDialogs {
public:
    // Answers are taken from the front, one for each dialog, so a test queues them before the
    // action that opens the dialog. An empty queue makes the dialog return 0, as a cancelled one
    // does.
    std::deque<QString> files;       // the chosen file of each file dialog
    std::deque<std::int32_t> colors; // the chosen colour of each colour dialog
    std::vector<QByteArray> filters; // what each file dialog offered
    std::vector<QString> titles;     // each file dialog's caption, empty for the default one

    std::int32_t getOpenFileName(platform::OPENFILENAMEA& r) override { return file(r); }
    std::int32_t getSaveFileName(platform::OPENFILENAMEA& r) override { return file(r); }
    std::int32_t chooseColor(platform::CHOOSECOLORA& r) override {
        if (colors.empty()) return 0;
        r.rgbResult = colors.front();
        colors.pop_front();
        return 1;
    }
    std::int32_t chooseFont(platform::CHOOSEFONTA&) override { return 0; }
    std::int32_t printDlg(platform::PRINTDLGA&) override { return 0; }
    std::uint32_t extendedError() override { return 0; }

private:
    // Serves both the open and the save dialog. The filter and the title are recorded before the
    // queue is looked at, so a dialog without a queued answer is still seen by the tests.
    std::int32_t file(platform::OPENFILENAMEA& r) {
        QByteArray filter;
        // The filter is a run of null-terminated strings that ends with an empty one, so the loop
        // steps over each terminator and stops at the empty string. "A\0*.a\0\0" is recorded as
        // "A|*.a|". A null filter gives an empty record.
        for (const char* p = r.lpstrFilter; p && *p; p += std::strlen(p) + 1)
            filter += QByteArray(p) + '|';
        filters.push_back(filter);
        titles.push_back(r.lpstrTitle ? QString::fromUtf8(r.lpstrTitle) : QString());
        if (files.empty()) return 0;
        const QString path = files.front();
        files.pop_front();
        // storeChosenFile() reports success as 0, while the dialog call reports it as nonzero,
        // hence the inversion.
        return platform::dialogrecords::storeChosenFile(r, path) == 0 ? 1 : 0;
    }
    // Declared last, so it is built after the queues and destroyed before them. The scope
    // therefore never refers to an object whose queues are gone.
    platform::Seam<platform::CommonDialogs>::Scope m_scope{*this};
};

// What an undo has to bring back: the cells, the editor's colour and both ends of the selection.
// The defaulted comparison covers all of them, so a step that restores the cells but loses the
// block still fails.
struct Shown {
    std::vector<std::int32_t> cells; // as the grid holds them, [col * 10 + row]
    std::int32_t editor;
    int col, row, colSel, rowSel;
    bool operator==(const Shown&) const = default;
};

// Starts each test with a patterned palette, a selected block of 3 x 3 cells, no unsaved change
// and an empty history. The helpers take the column before the row in select() and patternColor(),
// but the grid's own calls take the row first.
class Undo : public EditWindowFixture {
protected:
    ScriptedDialogs dialogs;

    void SetUp() override {
        EditWindowFixture::SetUp();
        // Painting the grid directly goes round the editing commands and leaves no undo step,
        // which the assertions at the end of the set-up confirm.
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 50; ++c)
                grid->SetCellBackColorAt(r, c, patternColor(c, r));
        select(3, 2, 5, 4);
        // The click handler runs once the block is set and before markSaved(), so whatever it
        // brings up to date in the editor belongs to the starting state and not to the change
        // under test.
        probe(*form).flxColor_Click();
        probe(*form).markSaved();
        ASSERT_FALSE(probe(*form).mnuUndo->isEnabled());
        ASSERT_FALSE(probe(*form).mnuRedo->isEnabled());
    }

    // Goes down each column in turn, the order in which palette files number the cells. Column 3,
    // row 2 lands at index 32.
    Shown shown() const {
        Shown s{{},
                probe(*form).picColor->BackColor(),
                grid->Col(),
                grid->Row(),
                grid->ColSel(),
                grid->RowSel()};
        for (int c = 0; c < 50; ++c)
            for (int r = 0; r < 10; ++r)
                s.cells.push_back(grid->CellBackColorAt(r, c));
        return s;
    }
    // The editor shows the colour it keeps in all its places.
    void expectEditorAgrees() {
        // Red is the low byte, so 0x302010 must show as 16, 32 and 48 on the three scroll bars.
        // Both code boxes are compared with the texts the form itself derives from its colour.
        const std::int32_t v = probe(*form).picColor->BackColor();
        EXPECT_EQ(probe(*form).scbRGB[0]->value(), v & 255);
        EXPECT_EQ(probe(*form).scbRGB[1]->value(), (v >> 8) & 255);
        EXPECT_EQ(probe(*form).scbRGB[2]->value(), (v >> 16) & 255);
        EXPECT_EQ(probe(*form).txtColorHex->text(), probe(*form).fGetHtmlCode());
        EXPECT_EQ(probe(*form).txtColorVb->text(), probe(*form).fGetVbCode());
    }
    // The keys go to whatever has the focus, as the user's would.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Without a focused widget the key goes to the form, so the menu shortcuts can still be
        // reached.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, key, modifiers);
    }
    void undoKey() { press(Qt::Key_Z, Qt::ControlModifier); }
    void redoKey() { press(Qt::Key_Y, Qt::ControlModifier); }

    // Sends the enter event before the drop, as a real drag does, but delivers the drop whether or
    // not the enter was accepted. A target therefore has to turn down unusable data in its drop
    // handling too. The events only point to the data, which must live until both are handled.
    void dropOn(QWidget* target, QPoint at, QMimeData& data) {
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    // Moves in four stages, so that a drag which reports several values can be checked to make a
    // single undo step. Multiplying before dividing makes the last stage exactly dx: 60 gives 15,
    // 30, 45 and 60.
    void dragSlider(QScrollBar* bar, int dx) {
        const QPoint from = scrollBarPart(bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(bar, from + QPoint(dx * step / 4, 0));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
    // The file is closed when f goes out of scope on return, so the bytes are on disk before the
    // caller uses the path. EXPECT is used because ASSERT cannot stand in a function that returns
    // a value.
    QString write(const QString& name, const QByteArray& bytes) {
        QFile f(folder.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return folder.file(name);
    }
};

// One row of the table of changes. The functions take the base fixture because EveryChange is
// declared further down and itself needs this type as its parameter.
struct Change {
    const char* name;
    std::function<void(Undo&)> make;
    std::function<void(Undo&)> prepare = [](Undo&) {}; // what comes before and is no change
};
// GoogleTest finds this overload by the argument's type and prints the name in place of the raw
// bytes of the structure.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

// Makes the protected helpers public, because the lambdas in the table are not members of the
// fixture. Their downcast from Undo holds since the test body passes itself, which is an
// EveryChange.
class EveryChange : public Undo, public ::testing::WithParamInterface<Change> {
public:
    using Undo::dialogs;
    using Undo::dragSlider;
    using Undo::dropOn;
    using Undo::focus;
    using Undo::form;
    using Undo::grid;
    using Undo::press;
    using Undo::select;
    using Undo::write;
};

// Each change is one step: one undo brings back the cells, the block and the editor's colour;
// redo, by either of its keys, makes the change again.
TEST_P(EveryChange, IsOneStepThatUndoAndRedoWalk) {
    // The preparation runs before the first snapshot, so a selection it moves counts as part of
    // the state that undo must return to.
    GetParam().prepare(*this);
    const Shown before = shown();
    GetParam().make(*this);
    const Shown after = shown();
    // A change that did nothing would make the undo comparisons below pass without proving
    // anything.
    ASSERT_NE(after.cells, before.cells) << "the change changed no cell";
    EXPECT_TRUE(probe(*form).changed());
    EXPECT_TRUE(probe(*form).mnuUndo->isEnabled());
    EXPECT_FALSE(probe(*form).mnuRedo->isEnabled());

    // After the typed-code case the focus is still in the HTML box, which as a line edit has an
    // undo of its own for the same key. The key has to walk the palette's history there as well.
    undoKey();
    EXPECT_EQ(shown(), before);
    expectEditorAgrees();
    // The history was empty before the change, so an undo that is still enabled here means the
    // change was split into several steps.
    EXPECT_FALSE(probe(*form).mnuUndo->isEnabled()) << "more than one step";
    EXPECT_TRUE(probe(*form).mnuRedo->isEnabled());
    EXPECT_FALSE(probe(*form).changed()) << "back where the palette was opened";

    redoKey();
    EXPECT_EQ(shown(), after);
    expectEditorAgrees();
    EXPECT_TRUE(probe(*form).changed());
    // Goes back once more so that the second redo key has the same step to repeat.
    undoKey();
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), after);
}

// The changes run from a single key to a whole import. The cases are named by index because
// GoogleTest allows no spaces in test names; the readable name comes from PrintTo().
INSTANTIATE_TEST_SUITE_P(
    Changes, EveryChange,
    ::testing::Values(
        Change{"scroll bar key",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   e.focus(probe(*e.form).scbRGB[1]);
                   e.press(Qt::Key_Right);
               }},
        Change{"scroll bar drag",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   e.focus(probe(*e.form).scbRGB[0]);
                   e.dragSlider(probe(*e.form).scbRGB[0], 60);
               }},
        Change{"code typed key by key",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   e.focus(probe(*e.form).txtColorHex);
                   e.press(Qt::Key_Home);
                   // Each key overwrites one digit, so every key paints a whole code.
                   for (char digit : {'A', 'B', 'C', 'D', 'E', 'F'}) {
                       // Selects the one digit after the caret, so the typed key replaces it and
                       // the code stays six digits long. From 100903 the first two keys give
                       // A00903 and AB0903. All six paints must still merge into one step.
                       e.press(Qt::Key_Right, Qt::ShiftModifier);
                       QTest::keyClicks(probe(*e.form).txtColorHex, QString(QChar(digit)));
                   }
                   EXPECT_EQ(probe(*e.form).txtColorHex->text(), QStringLiteral("ABCDEF"));
               }},
        Change{"channel label",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   QTest::mouseClick(probe(*e.form).lblRGB[2], Qt::LeftButton);
               }},
        Change{"colour dialog on a cell",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   // Queued before the double click, because the dialog is answered while the
                   // click is being handled.
                   e.dialogs.colors.emplace_back(0x123456);
                   QTest::mouseDClick(e.grid, Qt::LeftButton, {}, e.grid->cellRect(7, 15).center());
               },
               [](Undo& t) {
                   // Makes the cell current before the snapshot, so the double click that follows
                   // changes the colour and not the selection.
                   auto& e = static_cast<EveryChange&>(t);
                   QTest::mouseClick(e.grid, Qt::LeftButton, {}, e.grid->cellRect(7, 15).center());
               }},
        Change{"colour dialog on the swatch",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   e.dialogs.colors.emplace_back(0x654321);
                   e.press(Qt::Key_P, Qt::ControlModifier);
               }},
        Change{"cut",
               [](Undo& t) { static_cast<EveryChange&>(t).press(Qt::Key_X, Qt::ControlModifier); }},
        Change{"delete", [](Undo& t) { static_cast<EveryChange&>(t).press(Qt::Key_Delete); }},
        Change{"paste",
               [](Undo& t) { static_cast<EveryChange&>(t).press(Qt::Key_V, Qt::ControlModifier); },
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   e.press(Qt::Key_C, Qt::ControlModifier); // a copy is no step
                   // Moves away from the copied block, since pasting it onto itself would change
                   // no cell. From row 8 the three copied rows have only rows 8 and 9 to land on,
                   // so this also covers a paste that runs over the bottom edge.
                   QTest::mouseClick(e.grid, Qt::LeftButton, {}, e.grid->cellRect(8, 12).center());
               }},
        Change{"colour dropped on a cell",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   QMimeData data;
                   data.setColorData(QColor(9, 8, 7));
                   e.dropOn(e.grid, e.grid->cellRect(9, 17).center(), data);
               }},
        Change{"code dropped on the block",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   QMimeData data;
                   data.setText(QStringLiteral("#00FF7F"));
                   // Row 3, column 4 lies inside the selected block, so the drop colours the block
                   // and not just the cell under the pointer.
                   e.dropOn(e.grid, e.grid->cellRect(3, 4).center(), data);
               }},
        Change{"colour dropped on the swatch",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   QMimeData data;
                   data.setColorData(QColor(1, 200, 3));
                   e.dropOn(probe(*e.form).picColor, QPoint(5, 5), data);
               }},
        Change{"import",
               [](Undo& t) {
                   auto& e = static_cast<EveryChange&>(t);
                   // Two colours for 500 cells: the import also turns the other 498 white, and one
                   // undo has to bring all of them back.
                   e.dialogs.files.push_back(
                       e.write(QStringLiteral("in.gpl"), "GIMP Palette\n1 2 3\n4 5 6\n"));
                   probe(*e.form).mnuImport->trigger();
               }}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Undo, TypingAgainAfterLeavingTheBoxIsAStepOfItsOwn) {
    focus(probe(*form).txtColorHex);
    probe(*form).txtColorHex->selectAll();
    QTest::keyClicks(probe(*form).txtColorHex, QStringLiteral("112233"));
    const Shown first = shown();
    // Leaving the box closes the running typing step. Without this the second code could merge
    // with the first, as the keys of one code do, and a single undo would take back both.
    focus(probe(*form).scbRGB[0]);
    focus(probe(*form).txtColorHex);
    probe(*form).txtColorHex->selectAll();
    QTest::keyClicks(probe(*form).txtColorHex, QStringLiteral("445566"));
    undoKey();
    EXPECT_EQ(shown().cells, first.cells);
    // The first code is a step of its own and can still be undone.
    EXPECT_TRUE(probe(*form).mnuUndo->isEnabled());
}

TEST_F(Undo, DropsThatCarryNoColourChangeNothing) {
    const Shown before = shown();
    QMimeData words;
    words.setText(QStringLiteral("not a colour"));
    dropOn(grid, grid->cellRect(9, 17).center(), words);
    dropOn(probe(*form).picColor, QPoint(5, 5), words);
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(probe(*form).mnuUndo->isEnabled());
}

TEST_F(Undo, ADropOutsideTheBlockPaintsThatCellAloneAndMakesItCurrent) {
    QMimeData data;
    data.setText(QStringLiteral("#102030"));
    dropOn(grid, grid->cellRect(9, 17).center(), data);
    // The text has red first and the stored colour has red in the low byte, so #102030 becomes
    // 0x302010.
    EXPECT_EQ(grid->CellBackColorAt(9, 17), 0x302010);
    EXPECT_EQ(grid->CellBackColorAt(2, 3), patternColor(3, 2));
    EXPECT_EQ(grid->Row(), 9);
    EXPECT_EQ(grid->Col(), 17);
    EXPECT_EQ(grid->RowSel(), 9);
    EXPECT_EQ(probe(*form).picColor->BackColor(), 0x302010);

    data.setText(QStringLiteral("#000000"));
    // The first drop moved the selection to its own cell, so the block has to be selected again.
    select(3, 2, 5, 4);
    dropOn(grid, grid->cellRect(4, 5).center(), data);
    // The grid stores black as 1, while the editor keeps the real value 0. Code that compares
    // cells with editor colours has to allow for this.
    for (int c = 3; c <= 5; ++c)
        for (int r = 2; r <= 4; ++r)
            EXPECT_EQ(grid->CellBackColorAt(r, c), 1) << "black as the grid keeps it";
    // The drop landed on row 4, but inside a block the current cell stays where it was.
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(probe(*form).picColor->BackColor(), 0);
}

// The changed state follows the position in the history and not the number of edits: after the
// save, delete sets it, undo clears it and redo sets it again.
TEST_F(Undo, UndoingBackToTheSavedPaletteAsksNothingOnClose) {
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(probe(*form).changed());
    press(Qt::Key_Delete);
    EXPECT_TRUE(probe(*form).changed());
    undoKey();
    EXPECT_FALSE(probe(*form).changed());
    redoKey();
    EXPECT_TRUE(probe(*form).changed());
}

TEST_F(Undo, OpeningAPaletteStartsANewHistory) {
    press(Qt::Key_Delete);
    ASSERT_TRUE(probe(*form).mnuUndo->isEnabled());
    ScriptedMessageBoxes messages;
    // The deletion is unsaved, so opening another palette asks whether to save it. The answer must
    // be waiting before the key is pressed.
    messages.answers.push_back(platform::vbNo);
    dialogs.files.push_back(write(QStringLiteral("other.hlm"), "[SelectColor]\nSC_001=255\n"));
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(grid->CellBackColorAt(0, 0), 255);
    EXPECT_FALSE(probe(*form).mnuUndo->isEnabled());
    EXPECT_FALSE(probe(*form).mnuRedo->isEnabled());
}

TEST_F(Undo, ThePopUpMenuStartsWithUndoAndRedo) {
    const QList<QAction*> items = probe(*form).mnuEdits->actions();
    // Stops the test before the indexing below could run past the end of a shorter menu.
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items[0], probe(*form).mnuUndo);
    EXPECT_EQ(items[1], probe(*form).mnuRedo);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3], probe(*form).mnuEdit[0]);
    press(Qt::Key_Delete);
    EXPECT_TRUE(probe(*form).mnuUndo->isEnabled());
    EXPECT_FALSE(probe(*form).mnuRedo->isEnabled());
}

TEST_F(Undo, CopyPutsTheBlocksCodesOnTheSystemClipboardRowByRow) {
    select(3, 2, 4, 3);
    // Set after the selection, this is the last of the four copied cells. It checks that the
    // stored 1 goes out as #000000 and not as #010000.
    grid->SetCellBackColorAt(3, 4, 1); // black
    press(Qt::Key_C, Qt::ControlModifier);
    // Builds the expected text from the low byte upwards: column 3, row 2 holds 0x030910 and gives
    // #100903.
    const auto code = [](int col, int row) {
        const std::int32_t v = patternColor(col, row);
        return QStringLiteral("#%1%2%3\n")
            .arg(v & 255, 2, 16, QLatin1Char('0'))
            .arg((v >> 8) & 255, 2, 16, QLatin1Char('0'))
            .arg((v >> 16) & 255, 2, 16, QLatin1Char('0'))
            .toUpper();
    };
    // The clipboard text runs along the rows, so column 4 of row 2 comes before column 3 of row 3.
    // Exported files go down the columns instead.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              code(3, 2) + code(4, 2) + code(3, 3) + QStringLiteral("#000000\n"));
    // The cell clipboard still pastes the block.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(0, 10).center());
    press(Qt::Key_V, Qt::ControlModifier);
    // The top left cell of the block lands on the clicked cell, and the black one lies one row
    // down and one column to the right.
    EXPECT_EQ(grid->CellBackColorAt(0, 10), patternColor(3, 2));
    EXPECT_EQ(grid->CellBackColorAt(1, 11), 1);
}

TEST_F(Undo, ImportFillsTheCellsInFileOrderAndWhiteAfter) {
    const QString before = probe(*form).state().fileName;
    dialogs.files.push_back(
        write(QStringLiteral("three.gpl"), "GIMP Palette\nName: x\n0 0 0\n255 0 0 Red\n0 0 255\n"));
    probe(*form).mnuImport->trigger();
    // The first three colours go down the first column. The header line and the name after the
    // second colour take up no cell, and black is stored as 1.
    EXPECT_EQ(grid->CellBackColorAt(0, 0), 1);
    EXPECT_EQ(grid->CellBackColorAt(1, 0), 0x0000FF);
    EXPECT_EQ(grid->CellBackColorAt(2, 0), 0xFF0000);
    EXPECT_EQ(grid->CellBackColorAt(3, 0), kWhite);
    EXPECT_EQ(grid->CellBackColorAt(9, 49), kWhite);
    EXPECT_EQ(probe(*form).state().fileName, before) << "an import is no file of the palette";
    EXPECT_TRUE(probe(*form).changed());
    ASSERT_EQ(dialogs.filters.size(), 1u);
    EXPECT_TRUE(dialogs.filters[0].contains("*.gpl")) << dialogs.filters[0].constData();
    EXPECT_TRUE(dialogs.filters[0].contains("*.ase")) << dialogs.filters[0].constData();
}

// A file that cannot be imported, with a piece of the explanation that the message has to contain.
struct BadImport {
    const char* file;
    QByteArray bytes;
    const char16_t* reason;
};

class BadImports : public Undo, public ::testing::WithParamInterface<BadImport> {};

// The import has to fail as a whole: colours read before the fault must not reach the grid, and no
// undo step may be left behind.
TEST_P(BadImports, NameTheFileAndTheFaultAndChangeNothing) {
    ScriptedMessageBoxes messages;
    messages.answers.push_back(platform::vbOK);
    const Shown before = shown();
    const QString path = write(QString::fromLatin1(GetParam().file), GetParam().bytes);
    dialogs.files.push_back(path);
    probe(*form).mnuImport->trigger();
    EXPECT_EQ(shown(), before);
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_FALSE(probe(*form).mnuUndo->isEnabled());
    ASSERT_EQ(messages.shown.size(), 1u);
    const QString prompt = messages.shown[0].prompt;
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("ファイル ") + path +
                                  QStringLiteral(" を読み込めませんでした。\n")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(QString::fromUtf16(GetParam().reason))) << prompt.toStdString();
    EXPECT_EQ(messages.shown[0].style, platform::vbExclamation);
}

// The first file breaks off in its third line, after two of three numbers, and the message names
// that line. The last one passes its length of 16 explicitly, because its bytes include nulls and
// the array would otherwise end at the first of them.
INSTANTIATE_TEST_SUITE_P(
    Imports, BadImports,
    ::testing::Values(BadImport{"cut.gpl", "GIMP Palette\n1 2 3\n4 5", u"3 行目"},
                      BadImport{"picture.gpl", QByteArray::fromHex("89504e470d0a1a0a"),
                                u"GIMP パレットではありません"},
                      BadImport{"cut.ase", QByteArray("ASEF\0\1\0\0\0\0\0\2\0\1\0\0", 16),
                                u"1 個目のブロックの途中"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Undo, ImportTellsWhatItConvertedAndLeftOut) {
    ScriptedMessageBoxes messages;
    messages.answers.push_back(platform::vbOK);
    QByteArray text("GIMP Palette\n");
    // Three colours more than the 500 cells can hold, so the message must name colour 501 as the
    // first one left out and 3 as the number skipped.
    for (int i = 0; i < 503; ++i)
        text += "10 20 30\n";
    dialogs.files.push_back(write(QStringLiteral("long.gpl"), text));
    probe(*form).mnuImport->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].prompt.contains(
        QStringLiteral("501 色目から後の 3 色は読み込んでいません。")))
        << messages.shown[0].prompt.toStdString();
    // The import succeeded in part, so the message is information and not the exclamation of a
    // failed import.
    EXPECT_EQ(messages.shown[0].style, platform::vbInformation);
    // The last cell holds colour 500: 10, 20 and 30 are 0x0A, 0x14 and 0x1E, with red in the low
    // byte.
    EXPECT_EQ(grid->CellBackColorAt(9, 49), 0x1E140A);
}

TEST_F(Undo, ExportWritesEveryCellInFileOrder) {
    grid->SetCellBackColorAt(0, 0, 1);
    // The pattern holds no white, so the last used cell is the last of the grid and all 500 are
    // written.
    select(7, 4, 7, 4); // one cell: the whole palette goes out
    struct Target {
        const char* name;
        QByteArray expected;
    };
    // Columns form the outer loop to match the file order. The first cell is expected as 0, since
    // the stored 1 for black must not leak into the file.
    std::vector<std::int32_t> colors;
    for (int c = 0; c < 50; ++c)
        for (int r = 0; r < 10; ++r)
            colors.emplace_back(c == 0 && r == 0 ? 0 : patternColor(c, r));
    // The expected bytes come from the same writers as the export, so this checks which colours
    // are sent, in what order and under what palette name, not the formats themselves. The name is
    // the file name without its extension.
    for (const Target& target :
         {Target{"out.gpl", exchange::WriteGpl(colorsOf(colors), QStringLiteral("out"))},
          Target{"out.ase", exchange::WriteAse(colorsOf(colors), QStringLiteral("out"))},
          Target{"out.css", exchange::WriteCss(colorsOf(colors))}}) {
        dialogs.files.push_back(folder.file(QString::fromLatin1(target.name)));
        probe(*form).mnuExport->trigger();
        QFile f(folder.file(QString::fromLatin1(target.name)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << target.name;
        EXPECT_EQ(f.readAll(), target.expected) << target.name;
    }
    EXPECT_FALSE(probe(*form).changed()) << "an export saves nothing of the palette";
}

// What goes out: the block selected when it is more than one cell, otherwise the cells up to the
// last one that is not white. The cells hold colours of their own, white only where a case puts it.
struct ExportCase {
    const char* what;
    std::vector<int> colored; // the cells (file order) that keep their colours; the rest are white
    // The cell where the selection starts and the one where it ends. The end may lie above or to
    // the left of the start.
    int col, row, colSel, rowSel;
    std::vector<int> written; // the cells written, in order
};
void PrintTo(const ExportCase& c, std::ostream* os) {
    *os << c.what;
}

class ExportCells : public Undo, public ::testing::WithParamInterface<ExportCase> {};

TEST_P(ExportCells, WritesTheBlockOrTheUsedCells) {
    const ExportCase& c = GetParam();
    // Turns a cell number in file order back into column and row: 32 is column 3, row 2.
    const auto colorOf = [](int n) { return patternColor(n / 10, n % 10); };
    // Whitens the cells the case does not list, leaving the listed ones with their pattern colour.
    for (int n = 0; n < 500; ++n)
        if (std::find(c.colored.begin(), c.colored.end(), n) == c.colored.end())
            grid->SetCellBackColorAt(n % 10, n / 10, colorcodes::kWhite);
    select(c.col, c.row, c.colSel, c.rowSel);
    std::vector<std::int32_t> expected;
    // Cells to be written that the case left white are expected as white, so gaps have to be kept
    // and not closed up.
    for (const int n : c.written)
        expected.push_back(std::find(c.colored.begin(), c.colored.end(), n) == c.colored.end()
                               ? colorcodes::kWhite
                               : colorOf(n));
    dialogs.files.push_back(folder.file(QStringLiteral("out.gpl")));
    probe(*form).mnuExport->trigger();
    ASSERT_EQ(dialogs.titles.size(), 1u);
    EXPECT_EQ(dialogs.titles[0], QStringLiteral("エクスポート"));
    QFile f(folder.file(QStringLiteral("out.gpl")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), exchange::WriteGpl(colorsOf(expected), QStringLiteral("out")));
}

std::vector<int> range(int from, int to) { // from..to inclusive
    std::vector<int> v;
    for (int n = from; n <= to; ++n)
        v.push_back(n);
    return v;
}

// With one cell selected, colours at 0, 3 and 12 give 13 written cells, white ones included, and
// an all-white palette still gives one. A block from column 3, row 2 to column 4, row 4 goes out
// column by column as 32 to 34, then 42 to 44. The block in column 20 is written although it is
// all white.
INSTANTIATE_TEST_SUITE_P(
    Exports, ExportCells,
    ::testing::Values(
        ExportCase{"eight colours, one cell selected", range(0, 7), 0, 0, 0, 0, range(0, 7)},
        ExportCase{"white between colours is kept", {0, 3, 12}, 5, 5, 5, 5, range(0, 12)},
        ExportCase{"the last cell coloured", {499}, 0, 0, 0, 0, range(0, 499)},
        ExportCase{"all white gives the first cell", {}, 0, 0, 0, 0, {0}},
        ExportCase{"a block of 2 x 3, white cells in it kept",
                   range(0, 499),
                   3,
                   2,
                   4,
                   4,
                   {32, 33, 34, 42, 43, 44}},
        ExportCase{
            "a block selected upwards and to the left", range(0, 7), 1, 1, 0, 0, {0, 1, 10, 11}},
        ExportCase{"a block of one column beyond the colours", range(0, 7), 20, 0, 20, 9,
                   range(200, 209)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Undo, AnExportThatCannotBeWrittenIsReported) {
    ScriptedMessageBoxes messages;
    messages.answers.push_back(platform::vbOK);
    // The folder is never created, so the file cannot be opened for writing. The user must get a
    // message, and no file may appear.
    const QString path = folder.file(QStringLiteral("missing-folder/out.gpl"));
    dialogs.files.push_back(path);
    probe(*form).mnuExport->trigger();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].prompt.startsWith(QStringLiteral("ファイル ") + path +
                                                    QStringLiteral(" に保存できませんでした。\n")))
        << messages.shown[0].prompt.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace

namespace {

// The editor shows the new current colour after an import; with the focus in the HTML box or on a
// scroll bar that showing must not paint the selected block over the imported colours.
class ImportWithFocus : public Undo, public ::testing::WithParamInterface<int> {};

// Gives neighbouring cells different colours, so painting the selected block with a single colour
// would be noticed. The parameter picks the widget that has the focus during the import.
TEST_P(ImportWithFocus, LeavesTheImportedColoursInTheBlock) {
    QByteArray text("GIMP Palette\n");
    std::vector<std::int32_t> colors;
    for (int n = 0; n < 500; ++n) {
        // The factors 7 and 13 make the channels run apart. Cell 32 gets 32, 224 and 416 - 256 =
        // 160. Cells 0 and 256 both come out black.
        const int r = n % 256, g = (n * 7) % 256, b = (n * 13) % 256;
        text += QByteArray::number(r) + ' ' + QByteArray::number(g) + ' ' + QByteArray::number(b) +
                '\n';
        colors.emplace_back(r + 256 * g + 65536 * b);
    }
    dialogs.files.push_back(write(QStringLiteral("all.gpl"), text));
    QWidget* const targets[] = {probe(*form).txtColorHex, probe(*form).scbRGB[1]};
    // The focus has to be in place before the import starts, because the case is about what the
    // focused widget does when the editor is refreshed.
    focus(targets[GetParam()]);
    probe(*form).mnuImport->trigger();
    for (int n = 0; n < 500; ++n) {
        // Black is expected as the 1 the grid stores, here for cells 0 and 256.
        const std::int32_t want = colors[std::size_t(n)] == 0 ? 1 : colors[std::size_t(n)];
        ASSERT_EQ(grid->CellBackColorAt(n % 10, n / 10), want) << "cell " << n + 1;
    }
    // The selection from the set-up survives the import, so the editor must show the new colour of
    // cell 32, which is 0xA0E020.
    EXPECT_EQ(probe(*form).picColor->BackColor(), colors[32]); // the current cell, column 3 row 2
    expectEditorAgrees();
}

INSTANTIATE_TEST_SUITE_P(Focus, ImportWithFocus, ::testing::Values(0, 1));

} // namespace
