// Open, save, save as, exit and the close box, with scripted dialogs and message boxes.
#include "gui/documents_fakes.h"
#include "platform/grid/FlexGrid.h"
#include "support/FileTraps.h"
#include "support/GridCells.h"
#include "support/MainWindowProbe.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Compared as a whole string in prompts(), so a box whose wording differs by one character is not
// counted as the save question.
const QString kPrompt = QStringLiteral("カラーが変更されています。保存しますか？");

// Member order matters. The form is declared after the folder and both fakes, so it is destroyed
// first, while the files and the scripted answers it may still use exist.
class Documents : public ::testing::Test {
protected:
    TestFolder folder;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<frmHueloom> form;
    QString current, other;

    // The files come before the window, because the window takes the remembered palette from the
    // settings file when it starts. The two palettes differ in the top-left cell (255 and 65280),
    // so a test can tell from that one cell which file is loaded. The asserts stop a test whose
    // starting state is already wrong.
    void SetUp() override {
        current = put(QStringLiteral("current.hlm"), "[SelectColor]\nSC_001=255\n");
        other = put(QStringLiteral("other.hlm"), "[SelectColor]\nSC_001=65280\n");
        put(QStringLiteral("hueloom.ini"), "[System]\nHueloomFile=" + current.toUtf8() + '\n');
        form = std::make_unique<frmHueloom>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_EQ(probe(*form).state().fileName, current);
        ASSERT_EQ(topLeft(), 255);
    }

    // Replaces what the file held, since WriteOnly truncates, and returns the full path for use in
    // a script or a comparison. The QFile closes as it goes out of scope, so the bytes are on disk
    // when the caller continues.
    QString put(const QString& name, const QByteArray& text) {
        QFile f(folder.file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return folder.file(name);
    }
    // A file that cannot be opened gives "<missing>", which keeps it apart from an empty file.
    static QByteArray get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Returns the rest of the first line that starts with the name and an equals sign:
    // "SC_001=255" with the name SC_001 is cut at 7 and gives "255". Sections are ignored, so a
    // key repeated in an earlier section would win. An absent key and an absent file both give
    // "<missing>".
    static QByteArray key(const QString& path, const QByteArray& name) {
        for (const QByteArray& line : get(path).split('\n'))
            if (line.startsWith(name + '=')) return line.mid(name.size() + 1);
        return "<missing>";
    }
    // Reads the grid, not the file. Tests pair it with key(path, "SC_001"), the same cell on disk,
    // to tell a change on screen from a saved one.
    std::int32_t topLeft() { return gridcells::ValueAt(probe(*form).palette(), 0, 0); }
    // A change of colours as the editor makes it: the top-left cell blue, the palette changed.
    void change() {
        platform::FlexGrid& g = *probe(*form).flxColor;
        probe(*form).setWorking(true);
        g.SetRow(0);
        g.SetCol(0);
        g.SetCellBackColor(16711680);
        probe(*form).setWorking(false);
        // Marking the palette changed is a step of its own, and it is this mark that the save
        // question depends on: a test that needs only the question calls makeUnsaved() without
        // painting.
        probe(*form).makeUnsaved();
    }
    // Counts the save questions since the window opened, or since a test last cleared the list,
    // and skips other boxes. A match is also checked for style and title, so a question with the
    // right words but the wrong form fails here.
    std::size_t prompts() const {
        std::size_t n = 0;
        for (const ShownMessage& m : messages.shown)
            if (m.prompt == kPrompt) {
                EXPECT_EQ(m.style, 35);
                EXPECT_EQ(m.title, QStringLiteral("Hueloom"));
                ++n;
            }
        return n;
    }
    QString caption(const QString& file) const { return QStringLiteral("Hueloom - ") + file; }
};

} // namespace

TEST_F(Documents, OpenWithoutChangesAsksNothing) {
    // Answers are queued before the command, because the dialog is answered inside the call.
    dialogs.answers = {other};
    form->sOpenColorFile();
    ASSERT_EQ(dialogs.calls.size(), 1u);
    const auto& call = dialogs.calls[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.fileName, current);
    EXPECT_EQ(call.filter, QByteArray("Hueloom ファイル (*.hlm)|*.hlm|"));
    EXPECT_EQ(call.flags, 2621452u);
    EXPECT_EQ(call.filterIndex, 0u);
    EXPECT_EQ(call.owner, form->hWnd());
    // The three pointers have to be null, not just point at empty text; the fake records them
    // separately for this.
    EXPECT_TRUE(call.titleNull && call.initialDirNull && call.defExtNull);

    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(probe(*form).state().fileName, other);
    EXPECT_EQ(form->Caption(), caption(QStringLiteral("other.hlm")));
    EXPECT_EQ(topLeft(), 65280);
    EXPECT_FALSE(probe(*form).changed());
}

// The three answers run on one window, each part starting from the document the part before left
// open: other.hlm after Yes, current.hlm after No.
TEST_F(Documents, OpenWithChangesPending) {
    // Yes: the grid goes into the old file first, then the new one opens.
    change();
    messages.answers = {platform::vbYes};
    dialogs.answers = {other};
    form->sOpenColorFile();
    EXPECT_EQ(prompts(), 1u);
    EXPECT_EQ(key(current, "SC_001"), "16711680");
    EXPECT_EQ(probe(*form).state().fileName, other);
    EXPECT_EQ(topLeft(), 65280);
    EXPECT_FALSE(probe(*form).changed());

    // No: the changes are dropped and the old file stays as it was.
    change();
    messages.answers = {platform::vbNo};
    dialogs.answers = {current};
    form->sOpenColorFile();
    EXPECT_EQ(key(other, "SC_001"), "65280");
    EXPECT_EQ(probe(*form).state().fileName, current);
    EXPECT_EQ(topLeft(), 16711680); // as saved by the Yes above
    EXPECT_FALSE(probe(*form).changed());

    // Cancel: the old document, its changes and its name stay.
    put(QStringLiteral("current.hlm"), "[SelectColor]\nSC_001=255\n");
    // The file was just set back to 255 under the open window, which still shows 16711680. If
    // Cancel wrote anything, the last check would find 16711680 in the file instead of 255.
    change();
    messages.answers = {platform::vbCancel};
    // Open shows its dialog before it asks about the changes, so a path is needed even where the
    // question is then cancelled.
    dialogs.answers = {other};
    form->sOpenColorFile();
    EXPECT_EQ(probe(*form).state().fileName, current);
    EXPECT_EQ(form->Caption(), caption(QStringLiteral("current.hlm")));
    EXPECT_EQ(topLeft(), 16711680);
    EXPECT_TRUE(probe(*form).changed());
    EXPECT_EQ(key(current, "SC_001"), "255");
}

// Each name that holds no palette gets a message that says what is there, and no question: the
// unsaved colours and the current file stay.
TEST_F(Documents, OpenOfNoPaletteFileSaysWhatTheNameHolds) {
    // The folder carries the palette extension, so it has to be refused for what it is and not for
    // its name.
    QDir(folder.folder()).mkdir(QStringLiteral("dir.hlm"));
    const QString pipe = folder.file(QStringLiteral("pipe.hlm"));
    // Opening a pipe that has no writer would hang the program, so the trap stays in place for the
    // whole loop and is asked at the end whether anything waited on it.
    PipeTrap trap(pipe);
    const QString big = put(QStringLiteral("big.hlm"), "[SelectColor]\nSC_001=65280\n");
    // Grown to 16777217 bytes, one more than 16 MiB. The start is still a valid palette, so size
    // is the one thing wrong with it.
    ASSERT_TRUE(QFile::resize(big, 16 * 1024 * 1024 + 1));
    // A name longer than a folder takes: the message keeps the file's own name, and stays short.
    const QString longName = folder.file(QString(300, u'n') + QStringLiteral("-end.hlm"));
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {folder.file(QStringLiteral("typed.hlm")),
         QStringLiteral("ファイル %1 が見つかりません。")},
        {put(QStringLiteral("colours.txt"), "x"),
         QStringLiteral("ファイル %1 はパレット ファイルではありません。")},
        {folder.file(QStringLiteral("dir.hlm")),
         QStringLiteral("ファイル %1 を開けませんでした。\nフォルダーです。")},
        {pipe, QStringLiteral("ファイル %1 を開けませんでした。\n通常のファイルではありません。")},
        {big, QStringLiteral("ファイル %1 を読み込めませんでした。\nファイルが大きすぎます。")},
        {longName, QStringLiteral("ファイル %1 を開けませんでした。\nファイル名が長すぎます。")},
    };
    // Made once, before the loop: every case has to leave this change and the current file in
    // place for the next one.
    change();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.right(40).toStdString());
        messages.shown.clear();
        // One answer for one box. A save question on top of the message would find the queue empty
        // and fail the test in the fake.
        messages.answers = {platform::vbOK};
        if (c.path == longName) {
            form->openNamedFile(c.path); // as named on the command line: no dialog takes it
        } else {
            dialogs.answers = {c.path};
            form->sOpenColorFile();
        }
        ASSERT_EQ(messages.shown.size(), 1u); // and no question
        const QString& shown = messages.shown[0].prompt;
        if (c.path == longName) {
            // The file name alone has 308 characters, so a prompt under 250 proves that the path
            // was shortened.
            EXPECT_LT(shown.size(), 250);
            EXPECT_TRUE(shown.startsWith(QStringLiteral("ファイル ") + folder.folder().left(20)));
            EXPECT_TRUE(shown.contains(QStringLiteral("nnnnnnnn-end.hlm を開けませんでした。")));
            EXPECT_TRUE(shown.endsWith(QStringLiteral("\nファイル名が長すぎます。")));
        } else {
            EXPECT_EQ(shown, c.message.arg(c.path));
        }
        EXPECT_EQ(messages.shown[0].style, 48);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("Hueloom"));
        EXPECT_EQ(probe(*form).state().fileName, current);
        EXPECT_TRUE(probe(*form).changed());
        EXPECT_EQ(topLeft(), 16711680);
    }
    EXPECT_FALSE(trap.blocked()) << "the pipe was opened";
}

// A name with a leading full stop is a palette like any other: Open and the command line open it,
// a save keeps what else the file holds, and the next start reads it again. Only a name that
// names no file is "not found", and only a file that is no palette "not a palette".
TEST_F(Documents, AHiddenPaletteOpensAsAnyOther) {
    const QString hidden =
        put(QStringLiteral(".h.hlm"), "[Notes]\nby=me\n[SelectColor]\nSC_001=65280\n");
    change();
    dialogs.answers = {hidden};
    form->sSaveColorFileAs();
    EXPECT_EQ(key(hidden, "SC_001"), "16711680");
    EXPECT_TRUE(get(hidden).startsWith("[Notes]\nby=me\n")) << get(hidden).left(60).constData();

    // The other palette is opened in between so that the cell turns 65280; otherwise reopening the
    // hidden file would change nothing the test could see.
    dialogs.answers = {other, hidden};
    form->sOpenColorFile();
    ASSERT_EQ(topLeft(), 65280);
    form->sOpenColorFile();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(probe(*form).state().fileName, hidden);
    EXPECT_EQ(form->Caption(), caption(QStringLiteral(".h.hlm")));
    EXPECT_EQ(topLeft(), 16711680);

    // The next start reads it again.
    ASSERT_TRUE(form->Unload());
    // The new window is built before the assignment destroys the old one. The old one must
    // therefore be unloaded first, so that the settings it writes at closing are there to be read.
    form = std::make_unique<frmHueloom>();
    form->Show();
    EXPECT_EQ(probe(*form).state().fileName, hidden);
    EXPECT_EQ(topLeft(), 16711680);

    // Named on the command line, as main() hands it over.
    const struct {
        QString path;
        QString message; // empty: opened
    } named[] = {
        {put(QStringLiteral(".second.hlm"), "[SelectColor]\nSC_001=255\n"), {}},
        {folder.file(QStringLiteral(".gone.hlm")),
         QStringLiteral("ファイル %1 が見つかりません。")},
        {put(QStringLiteral(".notes.txt"), "[SelectColor]\nSC_001=0\n"),
         QStringLiteral("ファイル %1 はパレット ファイルではありません。")},
    };
    for (const auto& c : named) {
        SCOPED_TRACE(c.path.toStdString());
        messages.shown.clear();
        // Goes unused in the case that opens; the next round replaces the queue.
        messages.answers = {platform::vbOK};
        form->openNamedFile(c.path);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown.empty());
            EXPECT_EQ(probe(*form).state().fileName, c.path);
            EXPECT_EQ(topLeft(), 255);
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_EQ(messages.shown[0].prompt, c.message.arg(c.path));
            EXPECT_EQ(probe(*form).state().fileName, named[0].path);
        }
    }
}

// A GIMP palette or a swatch exchange file chosen in Open is imported as File > Import does: the
// cells take its colours as one undo step, and the current file stays the palette file.
TEST_F(Documents, OpenOfAnotherProgramsPaletteImportsIt) {
    const QString gpl =
        put(QStringLiteral("web.gpl"), "GIMP Palette\nName: web\n#\n  0 255   0 green\n");
    dialogs.answers = {gpl};
    form->sOpenColorFile();
    EXPECT_TRUE(messages.shown.empty());
    // The file's line "0 255 0" is red, green, blue, and the grid keeps green in the second byte:
    // 255 * 256 = 65280.
    EXPECT_EQ(topLeft(), 65280);
    EXPECT_EQ(probe(*form).state().fileName, current);
    EXPECT_TRUE(probe(*form).changed());
    form->undo();
    EXPECT_EQ(topLeft(), 255);
    // The import and its undo took place in the grid alone, so the palette file still has its
    // first bytes.
    EXPECT_EQ(get(current), "[SelectColor]\nSC_001=255\n");
}
TEST_F(Documents, CancelledDialogsDoNothing) {
    change();
    // One cancel for each of the two dialogs. Although a change is pending, no question follows,
    // because there is no chosen file that could replace the document.
    dialogs.answers = {std::nullopt, std::nullopt};
    form->sOpenColorFile();
    form->sSaveColorFileAs();
    EXPECT_EQ(dialogs.calls.size(), 2u);
    EXPECT_TRUE(dialogs.calls[1].save);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(probe(*form).state().fileName, current);
    EXPECT_TRUE(probe(*form).changed());
    EXPECT_EQ(key(current, "SC_001"), "255");
}

// A chosen name without an extension gets .hlm, and one that has an extension keeps it: "web" is
// written as web.hlm, "web.txt" as it stands.
TEST_F(Documents, SaveAsAndTheHlmRule) {
    QDir(folder.folder()).mkdir(QStringLiteral("a.b"));
    const struct {
        QString chosen, written, title;
    } cases[] = {
        {folder.file(QStringLiteral("web")), folder.file(QStringLiteral("web.hlm")),
         QStringLiteral("web.hlm")},
        {folder.file(QStringLiteral("web.txt")), folder.file(QStringLiteral("web.txt")),
         QStringLiteral("web.txt")},
        // a full stop in a folder name does not count as the file's extension
        {folder.file(QStringLiteral("a.b/web")), folder.file(QStringLiteral("a.b/web.hlm")),
         QStringLiteral("web.hlm")},
        {other, other, QStringLiteral("other.hlm")}, // over an existing palette, without a question
    };
    for (const auto& c : cases) {
        // Each save clears the changed mark, so it is set again for the next case; otherwise the
        // check that it is cleared would prove nothing.
        change();
        dialogs.answers = {c.chosen};
        form->sSaveColorFileAs();
        EXPECT_EQ(probe(*form).state().fileName, c.written);
        EXPECT_EQ(key(c.written, "SC_001"), "16711680") << c.written.toStdString();
        EXPECT_EQ(form->Caption(), caption(c.title));
        EXPECT_FALSE(probe(*form).changed());
    }
    EXPECT_TRUE(messages.shown.empty());
    // The document moved to the new names, and the file it came from was never written.
    EXPECT_EQ(key(current, "SC_001"), "255");
}

TEST_F(Documents, SaveWritesTheCurrentFile) {
    change();
    const QString before = form->Caption();
    // Goes through the menu entry, so the wiring of the menu is tested along with the save.
    probe(*form).mnuSystem[2]->trigger();
    EXPECT_EQ(key(current, "SC_001"), "16711680");
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(form->Caption(), before);
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Documents, CloseBoxAsksOnlyWithChanges) {
    change();
    messages.answers = {platform::vbCancel};
    // Unload returns false when the close is refused, and the window stays usable: the same one is
    // closed again below with No.
    EXPECT_FALSE(form->Unload(platform::vbFormControlMenu));
    EXPECT_TRUE(form->IsLoaded());
    EXPECT_EQ(prompts(), 1u);

    messages.answers = {platform::vbNo};
    EXPECT_TRUE(form->Unload(platform::vbFormControlMenu));
    EXPECT_EQ(key(current, "SC_001"), "255");
}

TEST_F(Documents, CloseBoxYesSavesAndCloses) {
    change();
    messages.answers = {platform::vbYes};
    EXPECT_TRUE(form->Unload(platform::vbFormControlMenu));
    EXPECT_EQ(key(current, "SC_001"), "16711680");
}

TEST_F(Documents, CloseWithoutChangesOrForOtherReasonsAsksNothing) {
    EXPECT_TRUE(form->Unload(platform::vbFormControlMenu));
    EXPECT_TRUE(messages.shown.empty());
    // An unloaded window cannot serve the next reason, so each gets a new one. It is marked
    // changed, which would bring up the question if the close box were the reason.
    for (int mode : {platform::vbFormCode, platform::vbAppWindows, platform::vbAppTaskManager}) {
        auto again = std::make_unique<frmHueloom>();
        again->Show();
        probe(*again).makeUnsaved();
        EXPECT_TRUE(again->Unload(mode)) << mode;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Documents, ExitAsksOnce) {
    change();
    messages.answers = {platform::vbNo};
    probe(*form).mnuSystem[5]->trigger();
    // Exit asks and then closes the window, and that close must not put the question a second
    // time.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_FALSE(form->IsLoaded());

    auto again = std::make_unique<frmHueloom>();
    again->Show();
    probe(*again).makeUnsaved();
    messages.answers = {platform::vbCancel};
    again->sExitProgram();
    EXPECT_TRUE(again->IsLoaded());
}

TEST_F(Documents, YesWithAFailedSaveStopsTheCommand) {
    // The current file lies where nothing can be written.
    put(QStringLiteral("file"), "x");
    // A regular file stands where the path needs a folder, so the save fails even for root, which
    // a write-protected folder would not ensure.
    const QString unwritable = folder.file(QStringLiteral("file/p.hlm"));
    probe(*form).state().fileName = unwritable;
    change();

    // Yes answers the question and OK the message about the failed save. Open must then stop,
    // though a good file has already been chosen.
    messages.answers = {platform::vbYes, platform::vbOK};
    dialogs.answers = {other};
    form->sOpenColorFile();
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_TRUE(messages.shown[1].prompt.contains(QStringLiteral("保存できませんでした")));
    EXPECT_EQ(probe(*form).state().fileName, unwritable);
    EXPECT_EQ(topLeft(), 16711680);
    EXPECT_TRUE(probe(*form).changed());

    // The failed save left the document changed, so closing asks again and needs the same pair of
    // answers, as does Exit below.
    messages.answers = {platform::vbYes, platform::vbOK};
    EXPECT_FALSE(form->Unload(platform::vbFormControlMenu));
    EXPECT_TRUE(form->IsLoaded());

    messages.answers = {platform::vbYes, platform::vbOK};
    form->sExitProgram();
    EXPECT_TRUE(form->IsLoaded());
    EXPECT_TRUE(probe(*form).changed());
}

TEST_F(Documents, AFailedSaveAsKeepsTheDocumentsName) {
    change();
    messages.answers = {platform::vbOK};
    dialogs.answers = {folder.file(QStringLiteral("no/such/web"))};
    form->sSaveColorFileAs();
    ASSERT_EQ(messages.shown.size(), 1u);
    // The message names web.hlm although "web" was chosen: the extension is added before the save
    // is tried.
    EXPECT_TRUE(messages.shown[0].prompt.contains(
        QDir::toNativeSeparators(folder.file(QStringLiteral("no/such/web.hlm")))));
    // The document takes its new name only once the save has succeeded, so a later Save still goes
    // to the old file.
    EXPECT_EQ(probe(*form).state().fileName, current);
    EXPECT_EQ(form->Caption(), caption(QStringLiteral("current.hlm")));
    EXPECT_TRUE(probe(*form).changed());
}
