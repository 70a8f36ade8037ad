// A save whose folder sync fails after the rename (a failing disk, some network file systems):
// the new file is in place, so the window counts it as saved and says only that the system could
// not confirm it. The folder's fsync is made to fail by wrapping it in this program.
#include "gui/palette_files_fixture.h"

#include <QDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

std::atomic<int> g_folderSyncError{0};

} // namespace

extern "C" int fsync(int fd) {
    struct stat st;
    if (const int err = g_folderSyncError.load();
        err != 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = err;
        return -1;
    }
    static const auto next = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    return next(fd);
}

namespace {

class UnconfirmedSave : public PaletteFilesFixture {
protected:
    void TearDown() override { g_folderSyncError = 0; }
};

} // namespace

TEST_F(UnconfirmedSave, CountsAsWrittenAndTheNextSaveAsksNothing) {
    put(palette(), "[SelectColor]\nSC_001=255\n");
    put(settings(), "[System]\nHueloomFile=" + palette().toUtf8() + '\n');
    open();
    typeColour("00FF00");
    g_folderSyncError = EIO;
    messages.answers = {platform::vbOK};
    save();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(
        messages.shown[0].prompt,
        QStringLiteral("ファイル ") + QDir::toNativeSeparators(palette()) +
            QStringLiteral(
                " を保存しましたが、ディスクに書き込まれたことをシステムが確認できませんでした。\n"
                "入出力エラーが発生しました。"));
    EXPECT_EQ(messages.shown[0].style, platform::vbExclamation);
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(key(get(palette()), "SC_001"), "65280");

    // The program knows the file as its own: the next save replaces it without the question
    // about another program's change.
    g_folderSyncError = 0;
    typeColour("0000FF");
    messages.shown.clear();
    save();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(key(get(palette()), "SC_001"), "16711680");
}
