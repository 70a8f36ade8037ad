// Profile files on disks and names that lose data under a careless writer: special files, links,
// a full disk, leftovers of a writer that died, a writer killed at any moment.
#include "platform/files/Profile.h"
#include "support/ChildProcess.h"
#include "support/FileTraps.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace platform;

namespace {

const QString kSection = QStringLiteral("S");
constexpr auto kNotRegular = platform::FileError::Reason::NotRegular;
constexpr auto kFolder = platform::FileError::Reason::Folder;
// Reason and error number are compared together, so a commit that failed for another system error
// does not pass for a full disk.
const platform::FileError kNoSpace{platform::FileError::Reason::System, ENOSPC};

// Each test gets a new temporary folder of its own, removed with the fixture; the helpers take
// names relative to it.
class ProfileSafety : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // A failed ASSERT_TRUE returns from this helper, not from the test that called it. The file is
    // closed, and so flushed, when f goes out of scope.
    void put(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened gives "<missing>", which keeps it apart from an empty file,
    // whose content is an empty array.
    QByteArray get(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden entries show temporary files whose names start with a dot, and System adds pipes,
    // devices and broken links. Sorting by name lets tests compare whole lists.
    QStringList entries(const QString& sub = QString()) const {
        return QDir(sub.isEmpty() ? m_dir.path() : path(sub))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
    // lstat does not follow links, so a link reports S_IFLNK and not its target's type. A missing
    // path gives 0, which equals none of the types tested for.
    static mode_t typeOf(const QString& p) {
        struct stat st;
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ProfileSafety, OnlyRegularFilesAreReplacedAndNothingBlocks) {
    // A device node of our own (as root a real one would be replaced); else a link to /dev/null,
    // which a non-root writer could not replace anyway.
    const bool root = ::geteuid() == 0;
    QString device = QStringLiteral("/dev/null");
    if (root) {
        device = path(QStringLiteral("node"));
        ASSERT_EQ(::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    // file is the name written to and thing is what it leads to. Where both are the same, the
    // write goes straight to the thing; otherwise the loop below first makes file a link to it.
    struct Case {
        const char* name;
        QString file;
        QString thing; // what must still be there as it was
        mode_t type;
        platform::FileError::Reason reason;
    };
    const QString pipe = path(QStringLiteral("pipe"));
    const Case cases[] = {
        {"a pipe", pipe, pipe, S_IFIFO, kNotRegular},
        {"a link to a pipe", path(QStringLiteral("to-pipe.ini")), pipe, S_IFIFO, kNotRegular},
        {"a link to a device", path(QStringLiteral("to-device.ini")), device, S_IFCHR, kNotRegular},
        {"a link to a folder", path(QStringLiteral("to-folder.ini")),
         path(QStringLiteral("folder")), S_IFDIR, kFolder},
    };
    // The trap has to stand before the loop, since the first two cases write to this pipe and
    // expect to find it still an S_IFIFO.
    PipeTrap trap(pipe);
    if (root) {
        // The node itself too.
        ProfileFile profile(device);
        profile.Write(kSection, QStringLiteral("k"), QStringLiteral("1"));
        EXPECT_FALSE(profile.commit());
        EXPECT_EQ(profile.error().reason, kNotRegular);
        EXPECT_EQ(typeOf(device), mode_t(S_IFCHR));
    }
    for (const Case& c : cases) {
        if (c.file != c.thing) {
            ASSERT_TRUE(QFile::link(c.thing, c.file)) << c.name;
        }
        // Both ways of writing are tried: the single call reports failure as 0, the object through
        // commit() and error().
        EXPECT_EQ(
            WritePrivateProfileStringA(kSection, QStringLiteral("k"), QStringLiteral("1"), c.file),
            0)
            << c.name;
        ProfileFile profile(c.file);
        // Opening a pipe for reading normally waits for a writer, so the read has to give up and
        // return the default, -1.
        EXPECT_EQ(profile.GetInt(kSection, QStringLiteral("k"), -1), -1) << c.name;
        profile.Write(kSection, QStringLiteral("k"), QStringLiteral("1"));
        EXPECT_FALSE(profile.commit()) << c.name;
        EXPECT_EQ(profile.error().reason, c.reason) << c.name;
        EXPECT_EQ(typeOf(c.thing), c.type) << c.name;
        if (c.file != c.thing) {
            // Renaming a new file over the name would leave a regular file where the link was,
            // even with the target untouched.
            EXPECT_EQ(typeOf(c.file), mode_t(S_IFLNK)) << c.name;
        }
    }
    EXPECT_FALSE(trap.blocked()) << "a write or a read waited on the pipe";
    EXPECT_TRUE(entries(QStringLiteral("folder")).isEmpty());
    QStringList expected = {QStringLiteral("folder"), QStringLiteral("pipe"),
                            QStringLiteral("to-device.ini"), QStringLiteral("to-folder.ini"),
                            QStringLiteral("to-pipe.ini")};
    // "node" sorts between "folder" and "pipe", hence index 1.
    if (root) expected.insert(1, QStringLiteral("node"));
    EXPECT_EQ(entries(), expected);
}

TEST_F(ProfileSafety, ALinkToAFileReplacesThatFileInItsOwnFolder) {
    // With the link and its target in different folders, a relative target resolved against the
    // wrong folder, or a temporary file left in either one, shows up in the checks below.
    QDir(m_dir.path()).mkpath(QStringLiteral("real"));
    QDir(m_dir.path()).mkpath(QStringLiteral("links"));
    put(QStringLiteral("real/a.ini"), "[S]\r\nk=0\r\n");
    // Owner read and write plus group read: the file that takes this one's place has to carry the
    // same permissions.
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("real/a.ini")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_EQ(::symlink("../real/a.ini", QFile::encodeName(path(QStringLiteral("links/rel.ini")))),
              0);
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("real/a.ini")), path(QStringLiteral("links/abs.ini"))));
    // A link to a link, so following one step is not enough: chain.ini leads to rel.ini, and that
    // to real/a.ini.
    ASSERT_EQ(::symlink("rel.ini", QFile::encodeName(path(QStringLiteral("links/chain.ini")))), 0);
    ASSERT_EQ(
        ::symlink("../real/new.ini", QFile::encodeName(path(QStringLiteral("links/dangling.ini")))),
        0);

    int n = 0;
    for (const char* link : {"links/rel.ini", "links/abs.ini", "links/chain.ini"}) {
        ++n;
        // The value differs for each link (1, 2, 3), so a write that went elsewhere leaves the
        // previous number in real/a.ini and is noticed.
        ASSERT_EQ(WritePrivateProfileStringA(kSection, QStringLiteral("k"), QString::number(n),
                                             path(QString::fromLatin1(link))),
                  1)
            << link;
        EXPECT_EQ(get(QStringLiteral("real/a.ini")), "[S]\r\nk=" + QByteArray::number(n) + "\r\n")
            << link;
        EXPECT_EQ(typeOf(path(QString::fromLatin1(link))), mode_t(S_IFLNK)) << link;
        // Qt also reports the rights of the current user, so ReadUser and WriteUser appear here
        // although only the owner and group flags were set.
        EXPECT_EQ(QFileInfo(path(QStringLiteral("real/a.ini"))).permissions(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                      QFile::ReadGroup)
            << link;
    }
    // A link to nothing yet: the file is made where it points.
    ASSERT_EQ(WritePrivateProfileStringA(kSection, QStringLiteral("k"), QStringLiteral("9"),
                                         path(QStringLiteral("links/dangling.ini"))),
              1);
    EXPECT_EQ(get(QStringLiteral("real/new.ini")), "[S]\nk=9\n");
    EXPECT_EQ(typeOf(path(QStringLiteral("links/dangling.ini"))), mode_t(S_IFLNK));
    EXPECT_EQ(entries(QStringLiteral("real")), QStringList({"a.ini", "new.ini"}));
    EXPECT_EQ(entries(QStringLiteral("links")),
              QStringList({"abs.ini", "chain.ini", "dangling.ini", "rel.ini"}));
}

// Mounting needs root; CI runs as root.
TEST_F(ProfileSafety, AFullDiskLeavesTheOldFileWhole) {
    QDir(m_dir.path()).mkdir(QStringLiteral("small"));
    SmallDisk disk(path(QStringLiteral("small")), 64);
    if (!disk.mounted()) GTEST_SKIP() << disk.why().toStdString();
    QByteArray old = "[S]\n";
    for (int i = 0; i < 800; ++i)
        old += "key" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + '\n';
    // The loop makes 9334 bytes: 4 for the header, 4000 for "key", "=" and line ends, 2290 for the
    // key numbers and 3040 for the values.
    ASSERT_GT(old.size(), 8 * 1024);
    put(QStringLiteral("small/p.ini"), old);
    // The old file must be on the disk before it is filled; from here on there is no room for a
    // new copy beside it.
    disk.fill();

    const QString file = path(QStringLiteral("small/p.ini"));
    EXPECT_EQ(
        WritePrivateProfileStringA(kSection, QStringLiteral("key1"), QStringLiteral("x"), file), 0);
    ProfileFile profile(file);
    profile.Write(kSection, QStringLiteral("key2"), QStringLiteral("y"));
    EXPECT_FALSE(profile.commit());
    EXPECT_EQ(profile.error(), kNoSpace);
    EXPECT_EQ(get(QStringLiteral("small/p.ini")), old);
    // The failed writes must also take away their own partly written files, leaving the filler and
    // the old profile.
    EXPECT_EQ(entries(QStringLiteral("small")), QStringList({"filler", "p.ini"}));

    disk.free();
    // The same object commits again without a new Write: a failed commit keeps the pending change.
    ASSERT_TRUE(profile.commit()) << profile.errorString().toStdString();
    // key2 held 14 (2 * 7) and now holds "y", which reads as 0 because it has no digits; -1 would
    // mean the key was lost.
    EXPECT_EQ(GetPrivateProfileIntA(kSection, QStringLiteral("key2"), -1, file), 0);
    EXPECT_EQ(ProfileFile(file).GetString(kSection, QStringLiteral("key2"), {}),
              QStringLiteral("y"));
}

TEST_F(ProfileSafety, LeftoversOfAReplaceThatDiedAreRemovedOnTheNextWrite) {
    // These names have a leading dot, the ".hueloom-" mark and six characters after it. The second
    // belongs to another file, so a write to p.ini clears the whole folder and not just its own
    // leftovers.
    const QStringList stale = {QStringLiteral(".p.ini.hueloom-Ab12Cd"),
                               QStringLiteral(".other.hlm.hueloom-ZZ99zz")};
    for (const QString& name : stale)
        put(name, "[S]\nk=old\n");
    // Not ours, or not dead: a replace that is still writing holds a lock on its file.
    const QStringList kept = {
        QStringLiteral("p.ini.backup"), QStringLiteral(".p.ini.hueloom-toolong"),
        QStringLiteral("p.ini.hueloom-Ab12Cd"), QStringLiteral(".p.ini.hueloom-L0cked")};
    for (const QString& name : kept)
        put(name, "mine");
    // flock belongs to the open file, not to the process, so a second open of the same name meets
    // this lock even from within this test.
    const int held = ::open(QFile::encodeName(path(kept.back())).constData(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The name matches a leftover's pattern but the entry is a pipe; checking it must not wait,
    // and it must stay.
    PipeTrap trap(path(QStringLiteral(".pipe.hueloom-Pipe00")));

    ASSERT_EQ(WritePrivateProfileStringA(kSection, QStringLiteral("k"), QStringLiteral("1"),
                                         path(QStringLiteral("p.ini"))),
              1);
    EXPECT_FALSE(trap.blocked());
    ::close(held);
    QStringList expected = kept;
    expected << QStringLiteral("p.ini") << QStringLiteral(".pipe.hueloom-Pipe00");
    expected.sort();
    EXPECT_EQ(entries(), expected);
    for (const QString& name : kept)
        EXPECT_EQ(get(name), "mine") << name.toStdString();
}

namespace {

// A writer in a process of its own: 20000 keys of the round's value, "ready", the commit.
HUELOOM_CHILD_ROUTINE(writeAllKeys) {
    ProfileFile profile(args.value(0));
    for (int i = 0; i < 20000; ++i)
        profile.Write(kSection, "k" + QString::number(i), args.value(1));
    // The byte goes out when all keys are in memory and the commit is next, so the parent's delay
    // is counted from about the start of the commit.
    if (::write(ChildOut, "r", 1) != 1) return 3;
    return profile.commit() ? 0 : 1;
}

} // namespace

// A writer killed at any moment leaves the old file or the whole new one, never a part, never an
// empty file; and what it left behind goes with the next write.
TEST_F(ProfileSafety, AWriterKilledAtAnyMomentLeavesAWholeFile) {
    const QString file = path(QStringLiteral("p.ini"));
    const auto content = [](int round) {
        QByteArray text = "[S]\n";
        for (int i = 0; i < 20000; ++i)
            text += "k" + QByteArray::number(i) + '=' + QByteArray::number(round) + '\n';
        return text;
    };
    // How long one write takes, so the kills spread over all of it.
    QElapsedTimer timer;
    timer.start();
    {
        ProfileFile profile(path(QStringLiteral("timing.ini")));
        for (int i = 0; i < 20000; ++i)
            profile.Write(kSection, "k" + QString::number(i), QStringLiteral("0"));
        ASSERT_TRUE(profile.commit());
    }
    // In microseconds, at least 1000 so that the random range is not empty. The kill comes up to
    // 5/4 of this later: for 40000 the delay is 0 to 49999, so some kills can also fall after the
    // commit.
    const qint64 span = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
    QFile::remove(path(QStringLiteral("timing.ini")));

    QRandomGenerator random(11);
    QByteArray onDisk; // empty: no file yet
    for (int round = 1; round <= 24; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        ChildOptions options;
        options.out = ready[1];
        const pid_t child = StartChild("writeAllKeys", {file, QString::number(round)}, options);
        ASSERT_GT(child, 0);
        ::close(ready[1]);
        char c;
        // The parent has closed its own write end, so a child that dies early gives end of file, a
        // read of 0, and not an endless wait.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(useconds_t(random.bounded(int(span * 5 / 4))));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        // The child has been waited for, so nothing is writing while the file is read.
        const QByteArray now = get(QStringLiteral("p.ini"));
        if (onDisk.isEmpty())
            EXPECT_TRUE(now == "<missing>" || now == content(round)) << "round " << round;
        else
            EXPECT_TRUE(now == onDisk || now == content(round)) << "round " << round;
        // What a round left is the old state for the next one. If round 3 dies before its replace,
        // round 4 may show the content of round 2 or of round 4.
        if (now != "<missing>") onDisk = now;
    }
    // One write that runs to its end must clear what all the killed writers left behind.
    ASSERT_EQ(WritePrivateProfileStringA(kSection, QStringLiteral("k0"), QStringLiteral("x"), file),
              1);
    EXPECT_EQ(entries(), QStringList({"p.ini"}));
}
