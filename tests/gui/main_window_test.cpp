// The main window as a user meets it: start-up from the settings file, layout, shut-down, the
// editor's nested change events, block painting and the position markers.
#include "TestFolder.h"
#include "help_fakes.h"
#include "platform/base/Rounding.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"
#include "support/GridCells.h"
#include "support/MainWindowProbe.h"
#include "support/ScrollBarParts.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::FlexGrid;

// Drives a real frmHueloom in a folder of its own and checks what it shows, stores and writes. A
// test puts hueloom.ini, and sometimes a palette file, into that folder before open(), since the
// window reads them as it starts. It then sends keys, clicks or direct handler calls through
// probe(), and compares the stored cell colours, the editor's controls and the changed mark.
// Settings are read back after Unload(). Colours are held with red in the low byte, so HTML FF8000
// is 0x0080FF here, and black is held as 1.
class MainWindow : public ::testing::Test {
protected:
    TestFolder folder;

    // Call this before open(). The file is closed, and so flushed, when f goes out of scope. A
    // failed ASSERT leaves this helper alone, not the calling test, which runs on without the
    // file.
    void writeSettings(const QByteArray& text) {
        QFile f(folder.file(QStringLiteral("hueloom.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // A file that cannot be opened gives the same empty result as an empty one, so settingsValue()
    // then reports the key as missing.
    QByteArray readSettings() {
        QFile f(folder.file(QStringLiteral("hueloom.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Takes the first line that begins with the key and an equals sign, whatever its section. The
    // equals sign is part of the match, so "Col" is not found in a longer key that starts the same
    // way, and "LeftCol=3" does not match because the line must begin with the key. Trimming also
    // drops a carriage return at the end.
    QString settingsValue(const QString& key) {
        for (const QByteArray& line : readSettings().split('\n')) {
            const QString l = QString::fromUtf8(line).trimmed();
            if (l.startsWith(key + u'=', Qt::CaseInsensitive)) return l.mid(key.size() + 1);
        }
        // Differs from an empty string, so that a key written with no value can be told from a key
        // not written.
        return QStringLiteral("<missing>");
    }
    // Waits until the window is exposed, because layout and painting are checked right after. It
    // uses EXPECT, as an ASSERT cannot stand in a function that returns a value. The caller owns
    // the window, and a test that opens a second one lets the first go before that.
    std::unique_ptr<frmHueloom> open() {
        auto form = std::make_unique<frmHueloom>();
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    // The user works in this control of the active main window.
    static void focus(frmHueloom& form, QWidget* control) {
        // Qt reports a focus widget for the active window, so the window has to become active
        // before the last check can hold. Many tests depend on this focus: the editor paints cells
        // for a control the user works in, and not for changes made by the program.
        form.activateWindow();
        QApplication::setActiveWindow(&form);
        control->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        ASSERT_EQ(QApplication::focusWidget(), control);
    }
    // Note the order of column, then row, which the grid's own calls such as cellRect(row, column)
    // turn round.
    std::int32_t cell(frmHueloom& form, int col, int row) {
        return gridcells::ValueAt(probe(form).palette(), col, row);
    }
    // Sets the current cell first and the opposite corner after it. The corners may come in either
    // order: 4, 3, 2, 1 covers columns 2 to 4 and rows 1 to 3, with the current cell at the lower
    // right.
    static void selectBlock(FlexGrid& grid, int col, int row, int colSel, int rowSel) {
        grid.SetRow(row);
        grid.SetCol(col);
        grid.SetRowSel(rowSel);
        grid.SetColSel(colSel);
    }
};

TEST_F(MainWindow, FirstRunInAnEmptyFolder) {
    auto form = open();
    EXPECT_DOUBLE_EQ(form->Width(), 6000);
    EXPECT_DOUBLE_EQ(form->Height(), 5100);
    // The window is centred and its place cut down to whole pixels of 15 twips. On a screen of
    // 12015 twips the half of 6015 lies between 3007 and 3008, which is 200 whole pixels, so 3000
    // is expected.
    EXPECT_DOUBLE_EQ(form->Left(),
                     platform::IntDiv(platform::Screen::Width() - 6000, 2) / 15 * 15.0);
    EXPECT_DOUBLE_EQ(form->Top(),
                     platform::IntDiv(platform::Screen::Height() - 5100, 2) / 15 * 15.0);
    EXPECT_EQ(form->Caption(), QStringLiteral("Hueloom - hueloom.hlm"));
    EXPECT_EQ(probe(*form).state().fileName, folder.file(QStringLiteral("hueloom.hlm")));
    // The two opposite corners of the 50 by 10 palette and one cell between them are white,
    // 16777215 being 0xFFFFFF.
    for (auto [c, r] : {std::pair{0, 0}, {49, 9}, {17, 4}})
        EXPECT_EQ(cell(*form, c, r), 16777215);
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("FFFFFF"));
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&HFFFFFF"));

    // Unload() writes the settings, so the file is looked at after it. The palette is unchanged at
    // this point, and therefore no palette file may appear.
    ASSERT_TRUE(form->Unload());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("hueloom.hlm")))); // no palette file made
    // Proves that the keys are there, whatever their values. No height is among them: the window
    // is 5100 twips high in the settings cases too, whatever the file says.
    for (const char* key :
         {"WndTop", "WndLeft", "WndWidth", "Col", "Row", "LeftCol", "HueloomFile"})
        EXPECT_NE(settingsValue(QString::fromLatin1(key)), QStringLiteral("<missing>")) << key;
    EXPECT_EQ(settingsValue(QStringLiteral("WndWidth")), QStringLiteral("6000"));
    EXPECT_EQ(settingsValue(QStringLiteral("HueloomFile")),
              folder.file(QStringLiteral("hueloom.hlm")));
}

// One settings file and what the window must make of it. Here leftCol is the expected first column
// shown, and -1 stands for the furthest scroll position, which is checked by its effect and not by
// a fixed number.
struct SettingsCase {
    const char* name;
    const char* ini;
    double width; // 11750 twips is 783 whole pixels: 11745
    int col, row, leftCol;
};

// MainWindow is a ::testing::Test already, so the parameter comes in through WithParamInterface.
// TestWithParam would bring a second Test base.
class MainWindowSettings : public MainWindow, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(MainWindowSettings, OpensAsTheSettingsSay) {
    const SettingsCase& c = GetParam();
    writeSettings(QByteArray("[System]\n") + c.ini);
    auto form = open();
    EXPECT_DOUBLE_EQ(form->Width(), c.width);
    EXPECT_DOUBLE_EQ(form->Height(), 5100);
    EXPECT_EQ(probe(*form).flxColor->Col(), c.col);
    EXPECT_EQ(probe(*form).flxColor->Row(), c.row);
    if (c.leftCol >= 0) {
        EXPECT_EQ(probe(*form).flxColor->LeftCol(), c.leftCol);
    } else { // as far right as the grid scrolls: the last column in full view
        // At 6000 twips the grid is 5610 wide and a column takes 225, so about 24 of the 50
        // columns fit. Asking for column 30 or 1000 as the first must stop where column 49 comes
        // fully into view, which is some way right of column 0.
        EXPECT_GT(probe(*form).flxColor->LeftCol(), 0);
        EXPECT_LE(probe(*form).flxColor->ColPos(49) + 225,
                  probe(*form).flxColor->width() * platform::Screen::TwipsPerPixelX());
    }
    // The scroll bar shows the columns the grid shows: its thumb at the first of them, and at the
    // right end when the last column is in view.
    const FlexGrid& grid = *probe(*form).flxColor;
    // The wide cases show no bar to check: 50 columns of 225 twips are 11250, and the grid at a
    // width of 11745 is 11355.
    if (const auto* bar = grid.findChild<QScrollBar*>(); bar && bar->isVisible()) {
        EXPECT_EQ(bar->value(), grid.LeftCol()) << c.name;
        const QRect thumb = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
        const QRect groove = scrollBarPart(bar, QStyle::SC_ScrollBarGroove);
        // Compares two truth values, so it fails both when the thumb rests at the right end too
        // early and when it stops short although column 49 is in view.
        EXPECT_EQ(thumb.right() == groove.right(),
                  grid.ColPos(49) + 225 <= grid.width() * platform::Screen::TwipsPerPixelX())
            << c.name << ": thumb " << thumb.left() << " to " << thumb.right() << " in "
            << groove.left() << " to " << groove.right();
    }
    // Whatever the file said, the window is on the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Checks the top left corner of the frame, title bar included, so that the user can still take
    // hold of the window.
    EXPECT_TRUE(screen.contains(form->frameGeometry().topLeft())) << c.name;
}

// Widths are held between 6000 and 11745, columns between 0 and 49 and rows between 0 and 9; text
// that is no number falls back to the default. The largest 32-bit number must end at the upper
// limit and not overflow. "last cell" expects the first column shown to stay at 0, so a stored
// current cell does not scroll the grid by itself.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowSettings,
    ::testing::Values(
        SettingsCase{"wide", "WndWidth=20000\n", 11745, 0, 0, 0},
        SettingsCase{"narrow", "WndWidth=100\n", 6000, 0, 0, 0},
        SettingsCase{"last cell", "Col=49\nRow=9\n", 6000, 49, 9, 0},
        SettingsCase{"scrolled past the end", "Col=49\nRow=9\nLeftCol=30\n", 6000, 49, 9, -1},
        SettingsCase{"out of range", "Col=-5\nRow=99\nLeftCol=1000\n", 6000, 0, 9, -1},
        SettingsCase{"not numbers", "WndWidth=abc\nCol=x1\nRow=\nWndTop=zz\n", 6000, 0, 0, 0},
        SettingsCase{"huge numbers", "WndWidth=2147483647\nCol=2147483647\n", 11745, 49, 0, 0},
        SettingsCase{"off the screen", "WndLeft=-90000\nWndTop=900000\n", 6000, 0, 0, 0},
        SettingsCase{"binary bytes", "WndWidth=7\x01\x02\xff\nCol=3\x00\x00\n", 6000, 3, 0, 0}),
    [](const auto& info) {
        // Googletest allows letters, digits and underscores in a test name, so "last cell" becomes
        // last_cell. Names must still differ after the replacement. The cast is needed because
        // isalnum() is undefined for a negative char.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(MainWindow, ClosedWhileMinimisedKeepsThePlace) {
    // 7000 twips is not a whole number of pixels: 466 pixels make 6990. The file must still hold
    // 7000 at the end, so a width worked out from the window's pixels would fail here.
    writeSettings("[System]\nWndTop=1500\nWndLeft=1200\nWndWidth=7000\n");
    auto form = open();
    // A change made in this session, which shows that closing while minimised still writes the
    // settings that do not concern the window's place.
    probe(*form).flxColor->SetCol(7);
    form->showMinimized();
    ASSERT_TRUE(form->Unload());
    EXPECT_EQ(settingsValue(QStringLiteral("WndTop")), QStringLiteral("1500"));
    EXPECT_EQ(settingsValue(QStringLiteral("WndLeft")), QStringLiteral("1200"));
    EXPECT_EQ(settingsValue(QStringLiteral("WndWidth")), QStringLiteral("7000"));
    EXPECT_EQ(settingsValue(QStringLiteral("Col")), QStringLiteral("7"));
}

TEST_F(MainWindow, CaptionAndJapanesePathRoundTrip) {
    // A name without any folder part must give the whole name as caption, not an empty one.
    writeSettings("[System]\nHueloomFile=noslash.hlm\n");
    {
        auto form = open();
        EXPECT_EQ(form->Caption(), QStringLiteral("Hueloom - noslash.hlm"));
        // Puts the name straight into the window's state, with no dialog and no file made by that
        // name. Unload() writes it, and the second window has to read the same characters back.
        // The inner block ends first, so that the two windows do not exist together.
        probe(*form).state().fileName = folder.file(QStringLiteral("色見本/ウェブ用.hlm"));
        ASSERT_TRUE(form->Unload());
    }
    auto again = open();
    EXPECT_EQ(probe(*again).state().fileName, folder.file(QStringLiteral("色見本/ウェブ用.hlm")));
    EXPECT_EQ(again->Caption(), QStringLiteral("Hueloom - ウェブ用.hlm"));
}

TEST_F(MainWindow, LayoutFollowsTheWidth) {
    auto form = open();
    const auto tw = [](int px) { return px * platform::Screen::TwipsPerPixelX(); };
    // Grows the window and then shrinks it, so the controls have to follow in both directions.
    for (double asked : {6000.0, 11750.0, 9000.0}) {
        form->SetWidth(asked);
        const double w = form->Width(); // whole pixels: 11750 twips is 783 pixels
        EXPECT_NEAR(w, asked, 15);
        // 390, 240 and 180 twips are 26, 16 and 12 whole pixels, so these three must match
        // exactly.
        EXPECT_DOUBLE_EQ(tw(probe(*form).flxColor->width()), w - 390) << w;
        EXPECT_DOUBLE_EQ(tw(probe(*form).fraArrowRow[1]->x()), w - 240) << w;
        EXPECT_DOUBLE_EQ(tw(probe(*form).fraColor->width()), w - 180) << w;
        // 4010 and 650 twips are not whole pixels, about 267.3 and 43.3, so the result may be off
        // by one pixel, which is 15 twips.
        EXPECT_NEAR(tw(probe(*form).scbRGB[2]->width()), w - 4010, 15) << w;
        EXPECT_NEAR(tw(probe(*form).lblRGBValue[1]->x()), w - 650, 15) << w;
    }
}

// Changes the program makes load the editor without painting cells or marking the palette.
TEST_F(MainWindow, ProgramChangesNeitherPaintNorMark) {
    auto form = open();
    // Keeps the focus out of the editor, whose controls would otherwise count the new values as
    // the user's work and paint.
    focus(*form, probe(*form).flxColor);
    // Red is the low byte: 0x12 is 18, which the first label shows as "18" with the tip "18 (12)",
    // decimal before hexadecimal. The HTML code turns the bytes round to 123456, while the VB code
    // keeps the order of the number.
    probe(*form).sSetRGBScroll(0x563412);
    probe(*form).showCodes();
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(cell(*form, 0, 0), 16777215);
    EXPECT_EQ(probe(*form).lblRGBValue[0]->text(), QStringLiteral("18"));
    EXPECT_EQ(probe(*form).lblRGBValue[0]->toolTip(), QStringLiteral("18 (12)"));
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("123456"));
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&H563412"));
    probe(*form).flxColor->SetCol(5); // moving the current cell loads its colour, changes nothing
    EXPECT_FALSE(probe(*form).changed());
}

// Every channel's value label shows its value and the tip of it from the start, whichever of the
// channels the first colour leaves at 0.
TEST_F(MainWindow, EveryValueLabelHasItsTipFromTheStart) {
    // A scroll bar sends no change signal when it is set to the value it has, so a channel that
    // starts at 0 would leave its label unfilled if the label relied on that signal. The last pair
    // is also the one whose two notations differ in byte order: HTML 0A0000 is the number 10.
    for (const auto& [code, value] : {std::pair{"FF00FF", 0xFF00FF},
                                      {"000000", 0},
                                      {"00FF00", 0x00FF00},
                                      {"FFFFFF", 0xFFFFFF},
                                      {"0A0000", 0x00000A}}) {
        SCOPED_TRACE(code);
        QFile palette(folder.file(QStringLiteral("hueloom.hlm")));
        ASSERT_TRUE(palette.open(QIODevice::WriteOnly));
        // Fills the first cell, which is the current one at start-up, so the editor loads this
        // colour. The file has to be closed before the window opens and reads it.
        palette.write("[SelectColor]\nSC_001=" + QByteArray::number(value) + "\n");
        palette.close();
        auto form = open();
        ASSERT_EQ(probe(*form).txtColorHex->text(), QLatin1String(code));
        for (int i = 0; i < 3; ++i) {
            // Takes two hexadecimal digits for each channel. For "0A0000" and i = 0 that is "0A",
            // so the label must read 10 and the tip "10 (0A)".
            const int channel = QByteArray(code).mid(2 * i, 2).toInt(nullptr, 16);
            EXPECT_EQ(probe(*form).lblRGBValue[i]->text(), QString::number(channel))
                << "channel " << i;
            EXPECT_EQ(
                probe(*form).lblRGBValue[i]->toolTip(),
                QStringLiteral("%1 (%2)").arg(channel).arg(QString::fromLatin1(code).mid(2 * i, 2)))
                << "channel " << i;
        }
        ASSERT_TRUE(form->Unload());
    }
}

// The text is filled up with zeros on the right at each key: "F" reads as F00000, red 240, then
// "FF" as FF0000 and "FF8" as FF8000. The last three zeros therefore change the text but not the
// colour.
TEST_F(MainWindow, TypingInTheHtmlBoxPaintsEveryStep) {
    auto form = open();
    selectBlock(*probe(*form).flxColor, 1, 1, 2, 2);
    focus(*form, probe(*form).txtColorHex);
    probe(*form).txtColorHex->clear(); // an empty box applies black
    // Black arrives in the cell as 1 and not as 0.
    EXPECT_EQ(cell(*form, 2, 2), 1);
    EXPECT_TRUE(probe(*form).changed());
    const std::pair<char, std::int32_t> steps[] = {{'F', 240},
                                                   {'F', 255},
                                                   {'8', 255 + 128 * 256},
                                                   {'0', 255 + 128 * 256},
                                                   {'0', 255 + 128 * 256},
                                                   {'0', 255 + 128 * 256}};
    for (auto [key, expected] : steps) {
        QTest::keyClick(probe(*form).txtColorHex, key);
        EXPECT_EQ(cell(*form, 1, 1), expected) << probe(*form).txtColorHex->text().toStdString();
        EXPECT_EQ(cell(*form, 2, 2), expected);
    }
    // Lies just outside the block from 1, 1 to 2, 2 and must stay white.
    EXPECT_EQ(cell(*form, 3, 3), 16777215);
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("FF8000"));
    // The closing & belongs to the code. In Visual Basic &H80FF without it is a 16-bit number and
    // means -32513, whereas &HFFFFFF is long enough to need none.
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&H80FF&"));
    EXPECT_EQ(probe(*form).scbRGB[1]->value(), 128);
    EXPECT_EQ(probe(*form).picColor->BackColor(), 0x0080FF);

    probe(*form).txtColorHex->setText(
        QStringLiteral("ＦＦ000")); // seven units: only the VB box is redrawn
    EXPECT_EQ(cell(*form, 1, 1), 0x0080FF);
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&H80FF&"));
}

TEST_F(MainWindow, FocusedScrollBarPaintsTheBlockUnlessBusy) {
    auto form = open();
    selectBlock(*probe(*form).flxColor, 4, 3, 2, 1);
    // The focus is what makes the next change the user's. The same setValue() on a bar without it
    // would load the editor and paint nothing.
    focus(*form, probe(*form).scbRGB[2]);
    probe(*form).scbRGB[2]->setValue(10); // white with blue 10 ... red and green stay 255
    EXPECT_TRUE(probe(*form).changed());
    for (auto [c, r] : {std::pair{2, 1}, {4, 3}, {3, 2}})
        EXPECT_EQ(cell(*form, c, r), 255 + 255 * 256 + 10 * 65536);
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("FFFF0A"));
    EXPECT_EQ(probe(*form).lblRGBValue[2]->toolTip(), QStringLiteral("10 (0A)"));

    probe(*form).markSaved();
    // While the window is marked as working, a change from the focused bar still updates the label
    // to 20, but the cells keep blue 10 and the palette stays unmarked. markSaved() comes first,
    // or the mark from the earlier change would hide this.
    probe(*form).setWorking(true);
    probe(*form).scbRGB[2]->setValue(20);
    EXPECT_FALSE(probe(*form).changed()); // nothing repainted, so nothing to save
    EXPECT_EQ(cell(*form, 3, 2), 255 + 255 * 256 + 10 * 65536);
    EXPECT_EQ(probe(*form).lblRGBValue[2]->text(), QStringLiteral("20"));
}

TEST_F(MainWindow, ChannelLabelPaintsTheBlockFromEitherCorner) {
    auto form = open();
    struct Block {
        int col, row, colSel, rowSel, label;
        std::int32_t color;
    };
    // Both entries cover columns 3 to 5 and rows 2 to 4, once from the upper left and once from
    // the lower right. Their colours differ, so the second round cannot pass on cells painted by
    // the first.
    for (const Block& b : {Block{3, 2, 5, 4, 0, 0x0000FF}, Block{5, 4, 3, 2, 1, 0x00FF00}}) {
        selectBlock(*probe(*form).flxColor, b.col, b.row, b.colSel, b.rowSel);
        probe(*form).lblRGB_Click(b.label);
        for (int c = 3; c <= 5; ++c)
            for (int r = 2; r <= 4; ++r)
                EXPECT_EQ(cell(*form, c, r), b.color);
        EXPECT_EQ(cell(*form, 6, 4), 16777215);
        // Painting visits the cells of the block, yet the current cell and the far corner must be
        // back where the user had them, in the same order.
        EXPECT_EQ(probe(*form).flxColor->Col(), b.col);
        EXPECT_EQ(probe(*form).flxColor->Row(), b.row);
        EXPECT_EQ(probe(*form).flxColor->ColSel(), b.colSel);
        EXPECT_EQ(probe(*form).flxColor->RowSel(), b.rowSel);
    }
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("00FF00"));
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&HFF00&"));
    EXPECT_TRUE(probe(*form).changed());
}

TEST_F(MainWindow, BlackIsStoredAsOneAndNearBlackReadsBlack) {
    auto form = open();
    // The last argument is the back colour; the empty QVariants leave the other properties alone.
    // A colour of 0 has to be stored as 1.
    probe(*form).sSetCellColor(*probe(*form).flxColor, 0, 0, QVariant(), QVariant(), QVariant(), 0);
    EXPECT_EQ(probe(*form).flxColor->CellBackColor(), 1);
    // Loads the current cell into the editor, where the stored 1 has to turn back into 000000.
    probe(*form).flxColor_Click();
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("000000"));
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&H0&"));
    probe(*form).sSetCellColor(*probe(*form).flxColor, 0, 0, QVariant(), QVariant(), QVariant(),
                               QStringLiteral("not a number"));
    EXPECT_EQ(probe(*form).flxColor->CellBackColor(),
              1); // a back colour that is not numeric is left out
    probe(*form).sSetCellColor(*probe(*form).flxColor, 0, 0, QVariant(), QVariant(), QVariant(),
                               1); // red 1 cannot be kept
    // The number 1 is already the stored form of black, so red 1 comes back as red 0.
    probe(*form).flxColor_Click();
    EXPECT_EQ(probe(*form).scbRGB[0]->value(), 0);
}

TEST_F(MainWindow, MarkersFollowTheCurrentCell) {
    auto form = open();
    // The last column lies outside the narrow first view. The tips count from 1, so row 9 and
    // column 49 read as 10 and 50.
    probe(*form).flxColor->SetCol(49);
    probe(*form).flxColor->SetRow(9);
    for (QLabel* marker : {probe(*form).imgArrowCol[0], probe(*form).imgArrowCol[1],
                           probe(*form).imgArrowRow[0], probe(*form).imgArrowRow[1]})
        EXPECT_EQ(marker->toolTip(), QStringLiteral("ROW：10、COL：50"));
    // The two column markers share one x, and the two row markers below share one y. Both are
    // taken from the cell's position plus a fixed offset in twips, and then turned into pixels.
    EXPECT_EQ(probe(*form).imgArrowCol[0]->x(),
              platform::twipsToPixelsX(probe(*form).flxColor->ColPos(49) + 20));
    EXPECT_EQ(probe(*form).imgArrowCol[1]->x(), probe(*form).imgArrowCol[0]->x());
    EXPECT_EQ(probe(*form).imgArrowRow[0]->y(),
              platform::twipsToPixelsY(probe(*form).flxColor->RowPos(9) + 30));
    EXPECT_EQ(probe(*form).imgArrowRow[1]->y(), probe(*form).imgArrowRow[0]->y());
    // Scrolling sideways moves the column markers with the column.
    const int before = probe(*form).imgArrowCol[0]->x();
    // Picks a first column that differs from the present one, since setting the same one again
    // would move nothing and the last check would fail.
    probe(*form).flxColor->SetLeftCol(probe(*form).flxColor->LeftCol() == 0 ? 10 : 0);
    EXPECT_EQ(probe(*form).imgArrowCol[0]->x(),
              platform::twipsToPixelsX(probe(*form).flxColor->ColPos(49) + 20));
    EXPECT_NE(probe(*form).imgArrowCol[0]->x(), before);
}

TEST_F(MainWindow, DoubleClickOnACodeLabelCopiesTheCode) {
    auto form = open();
    // Makes the colour pure red, whose two codes differ. Each double click must then replace the
    // text on the clipboard.
    probe(*form).lblRGB_Click(0);
    probe(*form).lblCodeName_DblClick(1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("&HFF&"));
    probe(*form).lblCodeName_DblClick(0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("FF0000"));
    EXPECT_EQ(probe(*form).lblCodeName[0]->palette().color(QPalette::WindowText),
              QPalette().color(QPalette::ButtonText));
}

TEST_F(MainWindow, AccessKeysPutTheFocusOnTheControlThatFollows) {
    auto form = open();
    // Qt moves the focus to a label's buddy when the label's access key is pressed, so the buddy
    // decides where the key leads.
    EXPECT_EQ(probe(*form).lblCodeName[0]->buddy(), probe(*form).txtColorHex);
    EXPECT_EQ(probe(*form).lblCodeName[1]->buddy(), probe(*form).txtColorVb);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(probe(*form).lblRGB[i]->buddy(), probe(*form).scbRGB[i]);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// ---------------------------------------------------------------------------------------------
// What a user notices first: the HTML box, the scroll bars' keys, Alt+H and F1, the markers.

TEST_F(MainWindow, HtmlBoxTakesWholePastedColoursAndRefusesOtherKeys) {
    auto form = open();
    selectBlock(*probe(*form).flxColor, 1, 1, 2, 2);
    focus(*form, probe(*form).txtColorHex);
    // A refused paste is told by a null in shown; its color is then not looked at.
    struct PasteCase {
        const char* pasted;
        const char* shown; // nullptr: refused, the box and the cells keep what they had
        std::int32_t color;
    };
    // "#f80" doubles each digit to FF8800, unlike FF8 typed by hand, which fills up to FF8000. In
    // the hsl() case green is 127.5 and has to round up to 128, hexadecimal 80. "hsl(30 100%)"
    // lacks its third part and is refused.
    const PasteCase cases[] = {
        {"#FF8000", "FF8000", 0x0080FF},
        {"#f80", "FF8800", 0x0088FF},
        {"rgb(255,128,0)", "FF8000", 0x0080FF},
        {"orange", "FFA500", 0x00A5FF},
        {"hsl(30 100% 50%)", "FF8000", 0x0080FF},
        {"oklch(62.8% 0.25768 29.23)", "FF0000", 0x0000FF},
        {"lch(52.2345% 72.2 56.2)", "C65D06", 0x065DC6},
        {"oklab(0.628 0.5 0.2)", "FF0000", 0x0000FF}, // outside sRGB: clipped
        {"hsl(30 100%)", nullptr, 0},
        {"GGHHZZ", nullptr, 0}};
    for (const PasteCase& c : cases) {
        probe(*form).txtColorHex->setText(QStringLiteral("123456")); // from code: nothing painted
        // Taken after the box is reset, so that a refused paste is compared with the cells as they
        // stood just before it.
        const std::int32_t before = cell(*form, 2, 2);
        probe(*form).markSaved();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pasted));
        // Selects the whole text first, so that the paste replaces 123456 and is not inserted into
        // it.
        QTest::keyClick(probe(*form).txtColorHex, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(probe(*form).txtColorHex, Qt::Key_V, Qt::ControlModifier);
        if (c.shown) {
            EXPECT_EQ(probe(*form).txtColorHex->text(), QString::fromLatin1(c.shown)) << c.pasted;
            EXPECT_EQ(cell(*form, 1, 1), c.color) << c.pasted;
            EXPECT_EQ(cell(*form, 2, 2), c.color) << c.pasted;
            EXPECT_TRUE(probe(*form).changed()) << c.pasted;
        } else {
            EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("123456")) << c.pasted;
            EXPECT_EQ(cell(*form, 2, 2), before) << c.pasted;
            EXPECT_FALSE(probe(*form).changed()) << c.pasted;
        }
    }

    // Typed key by key: "#" is dropped, letters that are not hex digits never arrive, and each
    // prefix applies its own reading.
    probe(*form).txtColorHex->clear();
    const std::int32_t black = cell(*form, 2, 2);
    probe(*form).markSaved();
    for (char key : std::string("GHZ# "))
        QTest::keyClick(probe(*form).txtColorHex, key);
    EXPECT_EQ(probe(*form).txtColorHex->text(), QString());
    EXPECT_EQ(cell(*form, 2, 2), black);
    EXPECT_FALSE(probe(*form).changed());
    const std::pair<char, std::int32_t> steps[] = {
        {'F', 240}, {'F', 255}, {'8', 255 + 128 * 256}, {'G', 255 + 128 * 256}};
    for (auto [key, expected] : steps) {
        QTest::keyClick(probe(*form).txtColorHex, key);
        EXPECT_EQ(cell(*form, 1, 1), expected) << probe(*form).txtColorHex->text().toStdString();
    }
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("FF8"));
    QTest::keyClicks(probe(*form).txtColorHex, QStringLiteral("000A"));
    EXPECT_EQ(probe(*form).txtColorHex->text(),
              QStringLiteral("FF8000")); // a seventh digit is refused
    EXPECT_EQ(probe(*form).txtColorVb->text(), QStringLiteral("&H80FF&"));
}

TEST_F(MainWindow, ChannelKeysMoveEachBarTheWayItsButtonsDo) {
    auto form = open();
    for (int i = 0; i < 3; ++i) {
        QScrollBar* bar = probe(*form).scbRGB[i];
        focus(*form, bar);
        // Starts from 128, in the middle of the range, so that a step is possible either way, and
        // returns how far one click on the button moves the bar.
        const auto clickDelta = [&](QStyle::SubControl button) {
            bar->setValue(128);
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                              scrollBarPart(bar, button).center());
            return bar->value() - 128;
        };
        const auto keyDelta = [&](Qt::Key key) {
            bar->setValue(128);
            QTest::keyClick(bar, key);
            return bar->value() - 128;
        };
        const int left = clickDelta(QStyle::SC_ScrollBarSubLine);
        const int right = clickDelta(QStyle::SC_ScrollBarAddLine);
        // Without a step of one from the buttons the comparison with the keys would say nothing,
        // so the test stops here.
        ASSERT_EQ(left, -1);
        ASSERT_EQ(right, 1);
        EXPECT_EQ(keyDelta(Qt::Key_Left), left) << "bar " << i;
        EXPECT_EQ(keyDelta(Qt::Key_Right), right) << "bar " << i;
        // The last action was the right arrow key from 128, and the label has followed the bar.
        EXPECT_EQ(probe(*form).lblRGBValue[i]->text(), QStringLiteral("129"));
        // Home and End take the thumb against the left and the right button.
        QTest::keyClick(bar, Qt::Key_End);
        EXPECT_EQ(scrollBarPart(bar, QStyle::SC_ScrollBarSlider).right(),
                  scrollBarPart(bar, QStyle::SC_ScrollBarGroove).right());
        QTest::keyClick(bar, Qt::Key_Home);
        EXPECT_EQ(scrollBarPart(bar, QStyle::SC_ScrollBarSlider).left(),
                  scrollBarPart(bar, QStyle::SC_ScrollBarGroove).left());
        EXPECT_EQ(bar->value(), 0);
    }
}

TEST_F(MainWindow, AltHOpensTheHelpMenuAndF1TheContents) {
    // Collects the help requests so that the test can count and inspect them. It is made before
    // the window and so outlives it.
    RecordedHelp help;
    auto form = open();
    focus(*form, probe(*form).flxColor);
    const std::int32_t before = cell(*form, 0, 0);
    QTest::keyClick(form.get(), Qt::Key_H, Qt::AltModifier);
    // The menu opens while events are processed, so the test waits up to two seconds before it
    // sends the next key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe(*form).mnuHelps->isVisible(); }, 2000));
    // The H must reach the menu and not end up in the HTML box, where it could start an edit.
    EXPECT_NE(QApplication::focusWidget(), probe(*form).txtColorHex);
    QTest::keyClick(probe(*form).mnuHelps, Qt::Key_C); // 目次(C)
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].command, platform::HELP_CONTENTS);
    EXPECT_EQ(cell(*form, 0, 0), before);
    EXPECT_FALSE(probe(*form).changed());

    focus(*form, probe(*form).txtColorHex);
    QTest::keyClick(probe(*form).txtColorHex, Qt::Key_F1);
    ASSERT_EQ(help.requests.size(), 2u);
    EXPECT_EQ(help.requests[1].command, platform::HELP_CONTENTS);
    EXPECT_EQ(help.requests[1].owner, form->hWnd());

    // The HTML label's own way to its box.
    focus(*form, probe(*form).flxColor);
    QTest::keyClick(form.get(), Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), probe(*form).txtColorHex);
}

// Where the row markers' tips point, checked against the rows the grid draws: row 9 is painted a
// colour of its own and found again in a picture of the grid.
class RowMarkers : public MainWindow {
protected:
    // Red CC, green 66 and blue 33 in this byte order: far from the white of the other cells, so
    // an exact match finds row 9.
    static constexpr std::int32_t kMark = 0x3366CC;

    // The band of window y coordinates that row 9 covers on screen.
    std::pair<int, int> drawnRow9(frmHueloom& form) {
        FlexGrid& grid = *probe(form).flxColor;
        const bool busy = probe(form).working();
        // One cell in the first column shown: painting scrolls nothing and, busy, moves no marker.
        probe(form).setWorking(true);
        // The current cell and the working flag are put back below. The flag comes last, because
        // restoring the cell would otherwise move the very markers that are to be measured.
        const int r = grid.Row(), c = grid.Col(), left = grid.LeftCol();
        grid.SetRow(9);
        grid.SetCol(left);
        grid.SetCellBackColor(kMark);
        grid.SetRow(r);
        grid.SetCol(c);
        probe(form).setWorking(busy);
        EXPECT_EQ(grid.LeftCol(), left);
        const QImage picture = grid.grab().toImage();
        const qreal dpr = picture.devicePixelRatio();
        // The picture has device pixels and the grid has logical ones. At a ratio of 2 a cell
        // centre at 7 is column 14 of the picture, and the rows found are divided by the same
        // ratio on the way back.
        const int x = int(grid.cellRect(9, left).center().x() * dpr);
        int top = -1, bottom = -1;
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(x, y) == platform::toQColor(kMark)) {
                // The first match gives the top and each later one moves the bottom, so both ends
                // belong to the band.
                if (top < 0) top = y;
                bottom = y;
            }
        EXPECT_GE(top, 0) << "row 9 not drawn";
        return {grid.mapTo(&form, QPoint(0, int(top / dpr))).y(),
                grid.mapTo(&form, QPoint(0, int(bottom / dpr))).y()};
    }

    // The window y of a marker's tip: the row of its picture whose triangle reaches furthest
    // towards the grid.
    static int tipY(frmHueloom& form, QLabel* marker, bool pointsRight) {
        // Pixels that are half transparent or less do not count, which keeps soft edges out.
        const QImage picture = marker->pixmap().toImage();
        const qreal dpr = picture.devicePixelRatio();
        int best = -1, bestY = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) > 128) {
                    // Measures from the side away from the tip. In a picture 12 wide that points
                    // left, a pixel at x = 3 reaches 8. Among equal reaches the topmost row wins,
                    // since a later one has to be greater.
                    const int reach = pointsRight ? x : picture.width() - 1 - x;
                    if (reach > best) {
                        best = reach;
                        bestY = y;
                    }
                }
        return marker->mapTo(&form, QPoint(0, int(bestY / dpr))).y();
    }

    void expectMarkersOnRow9(frmHueloom& form) {
        // Measures the row afresh on each call, because its place and height change with the
        // window's width. The flag in each pair below says which way that marker's picture points.
        const auto [top, bottom] = drawnRow9(form);
        for (auto [marker, right] : {std::pair{probe(form).imgArrowRow[1], true},
                                     std::pair{probe(form).imgArrowRow[0], false}}) {
            const int y = tipY(form, marker, right);
            EXPECT_GE(y, top) << (right ? "left" : "right") << " marker above row 9";
            EXPECT_LE(y, bottom) << (right ? "left" : "right") << " marker below row 9";
        }
    }
};

TEST_F(RowMarkers, StartUpAtTheWidestWidth) {
    writeSettings("[System]\r\nWndWidth=11750\r\nRow=9\r\nCol=5\r\n");
    auto form = open();
    // The markers follow the current row, so comparing them with row 9 makes sense only if the
    // file's row was taken over.
    ASSERT_EQ(probe(*form).flxColor->Row(), 9);
    expectMarkersOnRow9(*form);
}

TEST_F(RowMarkers, NarrowWindowWidened) {
    writeSettings("[System]\r\nWndWidth=6000\r\nRow=9\r\nCol=5\r\n");
    auto form = open();
    expectMarkersOnRow9(*form);
    form->SetWidth(11750); // the horizontal scroll bar goes, every row grows
    // Lets the pending layout and paint events run before the grid is measured again.
    QApplication::processEvents();
    expectMarkersOnRow9(*form);
    form->SetWidth(6000);
    QApplication::processEvents();
    expectMarkersOnRow9(*form);
}

} // namespace
