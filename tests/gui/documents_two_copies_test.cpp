// Two running copies of the program on the same palette and settings files, each a process of its
// own: a save never silently replaces what the other copy saved, and closing together never leaves
// one copy's settings beside the other's.
#include "gui/palette_files_fixture.h"
#include "platform/grid/FlexGrid.h"
#include "support/ChildProcess.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

namespace {

const QString kChanged =
    QStringLiteral(" は他のプログラムによって変更されています。\n上書きしますか？");
constexpr int kOverwriteStyle =
    platform::vbOKCancel | platform::vbExclamation | platform::vbDefaultButton2;

class TwoCopies : public PaletteFilesFixture {
protected:
    // The other copy: the program over the same folder in a process of its own, started as this
    // copy was (its window open on the files as they are now), doing one thing and ending. Its exit
    // status says whether it went as expected. With goFd, it waits for a byte before the work.
    pid_t otherCopy(const char* routine, const QStringList& args = {}, int goFd = -1) {
        ChildOptions options;
        options.in = goFd;
        return StartChild(routine, QStringList{folder.folder()} + args, options);
    }
    static int exitOf(pid_t child) { return ExitOf(child); }
};

// The other copy opens its window and, when told to, does its work.
struct OtherCopy : PaletteFilesSteps {
    explicit OtherCopy(const QStringList& args) : PaletteFilesSteps(args.value(0)) { open(); }
    bool go() const {
        char c;
        return ::read(ChildIn, &c, 1) == 1;
    }
};

// Paints column 1 and saves: nothing to ask.
HUELOOM_CHILD_ROUTINE(paintColumnOneAndSave) {
    OtherCopy copy(args);
    copy.paint(1, 0, "00FF00");
    copy.save();
    return copy.messages.shown.empty() && !probe(*copy.form).changed() ? 0 : 1;
}

// Paints the first row in its colour, then saves 30 times, a cell of the second row each time,
// answering OK to every question.
HUELOOM_CHILD_ROUTINE(saveOverAndOver) {
    OtherCopy copy(args);
    if (!copy.go()) return 3;
    const QByteArray code = args.value(1).toLatin1();
    for (int c = 0; c < 50; ++c)
        copy.paint(c, 0, code.constData());
    copy.messages.answers.assign(100, platform::vbOK);
    for (int round = 0; round < 30; ++round) {
        copy.paint(round % 50, 1, code.constData());
        copy.save();
        if (probe(*copy.form).changed()) return 1;
    }
    return 0;
}

// Copy 0 or 1 closes with its own column, palette name and place.
HUELOOM_CHILD_ROUTINE(closeWithOwnPlace) {
    OtherCopy copy(args);
    const int which = args.value(1).toInt();
    MainWindowProbe p = probe(*copy.form);
    if (!copy.go()) return 3;
    p.flxColor->SetCol(which == 0 ? 5 : 7);
    p.state().fileName =
        copy.folder.file(which == 0 ? QStringLiteral("a.hlm") : QStringLiteral("b.hlm"));
    copy.form->SetTop(which == 0 ? 1500 : 3000);
    return copy.form->Unload(platform::vbFormCode) ? 0 : 1;
}

} // namespace

TEST_F(TwoCopies, ASaveAsksBeforeReplacingWhatTheOtherCopySaved) {
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "both copies read the palette"
                               : "both copies started without one");
        QFile::remove(palette());
        if (fileThere) put(palette(), "[SelectColor]\nSC_001=255\n");
        open();
        // The other copy started with the same file, paints column 1 and saves: nothing to ask.
        const pid_t other = otherCopy("paintColumnOneAndSave");
        ASSERT_EQ(exitOf(other), 0);
        const QByteArray theirs = get(palette());
        ASSERT_EQ(key(theirs, "SC_011"), "65280");

        // This copy paints column 2 and saves: asked; Cancel keeps the other copy's palette.
        paint(2, 0, "0000FF");
        messages.answers = {platform::vbCancel};
        save();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].prompt,
                  QStringLiteral("ファイル ") + QDir::toNativeSeparators(palette()) + kChanged);
        EXPECT_EQ(messages.shown[0].style, kOverwriteStyle);
        EXPECT_EQ(get(palette()), theirs);
        EXPECT_TRUE(probe(*form).changed());

        // Asked again, since the file is still not the one this copy knows; OK replaces it.
        messages.answers = {platform::vbOK};
        save();
        ASSERT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(key(get(palette()), "SC_021"), "16711680");
        EXPECT_EQ(key(get(palette()), "SC_011"), "16777215");
        EXPECT_FALSE(probe(*form).changed());

        // Its own file now: the next save asks nothing.
        paint(3, 0, "FFFFFF");
        paint(3, 0, "000000");
        save();
        EXPECT_EQ(messages.shown.size(), 2u);
        EXPECT_EQ(key(get(palette()), "SC_031"), "0");
        ASSERT_TRUE(form->Unload(platform::vbFormCode));
        messages.shown.clear();
    }
}

TEST_F(TwoCopies, OnlyAChangeOfContentCounts) {
    put(palette(), "[SelectColor]\nSC_001=255\n");
    open();
    // Touched, or written again with the same bytes: nothing of another program's would be lost.
    ASSERT_EQ(::utime(QFile::encodeName(palette()).constData(), nullptr), 0);
    QFile::remove(palette());
    put(palette(), "[SelectColor]\nSC_001=255\n");
    paint(1, 0, "00FF00");
    save();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(probe(*form).changed());

    // Removed by another program: asked, since this copy would bring back what was removed.
    QFile::remove(palette());
    paint(2, 0, "00FF00");
    messages.answers = {platform::vbCancel};
    save();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(get(palette()), "<missing>");
}

// Both copies save over and over at once, each answering OK: every save replaces the file whole,
// so what is there at any moment is one copy's palette, never a mixture.
TEST_F(TwoCopies, SavesAtTheSameTimeNeverMix) {
    put(palette(), "[SelectColor]\nSC_001=255\n");
    open();
    int go[2];
    ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
    std::vector<pid_t> copies;
    for (const char* code : {"112233", "445566"}) {
        copies.push_back(otherCopy("saveOverAndOver", {QString::fromLatin1(code)}, go[0]));
    }
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    // Meanwhile, every palette read is whole and one copy's.
    int reads = 0;
    std::vector<int> exits(copies.size(), -1);
    for (bool running = true; running; ++reads) {
        running = false;
        for (size_t i = 0; i < copies.size(); ++i) {
            int status = 0;
            if (exits[i] < 0 && ::waitpid(copies[i], &status, WNOHANG) == copies[i])
                exits[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 99;
            running = running || exits[i] < 0;
        }
        const QByteArray now = get(palette());
        const QByteArray first = key(now, "SC_001");
        if (first == "255") continue; // neither has saved yet
        ASSERT_TRUE(first == "3351057" || first == "6706500") << first.constData();
        for (int n = 1; n <= 500; n += 10)
            ASSERT_EQ(key(now, "SC_" + QByteArray::number(n).rightJustified(3, '0')), first)
                << reads;
    }
    EXPECT_EQ(exits, std::vector<int>({0, 0}));
    EXPECT_GT(reads, 1);
}

// Two copies closing together: the seven keys of one close are one replace, so the file holds one
// copy's window place and grid position, never one's top beside the other's column.
TEST_F(TwoCopies, ClosingTogetherNeverMixesTheSettings) {
    open();
    for (int round = 0; round < 20; ++round) {
        int go[2];
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        std::vector<pid_t> copies;
        for (int copy = 0; copy < 2; ++copy)
            copies.push_back(otherCopy("closeWithOwnPlace", {QString::number(copy)}, go[0]));
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        for (pid_t c : copies)
            ASSERT_EQ(exitOf(c), 0);
        ::close(go[0]);
        ::close(go[1]);
        const QByteArray ini = get(settings());
        const QByteArray file = key(ini, "HueloomFile");
        ASSERT_TRUE(file.endsWith("a.hlm") || file.endsWith("b.hlm")) << ini.constData();
        const bool a = file.endsWith("a.hlm");
        EXPECT_EQ(key(ini, "Col"), a ? "5" : "7") << "round " << round << '\n' << ini.constData();
        EXPECT_EQ(key(ini, "WndTop"), a ? "1500" : "3000") << "round " << round << '\n'
                                                           << ini.constData();
        EXPECT_EQ(ini.count("\nWndTop="), 1);
    }
}
