// The colour dialog from the swatch, the Edit menu, the toolbar and a grid cell, with the dialog's
// answers scripted.
#include "edit_window_fixture.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

using platform::FlexGrid;
// 0xFFFFFF. Colours here keep red in the lowest byte, then green, then blue, so 0xFF0000 is blue.
constexpr std::int32_t kWhite = 16777215;

// Answers colour dialogs from a script and keeps what each call was given.
class ScriptedColorDialog final : public platform::CommonDialogs {
public:
    struct Answer {
        std::int32_t result;             // 1 OK, 0 cancel or failure
        std::optional<std::int32_t> rgb; // written into the record; none leaves it
        std::int32_t customColors = -1;  // written into all 16 slots unless -1
    };
    // One call as it came in. The record is a plain copy whose lpCustColors still points at the
    // caller's array, so the 16 colours are copied separately to outlive the call.
    struct Seen {
        platform::CHOOSECOLORA record;
        std::vector<std::int32_t> custom;
        int row, col; // the grid's current cell while the dialog is open
    };
    // Used up from the front, one for each call.
    std::vector<Answer> answers;
    std::vector<Seen> seen;
    FlexGrid* grid = nullptr;

    // Records the call before touching the record, so seen holds what the program passed in. With
    // no answer left it returns 0, as if the user had cancelled. The colour is written even when
    // the result is 0, so that a test can check that the caller ignores it then.
    std::int32_t chooseColor(platform::CHOOSECOLORA& record) override {
        Seen s{record, {}, grid ? grid->Row() : -1, grid ? grid->Col() : -1};
        if (record.lpCustColors) s.custom.assign(record.lpCustColors, record.lpCustColors + 16);
        seen.push_back(s);
        if (answers.empty()) return 0;
        const Answer a = answers.front();
        answers.erase(answers.begin());
        if (a.rgb) record.rgbResult = *a.rgb;
        if (a.customColors != -1 && record.lpCustColors)
            std::fill(record.lpCustColors, record.lpCustColors + 16, a.customColors);
        return a.result;
    }
    // The other dialogs answer as if cancelled, and extendedError's 0 says that no failure lay
    // behind it.
    std::int32_t getOpenFileName(platform::OPENFILENAMEA&) override { return 0; }
    std::int32_t getSaveFileName(platform::OPENFILENAMEA&) override { return 0; }
    std::int32_t chooseFont(platform::CHOOSEFONTA&) override { return 0; }
    std::int32_t printDlg(platform::PRINTDLGA&) override { return 0; }
    std::uint32_t extendedError() override { return 0; }
};

enum class Entry { Swatch, CtrlP, Toolbar, GridCell };

// One way into the dialog and one answer. applied is true only when the dialog returns 1 with a
// colour other than start: choosing the same colour again must not count as a change.
struct DialogCase {
    const char* name;
    Entry entry;
    std::int32_t start;  // the colour of the cells before
    std::int32_t result; // the dialog's answer
    std::optional<std::int32_t> rgb;
    bool applied;
};
// GoogleTest finds this by its name and prints the case's name in messages instead of the struct's
// raw bytes.
void PrintTo(const DialogCase& k, std::ostream* os) {
    *os << k.name;
}

// scope is declared after dialogs and so is destroyed before the object it refers to.
class ColorDialogs : public EditWindowFixture {
protected:
    ScriptedColorDialog dialogs;
    platform::Seam<platform::CommonDialogs>::Scope scope{dialogs};

    void SetUp() override {
        EditWindowFixture::SetUp();
        // Set after the base's SetUp, so that chooseColor can note the grid's current cell; with a
        // null grid it notes -1.
        dialogs.grid = grid;
    }
    // Paints all 50 columns and 10 rows and leaves them selected, so a test makes its own
    // selection afterwards. select takes the column before the row.
    void paintAll(std::int32_t color) {
        select(0, 0, 49, 9);
        grid->SetCellBackColor(color);
    }
};

class ColorDialog : public ColorDialogs, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(ColorDialog, ChosenColourPaintsTheSelection) {
    const DialogCase& k = GetParam();
    // A black cell holds 1, while the dialog and the swatch use 0 for black.
    const std::int32_t stored = k.start == 0 ? 1 : k.start;
    paintAll(stored);
    // A block for the swatch's entries; a double-click on a cell leaves that cell alone selected.
    select(3, 2, 4, 3);
    probe(*form).flxColor_Click();
    // Painting the grid was a change too; from here on changed() tells only what the dialog did.
    probe(*form).markSaved();
    dialogs.answers.push_back({k.result, k.rgb});

    // The selection expected during and after the dialog, which is the block selected above unless
    // the case clicks a cell.
    int col = 3, row = 2, colSel = 4, rowSel = 3;
    switch (k.entry) {
    case Entry::Swatch:
        QTest::mouseDClick(probe(*form).picColor, Qt::LeftButton);
        break;
    case Entry::CtrlP:
        QTest::keyClick(grid, Qt::Key_P, Qt::ControlModifier);
        break;
    case Entry::Toolbar:
        probe(*form).tbrButton(QStringLiteral("Palette"))->trigger();
        break;
    case Entry::GridCell:
        // Column 8, row 6 lies outside the block, so painting the old selection by mistake would
        // show. cellRect takes the row first, unlike select and cell.
        col = colSel = 8;
        row = rowSel = 6;
        QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, grid->cellRect(row, col).center());
        break;
    }

    // A second dialog from one double-click would fail here, and the lines below need the first
    // entry.
    ASSERT_EQ(dialogs.seen.size(), 1u);
    const auto& seen = dialogs.seen[0];
    EXPECT_EQ(seen.record.rgbResult, k.start) << "starts from the current colour, black as 0";
    EXPECT_EQ(seen.row, row) << "the click made the cell current before the dialog";
    EXPECT_EQ(seen.col, col);
    EXPECT_EQ(seen.record.hwndOwner, form->hWnd());
    // CC_RGBINIT makes the dialog start from rgbResult, and CC_FULLOPEN opens it with the custom
    // colours unfolded.
    EXPECT_EQ(seen.record.Flags, platform::CC_RGBINIT | platform::CC_FULLOPEN);
    EXPECT_EQ(seen.record.lStructSize, sizeof(platform::CHOOSECOLORA));
    EXPECT_EQ(seen.record.hInstance, 0);
    EXPECT_EQ(seen.record.lCustData, 0);
    EXPECT_EQ(seen.record.lpfnHook, 0);
    EXPECT_EQ(seen.custom, std::vector<std::int32_t>(16, kWhite));

    EXPECT_EQ(grid->Col(), col);
    EXPECT_EQ(grid->Row(), row);
    EXPECT_EQ(grid->ColSel(), colSel);
    EXPECT_EQ(grid->RowSel(), rowSel);
    // Black stays 0 here, for the swatch and the scroll bars, though its cells hold 1.
    const std::int32_t shown = k.applied ? *k.rgb : k.start;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 50; ++c) {
            // Taking min and max makes the check hold whichever corner the selection started from.
            const bool inBlock = c >= std::min(col, colSel) && c <= std::max(col, colSel) &&
                                 r >= std::min(row, rowSel) && r <= std::max(row, rowSel);
            // For ToolbarBlack the four cells of the block must hold 1 and the rest stay white;
            // after a cancel every cell keeps stored.
            const std::int32_t want = k.applied && inBlock ? (*k.rgb == 0 ? 1 : *k.rgb) : stored;
            ASSERT_EQ(cell(c, r), want) << "column " << c << ", row " << r;
        }
    EXPECT_EQ(probe(*form).changed(), k.applied);
    EXPECT_EQ(probe(*form).picColor->BackColor(), shown);
    // For 0x0080FF the three bars stand at 255, 128 and 0.
    EXPECT_EQ(probe(*form).scbRGB[0]->value(), shown & 255);
    EXPECT_EQ(probe(*form).scbRGB[1]->value(), (shown >> 8) & 255);
    EXPECT_EQ(probe(*form).scbRGB[2]->value(), (shown >> 16) & 255);
    // Checks only that the boxes agree with the form's own functions; the test for black below
    // compares with literal text.
    EXPECT_EQ(probe(*form).txtColorHex->text(), probe(*form).fGetHtmlCode());
    EXPECT_EQ(probe(*form).txtColorVb->text(), probe(*form).fGetVbCode());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ColorDialog,
    ::testing::Values(DialogCase{"SwatchNewColour", Entry::Swatch, 0x336699, 1, 0x0080FF, true},
                      DialogCase{"SwatchSameColour", Entry::Swatch, 0x336699, 1, 0x336699, false},
                      DialogCase{"SwatchCancel", Entry::Swatch, 0x336699, 0, std::nullopt, false},
                      DialogCase{"SwatchNotShownWhateverTheRecordSays", Entry::Swatch, 0x336699, 0,
                                 0x00FF00, false},
                      DialogCase{"CtrlPPaintsTheBlock", Entry::CtrlP, kWhite, 1, 0x123456, true},
                      DialogCase{"ToolbarBlack", Entry::Toolbar, kWhite, 1, 0, true},
                      DialogCase{"CellNewColour", Entry::GridCell, 0x00FF00, 1, 0xFF0000, true},
                      DialogCase{"CellBlackStartsFromBlackAndStays", Entry::GridCell, 0, 1, 0,
                                 false},
                      DialogCase{"BlackCellRepainted", Entry::GridCell, 0, 1, 0x0000FF, true},
                      DialogCase{"CellCancel", Entry::GridCell, 0x00FF00, 0, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the handler directly on two cells of the top row: the cells must hold 1, but the codes
// must be those of 0 and not show the stored 1.
TEST_F(ColorDialogs, BlackFromTheDialogShowsBlackCodes) {
    paintAll(kWhite);
    select(0, 0, 1, 0);
    dialogs.answers.push_back({1, 0});
    probe(*form).picColor_DblClick();
    EXPECT_EQ(cell(0, 0), 1);
    EXPECT_EQ(cell(1, 0), 1);
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("000000"));
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&H0&"));
}

// The first answer fills all 16 custom slots with 0x0000FF. The second call must find them white
// again, so nothing is carried over from one dialog to the next.
TEST_F(ColorDialogs, CustomColoursStartWhiteAtEveryCall) {
    std::int32_t c = 0x102030;
    dialogs.answers.push_back({1, 0x405060, 0x0000FF});
    dialogs.answers.push_back({0, std::nullopt});
    // The colour goes in and comes back through c, and the return value tells whether it was
    // chosen.
    EXPECT_TRUE(probe(*form).fGetColorDialog(c));
    EXPECT_EQ(c, 0x405060);
    EXPECT_FALSE(probe(*form).fGetColorDialog(c));
    EXPECT_EQ(c, 0x405060) << "a cancelled dialog leaves the colour";
    ASSERT_EQ(dialogs.seen.size(), 2u);
    EXPECT_EQ(dialogs.seen[0].record.rgbResult, 0x102030);
    EXPECT_EQ(dialogs.seen[1].custom, std::vector<std::int32_t>(16, kWhite));
}

} // namespace
