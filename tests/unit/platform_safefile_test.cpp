// Replacing files where the file system or another program says no: no locks on the mount, a
// folder lock held by another program. The lock calls are made to fail by wrapping them in this
// program.
#include "platform/Profile.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The error that flock gives for a folder while set; 0 lets the real call through.
std::atomic<int> g_folderLockError{0};

bool isFolder(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

template <class F> F real(const char* name) { return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name)); }

} // namespace

extern "C" {
int flock(int fd, int operation) {
    if (const int err = g_folderLockError.load(); err != 0 && isFolder(fd)) {
        errno = err;
        return -1;
    }
    static const auto next = real<int (*)(int, int)>("flock");
    return next(fd, operation);
}
}

namespace {

using platform::ProfileFile;

const QString kSection = QStringLiteral("S");

class SafeFileTest : public ::testing::Test {
protected:
    void TearDown() override {
        g_folderLockError = 0;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    static void put(const QString& p, const QByteArray& bytes) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray get(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QTemporaryDir m_dir;
};

} // namespace

// NFS without its lock daemon, some FUSE and SMB mounts refuse every lock: a save goes on without
// the folder's lock, and still does not overwrite what another program saved meanwhile.
TEST_F(SafeFileTest, AFileSystemWithoutLocksStillSavesAndStillNoticesOthers) {
    const QString file = path(QStringLiteral("p.hlm"));
    for (const int err : {ENOLCK, EOPNOTSUPP, ENOSYS}) {
        SCOPED_TRACE(::strerrordesc_np(err));
        put(file, "[S]\nk=0\n");
        g_folderLockError = err;

        ProfileFile mine(file);
        mine.Write(kSection, QStringLiteral("k"), QStringLiteral("1"));
        EXPECT_EQ(mine.commitIfUnchanged(mine.stamp()), ProfileFile::Commit::Written) << mine.errorString().toStdString();
        EXPECT_EQ(get(file), "[S]\nk=1\n");

        // Another program saves; this copy's next save, against what it last wrote, is held back.
        const platform::FileStamp written = mine.stamp();
        put(file, "[S]\nk=other\n");
        ProfileFile again(file, "[S]\nk=2\n");
        EXPECT_EQ(again.commitIfUnchanged(written), ProfileFile::Commit::ChangedByOthers);
        EXPECT_EQ(get(file), "[S]\nk=other\n");
    }
}

// Another program holding the folder through a whole replace of its own, for longer than a save
// waits: the save fails and says so in the user's words.
TEST_F(SafeFileTest, AFolderHeldByAnotherProgramIsNamedAsSuch) {
    const QString file = path(QStringLiteral("p.hlm"));
    put(file, "[S]\nk=0\n");
    const int held = ::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ProfileFile mine(file);
    mine.Write(kSection, QStringLiteral("k"), QStringLiteral("1"));
    EXPECT_EQ(mine.commitIfUnchanged(mine.stamp()), ProfileFile::Commit::Failed);
    EXPECT_EQ(mine.errorString(), QStringLiteral("ほかのプログラムがこのフォルダーのファイルを保存しているところです。"
                                                 "しばらくしてから、もう一度保存してください。"));
    EXPECT_EQ(get(file), "[S]\nk=0\n");
    ::close(held);
    EXPECT_EQ(mine.commitIfUnchanged(mine.stamp()), ProfileFile::Commit::Written);
    EXPECT_EQ(get(file), "[S]\nk=1\n");
}
