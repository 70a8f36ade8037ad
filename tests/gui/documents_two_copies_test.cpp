// Two running copies of the program on the same palette and settings files, each a process of its
// own: a save never silently replaces what the other copy saved, and closing together never leaves
// one copy's settings beside the other's.
#include "gui/palette_files_fixture.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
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
    // The user makes the cell at (col, row) current and types a colour for it.
    void paint(int col, int row, const char* code) {
        probe(*form).flxColor->SetCol(col);
        probe(*form).flxColor->SetRow(row);
        typeColour(code);
    }
    // The other copy: this process as it stands, forked, doing one thing and ending. Its exit
    // status says whether it went as expected.
    static pid_t otherCopy(const std::function<bool()>& work, int goFd = -1) {
        const pid_t child = ::fork();
        if (child == 0) {
            char c;
            if (goFd >= 0 && ::read(goFd, &c, 1) != 1) _exit(3);
            _exit(work() ? 0 : 1);
        }
        return child;
    }
    static int exitOf(pid_t child) {
        int status = -1;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

} // namespace

TEST_F(TwoCopies, ASaveAsksBeforeReplacingWhatTheOtherCopySaved) {
    for (const bool fileThere : {true, false}) {
        SCOPED_TRACE(fileThere ? "both copies read the palette"
                               : "both copies started without one");
        QFile::remove(palette());
        if (fileThere) put(palette(), "[SelectColor]\nSC_001=255\n");
        open();
        // The other copy started with the same file, paints column 1 and saves: nothing to ask.
        const pid_t other = otherCopy([this] {
            paint(1, 0, "00FF00");
            save();
            return messages.shown.empty() && !probe(*form).changed();
        });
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
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> copies;
    for (const char* code : {"112233", "445566"}) {
        copies.push_back(otherCopy(
            [this, code] {
                for (int c = 0; c < 50; ++c)
                    paint(c, 0, code);
                messages.answers.assign(100, platform::vbOK);
                for (int round = 0; round < 30; ++round) {
                    paint(round % 50, 1, code);
                    save();
                    if (probe(*form).changed()) return false;
                }
                return true;
            },
            go[0]));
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
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> copies;
        for (int copy = 0; copy < 2; ++copy)
            copies.push_back(otherCopy(
                [this, copy] {
                    MainWindowProbe p = probe(*form);
                    p.flxColor->SetCol(copy == 0 ? 5 : 7);
                    p.state().fileName =
                        folder.file(copy == 0 ? QStringLiteral("a.hlm") : QStringLiteral("b.hlm"));
                    form->SetTop(copy == 0 ? 1500 : 3000);
                    return form->Unload(platform::vbFormCode);
                },
                go[0]));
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
