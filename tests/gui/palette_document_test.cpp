// The palette document on a bare grid, with no main window: open, save, a save that fails and the
// unsaved-changes question, with scripted dialogs and message boxes.
#include "gui/documents_fakes.h"
#include "main/PaletteGrid.h"
#include "palette/CellHistory.h"
#include "palette/PaletteDocument.h"
#include "palette/PaletteMessages.h"
#include "platform/grid/FlexGrid.h"
#include "support/GridCells.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const QString kPrompt = QStringLiteral("カラーが変更されています。保存しますか？");

// Each test starts with current.hlm read and named as the document's file, 255 in the first cell
// and the history at its saved point. Files are real ones in the test folder; only dialogs and
// message boxes are scripted.
class Document : public ::testing::Test {
protected:
    TestFolder folder;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    PaletteModel palette;
    platform::FlexGrid grid;
    PaletteGrid shown{palette, grid};
    CellHistory history;
    DocumentState state;
    // Declared after the palette, grid, state and history it is given, and before the spies that
    // watch it, so construction and destruction run in a valid order.
    PaletteDocument document{palette, grid, state, history};
    QSignalSpy read{&document, &PaletteDocument::cellsRead};
    QSignalSpy failed{&document, &PaletteDocument::writeFailed};
    QString current, other;

    void SetUp() override {
        grid.SetRows(10);
        grid.SetCols(50);
        // As the window has them: a palette read or written is where the history counts as saved.
        QObject::connect(&document, &PaletteDocument::cellsRead, &history, &CellHistory::Reset);
        QObject::connect(&document, &PaletteDocument::written, &history, &CellHistory::MarkSaved);
        // Lets the tests see through shown.working() whether the document is still busy.
        QObject::connect(&document, &PaletteDocument::working, &shown, &PaletteGrid::setWorking);
        current = put(QStringLiteral("current.hlm"), "[SelectColor]\nSC_001=255\n");
        other = put(QStringLiteral("other.hlm"), "[SelectColor]\nSC_001=65280\nSC_500=0\n");
        state.fileName = current;
        document.sReadColorFile(current);
        // Forgets the signal from the read just done, so tests count from zero.
        read.clear();
    }

    // Opening for writing empties an existing file, so this also resets current.hlm between
    // rounds. The file is closed by the time the caller has the path.
    QString put(const QString& name, const QByteArray& text) {
        QFile f(folder.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return folder.file(name);
    }
    // Reads the file itself, not through the document, and returns the value of the first line
    // that begins with the name and an equals sign, so SC_50 can't match SC_500. A missing file
    // and a missing key give the same "<missing>".
    static QByteArray key(const QString& path, const QByteArray& name) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return "<missing>";
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith(name + '=')) return line.mid(name.size() + 1);
        return "<missing>";
    }
    // Reads the palette model, while change() writes through the grid, so these checks also cover
    // the link between the two.
    std::int32_t cell(int col, int row) { return gridcells::ValueAt(palette, col, row); }
    // An edit as the window makes one: the top-left cell blue, one step of the history.
    void change() {
        // The step is opened before any cell is touched and lives to the end of the function, so
        // the whole edit falls within it.
        const CellHistory::Step step(history, [this] {
            return PaletteSnapshot{palette.colors(), palette.current(), palette.corner(), 0};
        });
        grid.SetCol(0);
        grid.SetRow(0);
        grid.SetCellBackColor(0xFF0000);
    }
    bool changed() const { return !history.AtSaved(); }
};

TEST_F(Document, OpenReadsTheChosenFileAndMakesItCurrent) {
    grid.SetCol(3);
    grid.SetRow(4);
    // The window loads the current cell into its editor while the cells are still being read.
    bool busyWhenRead = false;
    QObject::connect(&document, &PaletteDocument::cellsRead, &document, [&] {
        busyWhenRead = shown.working();
        // When the signal arrives the current cell must already be back in place, since a receiver
        // loads that cell.
        EXPECT_EQ(grid.Col(), 3);
        EXPECT_EQ(grid.Row(), 4);
    });
    dialogs.answers = {other};
    EXPECT_TRUE(document.sOpenColorFile());

    EXPECT_EQ(dialogs.calls.at(0).fileName, current);
    EXPECT_EQ(dialogs.calls.at(0).owner, platform::hwndOf(&grid));
    EXPECT_EQ(state.fileName, other);
    // Entries run down each column: SC_001 is column 0, row 0, and SC_500 is column 49, row 9, as
    // 49 * 10 + 9 + 1 = 500. Cells the file does not name turn white.
    EXPECT_EQ(cell(0, 0), 65280);
    EXPECT_EQ(cell(49, 9), 1) << "black is held as 1";
    EXPECT_EQ(cell(1, 0), 0xFFFFFF);
    EXPECT_EQ(read.count(), 1);
    EXPECT_TRUE(busyWhenRead);
    EXPECT_FALSE(shown.working());
    EXPECT_FALSE(changed());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Document, OpenThatDoesNotHappenKeepsTheDocument) {
    change();
    // Cancelled dialog; a file that is no palette; Cancel at the question.
    messages.answers = {platform::vbOK, platform::vbCancel};
    // Three dialog answers but only two for message boxes: the cancelled dialog shows none, the
    // text file gets the OK, and only the real palette gets to the question. The file is thus
    // checked before the user is asked about unsaved changes.
    dialogs.answers = {std::nullopt, put(QStringLiteral("notes.txt"), "x"), other};
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(document.sOpenColorFile()) << attempt;
        EXPECT_EQ(state.fileName, current);
        EXPECT_TRUE(changed());
        EXPECT_EQ(cell(0, 0), 0xFF0000);
    }
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(
        messages.shown[0].prompt.endsWith(QStringLiteral(" はパレット ファイルではありません。")));
    EXPECT_EQ(messages.shown[1].prompt, kPrompt);
    EXPECT_EQ(read.count(), 0);
    // The file still holds its old value although the cell is blue, so none of the attempts saved
    // anything.
    EXPECT_EQ(key(current, "SC_001"), "255");
}

TEST_F(Document, SaveWritesEveryCellAndClearsTheChange) {
    change();
    grid.SetCol(7);
    grid.SetRow(2);
    grid.SetColSel(9);
    EXPECT_TRUE(document.sWriteColorFile());
    EXPECT_EQ(key(current, "SC_001"), "16711680");
    // 16777215 is white, 0xFFFFFF. The file read at the start had no SC_500, so this shows that
    // cells it left out are written too.
    EXPECT_EQ(key(current, "SC_500"), "16777215");
    EXPECT_FALSE(changed());
    EXPECT_FALSE(shown.working());
    EXPECT_EQ(grid.Col(), 7);
    EXPECT_EQ(grid.ColSel(), 7) << "the selection shrinks to the current cell";
    EXPECT_EQ(failed.count(), 0);
}

// The document reports the failure and shows nothing itself: the scripted message boxes have no
// answer to give.
TEST_F(Document, AFailedSaveIsReportedNotShownAndKeepsTheChange) {
    // A plain file used as a folder in the path gives ENOTDIR; the folders "no/such" don't exist
    // and give ENOENT.
    put(QStringLiteral("file"), "x");
    const struct {
        QString path;
        int errorNumber;
        const char* reason; // as the window says it
    } cases[] = {
        {folder.file(QStringLiteral("no/such/p.hlm")), ENOENT,
         "保存先のフォルダーが見つかりません。"},
        {folder.file(QStringLiteral("file/p.hlm")), ENOTDIR,
         "パスの途中にフォルダーではないファイルがあります。"},
    };
    for (const auto& c : cases) {
        failed.clear();
        change();
        state.fileName = c.path;
        EXPECT_FALSE(document.sWriteColorFile()) << c.path.toStdString();
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed[0][0].toString(), c.path);
        const auto reason = failed[0][1].value<platform::FileError>();
        EXPECT_EQ(reason,
                  (platform::FileError{platform::FileError::Reason::System, c.errorNumber}));
        EXPECT_EQ(palettemessages::WriteFailed(c.path, reason),
                  QStringLiteral("ファイル %1 に保存できませんでした。\n%2")
                      .arg(QDir::toNativeSeparators(c.path), QString::fromUtf8(c.reason)));
        // After a failure the history must not be marked as saved, or the user could close the
        // palette without being asked and lose the edit.
        EXPECT_TRUE(changed());
        EXPECT_FALSE(shown.working());
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Document, TheQuestionDecidesWhetherTheCommandGoesOn) {
    put(QStringLiteral("file"), "x");
    const QString unwritable = folder.file(QStringLiteral("file/p.hlm"));
    const struct {
        const char* name;
        bool changed;
        int answer; // 0: no question
        bool writable;
        bool goesOn;
        const char* saved; // SC_001 in the current file afterwards
    } cases[] = {
        {"unchanged asks nothing", false, 0, true, true, "255"},
        {"yes saves first", true, platform::vbYes, true, true, "16711680"},
        {"no drops the changes", true, platform::vbNo, true, true, "255"},
        {"cancel stops", true, platform::vbCancel, true, false, "255"},
        {"yes with a failed save stops", true, platform::vbYes, false, false, "<missing>"},
    };
    for (const auto& c : cases) {
        // An earlier round may have saved blue into this file, so each round writes it anew; the
        // read that follows resets the history.
        put(QStringLiteral("current.hlm"), "[SelectColor]\nSC_001=255\n");
        document.sReadColorFile(current);
        messages.shown.clear();
        failed.clear();
        change();
        // The cell stays blue and only the history says "saved", which shows that the question
        // depends on the history and not on comparing colours.
        if (!c.changed) history.MarkSaved();
        state.fileName = c.writable ? current : unwritable;
        if (c.answer) messages.answers = {c.answer};
        EXPECT_EQ(document.passUnsavedPrompt(), c.goesOn) << c.name;
        ASSERT_EQ(messages.shown.size(), c.answer ? 1u : 0u) << c.name;
        if (c.answer) {
            EXPECT_EQ(messages.shown[0].prompt, kPrompt);
            EXPECT_EQ(messages.shown[0].style, platform::vbYesNoCancel | platform::vbQuestion);
        }
        // In the last case the name is the unwritable path, where no file can exist, hence
        // "<missing>".
        EXPECT_EQ(key(state.fileName, "SC_001"), c.saved) << c.name;
        EXPECT_EQ(failed.count(), c.writable ? 0 : 1) << c.name;
    }
}

TEST_F(Document, SaveAsNamesTheDocumentOnlyWhenWritten) {
    change();
    // The first name lies in a folder that does not exist, so that save fails. The second works
    // and, given without an extension, ends up as web.hlm.
    dialogs.answers = {folder.file(QStringLiteral("no/such/web")),
                       folder.file(QStringLiteral("web"))};
    EXPECT_FALSE(document.sSaveColorFileAs());
    EXPECT_EQ(failed.count(), 1);
    // The document keeps its old name after the failure; otherwise the next plain save would go to
    // a path that can't be written.
    EXPECT_EQ(state.fileName, current);
    EXPECT_TRUE(changed());

    EXPECT_TRUE(document.sSaveColorFileAs());
    EXPECT_EQ(state.fileName, folder.file(QStringLiteral("web.hlm")));
    EXPECT_EQ(key(state.fileName, "SC_001"), "16711680");
    EXPECT_FALSE(changed());
    EXPECT_TRUE(dialogs.calls.at(1).save);
}

TEST_F(Document, CreatingTheFilesKeepsTheSettingsAndLeavesThePaletteToTheWriter) {
    const QString ini = put(QStringLiteral("hueloom.ini"), "[System]\nCol=3\n");
    // Measured before the call, to show that creating the files does not empty the existing
    // palette.
    const qint64 paletteSize = QFileInfo(current).size();
    document.sCreateFiles();
    // An empty palette made here would be all a save killed before its end leaves.
    EXPECT_EQ(QFileInfo(current).size(), paletteSize);
    EXPECT_GT(paletteSize, 0);
    EXPECT_EQ(key(ini, "Col"), "3");

    // With the settings file gone, the same call has to make an empty one; the first call had to
    // leave the existing one as it was.
    QFile::remove(ini);
    document.sCreateFiles();
    EXPECT_TRUE(QFileInfo(ini).isFile());
    EXPECT_EQ(QFileInfo(ini).size(), 0);
}

} // namespace
