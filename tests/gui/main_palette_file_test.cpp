// The palette file: file text into the grid and the grid back into the file.
#include "gui/documents_fakes.h"
#include "platform/grid/FlexGrid.h"
#include "support/GridCells.h"
#include "support/MainWindowProbe.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

using Cells = std::map<std::pair<int, int>, std::int32_t>; // (col, row) -> grid value; others white

// Drives the palette reader and writer through a shown main window and compares whole files and
// the whole grid rather than samples. Input goes in through put, or through paint and select; the
// outcome is read with grid and get and held against expected and paletteText, which both start
// from the same sparse Cells map. The folder and the scripted message boxes are declared ahead of
// the window, so the window is destroyed first, while both still exist.
class PaletteFile : public ::testing::Test {
protected:
    TestFolder folder;
    ScriptedMessageBoxes messages;
    std::unique_ptr<frmHueloom> form;

    void SetUp() override {
        form = std::make_unique<frmHueloom>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Writes the bytes as given, without text mode, so CRLF and zero bytes reach the reader
    // unchanged. WriteOnly empties an existing file, which lets one name serve a whole run of
    // cases.
    QString put(const QString& name, const QByteArray& text) {
        QFile f(folder.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return folder.file(name);
    }
    // A file that cannot be opened gives a marker, so a missing file is not mistaken for an empty
    // one.
    QByteArray get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // All 500 grid values, column by column.
    std::vector<std::int32_t> grid() { return gridcells::Values(probe(*form).palette()); }
    // Values run down the columns, ten rows to a column: (1, 0) lands at index 10 and (49, 9) at
    // 499, the last.
    static std::vector<std::int32_t> expected(const Cells& cells) {
        std::vector<std::int32_t> values(500, 16777215);
        for (const auto& [at, v] : cells)
            values[size_t(at.first * 10 + at.second)] = v;
        return values;
    }
    // The colour goes to the current cell, so column and row are set first. The grid stays on that
    // cell afterwards; a test that checks the selection calls select after painting.
    void paint(int col, int row, std::int32_t value) {
        platform::FlexGrid& g = *probe(*form).flxColor;
        probe(*form).setWorking(true);
        g.SetCol(col);
        g.SetRow(row);
        g.SetCellBackColor(value);
        probe(*form).setWorking(false);
    }
    // The current cell comes before the opposite corner, because moving the current cell draws the
    // selection back to it.
    void select(int col, int row, int colSel, int rowSel) {
        probe(*form).flxColor->SetCol(col);
        probe(*form).flxColor->SetRow(row);
        probe(*form).flxColor->SetColSel(colSel);
        probe(*form).flxColor->SetRowSel(rowSel);
    }
    // The text the writer makes from nothing for these cells.
    static QByteArray paletteText(const Cells& cells) {
        QByteArray text = "[SelectColor]\n";
        const auto values = expected(cells);
        // Keys count from 1 and the vector from 0: SC_011 takes values[10], the top of the second
        // column. The grid's black, 1, is written as 0.
        for (int n = 1; n <= 500; ++n)
            text += "SC_" + QByteArray::number(n).rightJustified(3, '0') + '=' +
                    QByteArray::number(values[size_t(n - 1)] == 1 ? 0 : values[size_t(n - 1)]) +
                    '\n';
        return text;
    }
};

struct ReadCase {
    const char* name;
    QByteArray text;
    Cells cells;
};

} // namespace

// The cases share one window and run in order, so they also show that a read whitens what the case
// before it left: SC_011's cell must be white again when SC_010 is read.
TEST_F(PaletteFile, FileTextIntoTheGrid) {
    // Digits are taken up to the first other character, so 12abc gives 12, while abc gives 0 and
    // thus the grid's black, 1. A negative number ends as black too, and one above 16777215 as
    // white. The last text needs its length spelled out, since it holds zero bytes that would
    // otherwise end it early.
    const ReadCase cases[] = {
        {"empty file", "", {}},
        {"no section", "[Other]\nSC_001=255\n", {}},
        {"SC_011 alone", "[SelectColor]\nSC_011=255\n", {{{1, 0}, 255}}},
        {"SC_010 is the bottom of the first column",
         "[SelectColor]\nSC_010=255\n",
         {{{0, 9}, 255}}},
        {"the corners",
         "[SelectColor]\nSC_001=65280\nSC_491=16711680\nSC_500=8421504\n",
         {{{0, 0}, 65280}, {{49, 0}, 16711680}, {{49, 9}, 8421504}}},
        {"black as 0", "[SelectColor]\nSC_001=0\n", {{{0, 0}, 1}}},
        {"one reads as black", "[SelectColor]\nSC_002=1\n", {{{0, 1}, 1}}},
        {"digits then letters", "[SelectColor]\nSC_001=12abc\n", {{{0, 0}, 12}}},
        {"letters alone", "[SelectColor]\nSC_001=abc\n", {{{0, 0}, 1}}},
        {"above white", "[SelectColor]\nSC_001=16777216\nSC_002=4294967295\n", {}},
        {"a sign", "[SelectColor]\nSC_001=-255\nSC_002=+255\n", {{{0, 0}, 1}, {{0, 1}, 255}}},
        {"names without case, CRLF", "[selectcolor]\r\nsc_003=7\r\n", {{{0, 2}, 7}}},
        {"garbage around",
         QByteArray("\x00\xff\n[SelectColor]\n\x01\nSC_004=9\x00\n", 29),
         {{{0, 3}, 9}}},
    };
    for (const ReadCase& c : cases) {
        // Set anew for each case, because a read shrinks the selection to (3, 4); a later case
        // would otherwise start with nothing to shrink.
        select(3, 4, 5, 6);
        probe(*form).sReadColorFile(put(QStringLiteral("p.hlm"), c.text));
        EXPECT_EQ(grid(), expected(c.cells)) << c.name;
        // The cell that was current is current again, alone in the selection.
        EXPECT_EQ(probe(*form).flxColor->Col(), 3) << c.name;
        EXPECT_EQ(probe(*form).flxColor->Row(), 4) << c.name;
        EXPECT_EQ(probe(*form).flxColor->ColSel(), 3) << c.name;
        EXPECT_EQ(probe(*form).flxColor->RowSel(), 4) << c.name;
    }
    EXPECT_FALSE(probe(*form).working());
    EXPECT_TRUE(probe(*form).flxColor->isVisible());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PaletteFile, ReadingLoadsTheCurrentCellsColour) {
    // Raises the change flag first, so that finding it down afterwards is the reader's doing.
    probe(*form).makeUnsaved();
    select(1, 0, 1, 0);
    probe(*form).sReadColorFile(put(QStringLiteral("p.hlm"), "[SelectColor]\nSC_011=255\n"));
    // The grid value keeps red in its lowest byte, so 255 is shown as FF0000.
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("FF0000"));
    EXPECT_FALSE(probe(*form).changed()); // the palette read is where the history starts
}

TEST_F(PaletteFile, GridIntoANewFileAndBack) {
    const Cells cells = {
        {{0, 0}, 255}, {{1, 0}, 16711680}, {{49, 9}, 1}, {{0, 9}, 1}, {{20, 5}, 123456}};
    // The map is walked in (col, row) order, so painting ends at (49, 9) and the selection has to
    // be placed afterwards.
    for (const auto& [at, v] : cells)
        paint(at.first, at.second, v);
    select(7, 2, 9, 8);
    // No such file exists yet, so the writer starts from nothing and the result can be compared
    // byte for byte.
    probe(*form).state().fileName = folder.file(QStringLiteral("new.hlm"));
    probe(*form).makeUnsaved();
    EXPECT_TRUE(form->sWriteColorFile());

    EXPECT_EQ(get(probe(*form).state().fileName), paletteText(cells)); // black as 0, keys in order
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(probe(*form).flxColor->Col(), 7);
    EXPECT_EQ(probe(*form).flxColor->Row(), 2);
    EXPECT_EQ(probe(*form).flxColor->ColSel(), 7);
    EXPECT_EQ(probe(*form).flxColor->RowSel(), 2);
    EXPECT_FALSE(probe(*form).working());
    EXPECT_TRUE(probe(*form).flxColor->isVisible());
    EXPECT_TRUE(
        QFile::exists(folder.file(QStringLiteral("hueloom.ini")))); // the settings file is made too

    // Read back into a white grid: every cell has its grid value again.
    probe(*form).setWorking(true);
    // Without this the painted values would still be there, and a reader that did nothing would
    // pass.
    probe(*form).flxColor->Clear();
    probe(*form).setWorking(false);
    probe(*form).sReadColorFile(probe(*form).state().fileName);
    EXPECT_EQ(grid(), expected(cells));
}

TEST_F(PaletteFile, WritingGivesTheFocusBackToTheGrid) {
    // Focus can be checked with focusWidget only while the window is active, hence the wait before
    // setFocus.
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    probe(*form).state().fileName = folder.file(QStringLiteral("f.hlm"));

    probe(*form).flxColor->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), probe(*form).flxColor);
    form->sWriteColorFile();
    EXPECT_EQ(QApplication::focusWidget(), probe(*form).flxColor);

    // The other half of the rule: when the focus was not on the grid, writing must not pull it
    // there.
    probe(*form).txtColorHex->setFocus();
    form->sWriteColorFile();
    EXPECT_EQ(QApplication::focusWidget(), probe(*form).txtColorHex);
}

TEST_F(PaletteFile, WritingKeepsWhatElseTheFileHolds) {
    const QString path = put(QStringLiteral("kept.hlm"),
                             "; my colours\n[Other]\nx=1\n\n[SelectColor]\nSC_001=5\nNote=hi\n");
    paint(0, 0, 255);
    probe(*form).state().fileName = path;
    form->sWriteColorFile();
    const QByteArray text = get(path);
    // SC_001 is replaced where it stands, and the missing keys follow the section's last line,
    // after Note.
    EXPECT_TRUE(text.startsWith(
        "; my colours\n[Other]\nx=1\n\n[SelectColor]\nSC_001=255\nNote=hi\nSC_002=16777215\n"));
    EXPECT_TRUE(text.endsWith("SC_500=16777215\n"));
    // The 7 lines that were there plus the 499 added keys, SC_002 to SC_500.
    EXPECT_EQ(text.count(QByteArrayView("\n")), 506);
}

TEST_F(PaletteFile, AnotherExtensionIsReplacedWhole) {
    // The extension is what differs from the test above: here the other section and the loose text
    // go, and the old SC_001=5 gives way to the grid's white.
    const QString path =
        put(QStringLiteral("notes.txt"), "[SelectColor]\nSC_001=5\n[Other]\nx=1\nplain text\n");
    probe(*form).state().fileName = path;
    form->sWriteColorFile();
    EXPECT_EQ(get(path), paletteText({}));
}

TEST_F(PaletteFile, AFailedWriteIsReportedAndChangesNothing) {
    put(QStringLiteral("file"), "x");
    QDir(folder.folder()).mkdir(QStringLiteral("dir.hlm"));
    const QString old = put(QStringLiteral("old.hlm"), "[SelectColor]\nSC_001=5\n");
    // A null reason means the system's own wording may vary, so just the start of the message is
    // checked. Under /proc no ordinary file can be created, even with full rights.
    const struct {
        const char* name;
        QString path;
        const char* reason;
    } cases[] = {
        {"missing folder", folder.file(QStringLiteral("no/such/p.hlm")),
         "保存先のフォルダーが見つかりません。"},
        {"parent is a file", folder.file(QStringLiteral("file/p.hlm")),
         "パスの途中にフォルダーではないファイルがあります。"},
        {"folder in place of the file", folder.file(QStringLiteral("dir.hlm")), nullptr},
        {"system folder", QStringLiteral("/proc/hueloom-test.hlm"), nullptr},
    };
    paint(0, 0, 255);
    for (const auto& c : cases) {
        messages.shown.clear();
        messages.answers = {platform::vbOK};
        probe(*form).state().fileName = c.path;
        probe(*form).makeUnsaved();
        select(2, 3, 4, 5);
        EXPECT_FALSE(form->sWriteColorFile()) << c.name;
        // The flag must stay up, or the colours that failed to reach the disk would pass for
        // saved.
        EXPECT_TRUE(probe(*form).changed()) << c.name;
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        const ShownMessage& m = messages.shown[0];
        EXPECT_EQ(m.style, 48) << c.name;
        EXPECT_EQ(m.title, QStringLiteral("Hueloom")) << c.name;
        EXPECT_TRUE(m.prompt.startsWith(QStringLiteral("ファイル ") +
                                        QDir::toNativeSeparators(c.path) +
                                        QStringLiteral(" に保存できませんでした。\n")))
            << m.prompt.toStdString();
        if (c.reason) {
            EXPECT_TRUE(m.prompt.endsWith(QString::fromUtf8(c.reason))) << m.prompt.toStdString();
        }
        // This also holds for dir.hlm, which is a folder; that the folder survives is checked
        // after the loop.
        EXPECT_FALSE(QFileInfo(c.path).isFile()) << c.name;
        EXPECT_EQ(probe(*form).flxColor->Col(), 2) << c.name;
        EXPECT_FALSE(probe(*form).working());
        EXPECT_TRUE(probe(*form).flxColor->isVisible());
    }
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("dir.hlm"))).isDir());
    EXPECT_EQ(get(old), "[SelectColor]\nSC_001=5\n");
    EXPECT_EQ(grid()[0], 255);
}
