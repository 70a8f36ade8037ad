// A replaced file survives a power cut only when its data is on disk before the rename and the
// folder is on disk after it. The system calls are watched by wrapping them in this program.
#include "platform/files/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <mutex>
#include <sys/stat.h>
#include <vector>

namespace {

// Device and inode identify a file whatever its path, and a rename keeps both, so a sync made
// under a temporary name can still be matched to the final file. Both stay 0 for a rename.
struct Event {
    enum Kind { SyncFile, SyncFolder, Rename } kind;
    dev_t device = 0;
    ino_t inode = 0;
};

// Lets calls outside the watched stretch pass without taking the lock; g_events itself is guarded
// by g_mutex.
std::atomic<bool> g_watching{false};
std::mutex g_mutex;
std::vector<Event> g_events;

void record(Event::Kind kind, int fd) {
    if (!g_watching) return;
    Event e{kind};
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        e.device = st.st_dev;
        e.inode = st.st_ino;
        // The wrappers can't tell a folder's descriptor from a file's, so fstat decides which kind
        // of sync it was.
        if (kind != Event::Rename)
            e.kind = S_ISDIR(st.st_mode) ? Event::SyncFolder : Event::SyncFile;
    }
    std::lock_guard lock(g_mutex);
    g_events.push_back(e);
}

// Looks up the next definition after this program's own, the C library's; calling fsync by name
// inside the wrapper would only reach the wrapper again.
template <class F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {
int fsync(int fd) {
    record(Event::SyncFile, fd);
    static const auto next = real<int (*)(int)>("fsync");
    return next(fd);
}
int fdatasync(int fd) {
    record(Event::SyncFile, fd);
    static const auto next = real<int (*)(int)>("fdatasync");
    return next(fd);
}
// Three rename calls are wrapped, as a library may use any of them. A call is noted before it is
// passed on, so one that fails is noted too.
int rename(const char* from, const char* to) {
    record(Event::Rename, -1);
    static const auto next = real<int (*)(const char*, const char*)>("rename");
    return next(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
    record(Event::Rename, -1);
    static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
    return next(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
    record(Event::Rename, -1);
    static const auto next =
        real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return next(fromDir, from, toDir, to, flags);
}
}

TEST(ProfileDurability, DataSyncedBeforeTheRenameAndTheFolderAfter) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.ini"));
    // The first round creates the file and the second replaces it.
    for (const bool first : {true, false}) {
        {
            std::lock_guard lock(g_mutex);
            g_events.clear();
        }
        g_watching = true;
        ASSERT_EQ(platform::WritePrivateProfileStringA(
                      QStringLiteral("S"), QStringLiteral("k"),
                      first ? QStringLiteral("1") : QStringLiteral("2"), file),
                  1);
        g_watching = false;

        // Taken after the write, so target is the inode that the rename put in place.
        struct stat target, folder;
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &target), 0);
        ASSERT_EQ(::stat(QFile::encodeName(dir.path()).constData(), &folder), 0);
        std::lock_guard lock(g_mutex);
        // Index of the last matching event, -1 for none. File sync 0, rename 1, folder sync 2
        // passes.
        long fileSync = -1, renamed = -1, folderSync = -1;
        for (long i = 0; i < long(g_events.size()); ++i) {
            const Event& e = g_events[size_t(i)];
            if (e.kind == Event::SyncFile && e.inode == target.st_ino && e.device == target.st_dev)
                fileSync = i;
            if (e.kind == Event::Rename) renamed = i;
            if (e.kind == Event::SyncFolder && e.inode == folder.st_ino &&
                e.device == folder.st_dev)
                folderSync = i;
        }
        const char* which = first ? "first write" : "later write";
        // Needed beside the order check: a sync that never came, at -1, would count as earlier
        // than the rename.
        EXPECT_GE(fileSync, 0) << which << ": the new file's data is never synced";
        EXPECT_GE(renamed, 0) << which;
        EXPECT_LT(fileSync, renamed) << which;
        EXPECT_GT(folderSync, renamed) << which << ": the folder is not synced after the rename";
    }
}
