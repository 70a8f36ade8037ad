// Replacing files where the file system or another program says no: no locks on the mount, a
// folder lock held by another program. The lock calls are made to fail by wrapping them in this
// program.
#include "platform/files/Profile.h"
#include "platform/files/SafeFile.h"
#include "platform/forms/FileMessages.h"
#include "support/ChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Reason = platform::FileError::Reason;

// A failure as a line of text, so that it can come back from the ordinary user's process.
QString said(const platform::FileError& e) {
    return QStringLiteral("reason %1, errno %2").arg(int(e.reason)).arg(e.code);
}

// The error that flock gives for a folder while set; 0 lets the real call through.
std::atomic<int> g_folderLockError{0};

bool isFolder(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

template <class F> F real(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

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
    void TearDown() override { g_folderLockError = 0; }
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
        EXPECT_TRUE(mine.commitIfUnchanged(mine.stamp())) << mine.errorString().toStdString();
        EXPECT_EQ(get(file), "[S]\nk=1\n");

        // Another program saves; this copy's next save, against what it last wrote, is held back.
        const platform::FileStamp written = mine.stamp();
        put(file, "[S]\nk=other\n");
        ProfileFile again(file, "[S]\nk=2\n");
        EXPECT_FALSE(again.commitIfUnchanged(written));
        EXPECT_EQ(again.error().reason, Reason::ChangedByOthers);
        EXPECT_EQ(get(file), "[S]\nk=other\n");
    }
}

// Another program holding the folder through a whole replace of its own, for longer than a save
// waits: the save fails and says so.
TEST_F(SafeFileTest, AFolderHeldByAnotherProgramIsNamedAsSuch) {
    const QString file = path(QStringLiteral("p.hlm"));
    put(file, "[S]\nk=0\n");
    const int held =
        ::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    ProfileFile mine(file);
    mine.Write(kSection, QStringLiteral("k"), QStringLiteral("1"));
    EXPECT_FALSE(mine.commitIfUnchanged(mine.stamp()));
    EXPECT_EQ(mine.error().reason, Reason::FolderBusy);
    EXPECT_EQ(get(file), "[S]\nk=0\n");
    ::close(held);
    EXPECT_TRUE(mine.commitIfUnchanged(mine.stamp()));
    EXPECT_EQ(get(file), "[S]\nk=1\n");
}

namespace {

// Runs a routine of this file in a process of its own as an ordinary user (this one, or nobody
// when this runs as root) and hands back the lines it tells.
QStringList asOrdinaryUser(const char* routine, const QStringList& args,
                           const QByteArrayList& environment = {}) {
    ChildOptions options;
    options.ordinaryUser = true;
    options.environment = environment;
    const ChildResult r = RunChild(routine, args, options);
    if (r.status != 0) return {QStringLiteral("<child failed: %1>").arg(r.status)};
    return QString::fromUtf8(r.out).split(u'\n');
}

int tell(const QStringList& lines) {
    const QByteArray out = lines.join(u'\n').toUtf8();
    return ::write(ChildOut, out.constData(), size_t(out.size())) == out.size() ? 0 : 3;
}

// Each path after the first argument, "replace:PATH" or "read:PATH": a save there (for replace)
// and a read, each as the line of its failure; then a name with a NUL.
HUELOOM_CHILD_ROUTINE(eachWayAFileFails) {
    QStringList lines;
    for (const QString& a : args.mid(1)) {
        const QString p = a.section(u':', 1);
        if (a.startsWith(QStringLiteral("replace:")))
            lines << said(platform::ReplaceFile(p, "[S]\nk=1\n").error);
        lines << said(platform::ReadRegularFile(p, 16 * 1024 * 1024).error);
    }
    lines << said(platform::ReplaceFile(args.value(0) + QChar(u'\0'), "x").error);
    return tell(lines);
}

// Saves over the first two paths, reads the third.
HUELOOM_CHILD_ROUTINE(saveTwoReadOne) {
    QStringList lines;
    for (const QString& p : args.mid(0, 2)) {
        const platform::FileReplace r = platform::ReplaceFile(p, "[S]\nk=1\n");
        lines << (r.ok() ? QStringLiteral("written") : said(r.error));
    }
    lines << said(platform::ReadRegularFile(args.value(2), 1024).error);
    return tell(lines);
}

// Writes the file in place three times: once as known, once past the size the file may grow to,
// once against a stamp that is out of date.
HUELOOM_CHILD_ROUTINE(writeInPlaceThreeWays) {
    const QString file = args.value(0);
    const QByteArray big = "[S]\nk=" + QByteArray(100000, '1') + '\n';
    QStringList lines;
    const platform::FileStamp known = platform::StampOf(file);
    const platform::FileReplace first = platform::ReplaceFile(file, "[S]\nk=1\n", &known);
    lines << (first.ok() ? QStringLiteral("written") : said(first.error));
    lines << (platform::SameContent(first.stamp, platform::StampOf(file))
                  ? QStringLiteral("stamp kept")
                  : QStringLiteral("stamp lost"));
    // The file may grow no further than 4 KiB: the write stops part of the way.
    std::signal(SIGXFSZ, SIG_IGN);
    const struct rlimit limit { 4096, 4096 };
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const platform::FileReplace cut = platform::ReplaceFile(file, big, &first.stamp);
    lines << (cut.ok() ? QStringLiteral("written") : said(cut.error));
    const platform::FileReplace stale = platform::ReplaceFile(file, "[S]\nk=2\n", &known);
    lines << said(stale.error);
    return tell(lines);
}

// Makes a file or folder the ordinary user's, with the given mode.
void giveOrdinaryUser(const QString& p, mode_t mode) {
    const QByteArray name = QFile::encodeName(p);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(name.constData(), kOrdinaryUser, kOrdinaryUser), 0);
    }
    ASSERT_EQ(::chmod(name.constData(), mode), 0);
}

} // namespace

// Every way a save or a read fails, as an ordinary user: the reason comes back as a value (the
// program's own refusal, or the system's error number), and the sentence every window ends its
// message with is still the one the user has always read. Nothing is replaced or opened.
TEST_F(SafeFileTest, EachWayAFileFailsComesBackAsItsReason) {
    giveOrdinaryUser(m_dir.path(), 0755);
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.hlm")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.hlm"))).constData(), 0600), 0);
    giveOrdinaryUser(path(QStringLiteral("pipe.hlm")), 0600);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("pipe.hlm")), path(QStringLiteral("to-pipe.hlm"))));
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("folder.hlm")), path(QStringLiteral("to-folder.hlm"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("loop.hlm")), path(QStringLiteral("loop.hlm"))));
    put(path(QStringLiteral("file")), "x");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("ro")));
    put(path(QStringLiteral("ro/kept.hlm")), "[S]\nk=0\n");
    giveOrdinaryUser(path(QStringLiteral("ro/kept.hlm")), 0444);
    giveOrdinaryUser(path(QStringLiteral("ro")), 0555);
    QFile big(path(QStringLiteral("big.hlm")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(17 * 1024 * 1024)); // sparse: costs no disk
    big.close();

    using platform::FileError;
    const struct {
        const char* name;
        FileError replace; // what a save there says
        FileError read;    // what a read says, where one is tried
        const char* sentence;
    } cases[] = {
        {"folder.hlm", {Reason::Folder}, {Reason::Folder}, "同じ名前のフォルダーがあります。"},
        {"pipe.hlm", {Reason::NotRegular}, {Reason::NotRegular}, "通常のファイルではありません。"},
        {"to-pipe.hlm",
         {Reason::NotRegular},
         {Reason::NotRegular},
         "通常のファイルではありません。"},
        {"to-folder.hlm", {Reason::Folder}, {Reason::Folder}, "同じ名前のフォルダーがあります。"},
        {"loop.hlm",
         {Reason::System, ELOOP},
         {Reason::System, ELOOP},
         "シンボリック リンクが多すぎます。"},
        {"no/such/p.hlm", {Reason::System, ENOENT}, {}, "保存先のフォルダーが見つかりません。"},
        {"file/p.hlm",
         {Reason::System, ENOTDIR},
         {Reason::System, ENOTDIR},
         "パスの途中にフォルダーではないファイルがあります。"},
        {"ro/new.hlm", {Reason::System, EACCES}, {}, "アクセスが拒否されました。"},
        {"ro/kept.hlm", {Reason::WriteProtected}, {}, "このファイルは書き込みが禁止されています。"},
        {"big.hlm", {}, {Reason::TooLarge}, "ファイルが大きすぎます。"},
    };
    QStringList steps{path(QStringLiteral("a"))};
    for (const auto& c : cases)
        steps << (c.replace ? QStringLiteral("replace:") : QStringLiteral("read:")) +
                     path(QString::fromUtf8(c.name));
    const QStringList seen = asOrdinaryUser("eachWayAFileFails", steps);
    qsizetype at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(at, seen.size()) << seen.join(u'|').toStdString();
        if (c.replace) {
            EXPECT_EQ(seen[at++].toStdString(), said(c.replace).toStdString());
        }
        EXPECT_EQ(seen[at++].toStdString(), said(c.read).toStdString());
        EXPECT_EQ(platform::FileReasonText(c.replace ? c.replace : c.read),
                  QString::fromUtf8(c.sentence));
    }
    ASSERT_LT(at, seen.size());
    EXPECT_EQ(seen[at].toStdString(), said({Reason::BadName}).toStdString());
    EXPECT_EQ(platform::FileReasonText({Reason::BadName}),
              QStringLiteral("ファイル名に使えない文字が含まれています。"));
    EXPECT_EQ(get(path(QStringLiteral("ro/kept.hlm"))), "[S]\nk=0\n");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder.hlm"))).isDir());
    EXPECT_EQ(QDir(path(QStringLiteral("ro"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.hlm")});
    // A write in place that could not put the old content back says that too.
    FileError lost{Reason::System, EFBIG};
    lost.notRestored = true;
    EXPECT_EQ(
        platform::FileReasonText(lost),
        QStringLiteral("書き込みに失敗しました (%1)。\nファイルを元の内容に戻せませんでした。")
            .arg(QString::fromLocal8Bit(std::strerror(EFBIG))));
}

// As a user without root's powers: a file the user may not write is kept, though the folder would
// let a replace through, and one the user may not read says why.
TEST_F(SafeFileTest, WhatTheUserMayNotWriteOrReadIsKept) {
    giveOrdinaryUser(m_dir.path(), 0755);
    const QString own = path(QStringLiteral("own.hlm")),
                  others = path(QStringLiteral("others.hlm")),
                  locked = path(QStringLiteral("locked.hlm"));
    for (const QString& p : {own, others, locked})
        put(p, "[S]\nk=0\n");
    giveOrdinaryUser(own, 0444);
    giveOrdinaryUser(locked, 0);
    // Another user's file, writable by that user alone: only where the test can be that other user.
    const bool withOthers = ::geteuid() == 0;
    if (withOthers) {
        ASSERT_EQ(::chmod(QFile::encodeName(others).constData(), 0644), 0);
    }

    const QStringList seen = asOrdinaryUser("saveTwoReadOne", {own, others, locked});
    const QString protectedFile = said({Reason::WriteProtected});
    ASSERT_EQ(seen.size(), 3) << seen.join(u'|').toStdString();
    EXPECT_EQ(seen[0], protectedFile);
    if (withOthers) {
        EXPECT_EQ(seen[1], protectedFile);
    }
    EXPECT_EQ(seen[2], said({Reason::System, EACCES}));
    EXPECT_EQ(get(own), "[S]\nk=0\n");
    if (withOthers) {
        EXPECT_EQ(get(others), "[S]\nk=0\n");
    }
}

// A name that leads to a huge file (a settings entry naming a disk image, say) is stamped without
// reading it: a terabyte, sparse, could be neither read nor held. A change to it is still seen.
TEST_F(SafeFileTest, AHugeFileIsStampedWithoutReadingIt) {
    const QString huge = path(QStringLiteral("disk.img"));
    put(huge, "");
    ASSERT_TRUE(QFile::resize(huge, qint64(1) << 40));
    const platform::FileStamp then = platform::StampOf(huge);
    EXPECT_TRUE(then.exists);
    EXPECT_EQ(then.size, qint64(1) << 40);
    EXPECT_TRUE(platform::SameContent(then, platform::StampOf(huge)));

    // Written in place, same size, a second later as the file system sees it.
    {
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.write("x");
    }
    struct timespec times[2] = {{0, UTIME_OMIT}, {then.modifiedNs / 1000000000 + 1, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(huge).constData(), times, 0), 0);
    EXPECT_FALSE(platform::SameContent(then, platform::StampOf(huge)));
}

// A palette the user may write in a folder the user may not: written in place, the file kept (its
// inode, no file beside it); a write that fails half-way puts the old content back; another
// program's change since is still noticed.
TEST_F(SafeFileTest, AWritableFileInAFolderThatIsNotIsWrittenInPlace) {
    const QString file = path(QStringLiteral("p.hlm"));
    const QByteArray old = "[S]\nk=0\n";
    put(file, old);
    giveOrdinaryUser(file, 0644);
    giveOrdinaryUser(m_dir.path(), 0555);
    struct stat before;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);

    // The journal of the write in place goes to a state folder of the ordinary user's own.
    QTemporaryDir state;
    giveOrdinaryUser(state.path(), 0700);
    const QStringList seen = asOrdinaryUser("writeInPlaceThreeWays", {file},
                                            {"XDG_STATE_HOME=" + QFile::encodeName(state.path())});
    ASSERT_EQ(seen.size(), 4) << seen.join(u'|').toStdString();
    EXPECT_EQ(seen[0], QStringLiteral("written"));
    EXPECT_EQ(seen[1], QStringLiteral("stamp kept"));
    EXPECT_EQ(seen[2], said({Reason::System, EFBIG})) << "and the old content put back";
    EXPECT_EQ(seen[3], said({Reason::ChangedByOthers}));
    EXPECT_EQ(get(file), "[S]\nk=1\n");
    struct stat after;
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("p.hlm")});
    // Nor in the state folder: each journal went with its write.
    EXPECT_EQ(QDir(state.path() + QStringLiteral("/hueloom"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
}

// A file name's bytes survive the trip through the program's text whatever they are; UTF-8 ones
// read as their characters, the rest as no character at all.
TEST_F(SafeFileTest, FileNameBytesComeBackAsTheyWere) {
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"/home/u/colours.hlm", QStringLiteral("/home/u/colours.hlm")},
        {"/home/u/\xE8\x89\xB2 \xF0\x9F\x8E\xA8.hlm", QStringLiteral("/home/u/色 🎨.hlm")},
        {"caf\xE9.hlm", QStringLiteral("caf\uFFFD.hlm")},                 // Latin-1
        {"\xE8\x89.hlm", QStringLiteral("\uFFFD\uFFFD.hlm")},             // a character cut short
        {"\xC0\xAF", QStringLiteral("\uFFFD\uFFFD")},                     // an overlong "/"
        {"\xED\xA0\x80x", QStringLiteral("\uFFFD\uFFFD\uFFFDx")},         // an encoded surrogate
        {"\xF4\x90\x80\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD")}, // past U+10FFFF
        {"\xFF\xFE\x80", QStringLiteral("\uFFFD\uFFFD\uFFFD")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString path = platform::PathFromSystem(c.bytes);
        EXPECT_EQ(platform::PathToSystem(path), c.bytes);
        EXPECT_EQ(platform::ShownPath(path), c.shown);
    }

    // Such a name is read and replaced as itself, not as a name with replacement characters.
    const QByteArray latin1 = QFile::encodeName(m_dir.path()) + "/caf\xE9.hlm";
    const int fd = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "[S]\nk=0\n", 8), 8);
    ::close(fd);
    const QString name = platform::PathFromSystem(latin1);
    EXPECT_EQ(platform::KindOf(name), platform::FileKind::Regular);
    EXPECT_EQ(platform::ReadRegularFile(name, 100).data, "[S]\nk=0\n");
    EXPECT_TRUE(platform::ReplaceFile(name, "[S]\nk=1\n").ok());
    EXPECT_EQ(platform::ReadRegularFile(name, 100).data, "[S]\nk=1\n");
    // One file in the folder: the replace put no other name beside it.
    DIR* dir = ::opendir(QFile::encodeName(m_dir.path()).constData());
    ASSERT_NE(dir, nullptr);
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.') names << entry->d_name;
    ::closedir(dir);
    EXPECT_EQ(names, QList<QByteArray>{"caf\xE9.hlm"});
    ::unlink(latin1.constData()); // which the temporary folder could not name
}
