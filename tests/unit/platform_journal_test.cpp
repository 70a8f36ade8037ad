// The journal of writes in place: whatever a write that died left, the next start ends with the
// old file or the new one, keeps what another program wrote since, and leaves nothing behind.
#include "platform/files/FileIo.h"
#include "platform/files/Journal.h"
#include "platform/files/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace {

// While set, the file system takes no file without a name, as some do not (O_TMPFILE refused).
std::atomic<bool> g_noUnnamedFiles{false};

} // namespace

extern "C" int openat(int dir, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode =
        (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    if (g_noUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    static const auto next =
        reinterpret_cast<int (*)(int, const char*, int, ...)>(::dlsym(RTLD_NEXT, "openat"));
    return next(dir, path, flags, mode);
}

namespace {

using Outcome = platform::InterruptedWrite::Outcome;
using Reason = platform::FileError::Reason;

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("XDG_STATE_HOME", QFile::encodeName(m_state.path())); }
    void TearDown() override {
        qunsetenv("XDG_STATE_HOME");
        g_noUnnamedFiles = false;
    }

    QString target() const { return m_dir.filePath(QStringLiteral("p.hlm")); }
    QString journals() const { return m_state.path() + QStringLiteral("/hueloom"); }
    static void put(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray get(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QStringList entries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }
    // The journal a write of bytes over the target leaves when it dies before its end.
    void leaveJournal(const QByteArray& old, const QByteArray& bytes) {
        put(target(), old);
        const platform::FileRead was = platform::ReadRegularFile(target(), 1 << 20);
        platform::InPlaceJournal journal;
        ASSERT_EQ(journal.begin(QFile::encodeName(target()), was.stamp, old, bytes), 0);
    }

    QTemporaryDir m_dir, m_state;
};

const QByteArray kOld = "[SelectColor]\nSC_001=111111\nSC_002=111111\nSC_003=111111\n";
const QByteArray kNew = "[SelectColor]\nSC_001=2\nSC_002=2\n";

} // namespace

TEST_F(JournalTest, TheNextStartFinishesTheWriteOrKeepsWhatAnotherProgramWrote) {
    const QByteArray other = "[SelectColor]\nSC_001=333\n";
    const struct {
        const char* name;
        // What is under the name by the next start.
        std::function<void(const QString&)> then;
        Outcome outcome;
        QByteArray file; // what the file holds after it; empty: the file is gone
    } cases[] = {
        {"killed before the file was touched", [](const QString&) {}, Outcome::Completed, kNew},
        {"killed half-way through the new content",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(kNew.left(20));
         },
         Outcome::Completed, kNew},
        {"killed before the cut to the new length",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.write(kNew);
         },
         Outcome::Completed, kNew},
        {"killed after the write, before the journal went", [](const QString& p) { put(p, kNew); },
         Outcome::Completed, kNew},
        {"written since by another program, in place", [&](const QString& p) { put(p, other); },
         Outcome::KeptBeside, other},
        // A file of another program's, renamed over the name, is not ours even with our old bytes.
        {"replaced since by another program with the old bytes",
         [](const QString& p) {
             put(p + QStringLiteral(".theirs"), kOld);
             ASSERT_EQ(::rename(QFile::encodeName(p + QStringLiteral(".theirs")).constData(),
                                QFile::encodeName(p).constData()),
                       0);
         },
         Outcome::KeptBeside, kOld},
        {"removed since", [](const QString& p) { QFile::remove(p); }, Outcome::KeptBeside, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& e : entries(m_dir.path()))
            QFile::remove(m_dir.filePath(e));
        leaveJournal(kOld, kNew);
        ASSERT_EQ(entries(journals()).size(), 1);
        c.then(target());

        const std::vector<platform::InterruptedWrite> done = platform::RecoverInterruptedWrites();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_EQ(done[0].target, target());
        EXPECT_EQ(done[0].outcome, c.outcome);
        EXPECT_EQ(get(target()), c.file.isEmpty() ? QByteArray("<missing>") : c.file);
        if (c.outcome == Outcome::KeptBeside) {
            EXPECT_EQ(done[0].error.reason, Reason::ChangedByOthers);
            // Beside the file, whose folder may be written here, with its own kind of name.
            EXPECT_EQ(QFileInfo(done[0].recoveredCopy).path(), m_dir.path());
            EXPECT_TRUE(QFileInfo(done[0].recoveredCopy).fileName().startsWith("p.recovered-"));
            EXPECT_TRUE(done[0].recoveredCopy.endsWith(QStringLiteral(".hlm")));
            EXPECT_EQ(get(done[0].recoveredCopy), kNew);
        }
        EXPECT_EQ(entries(journals()), QStringList());
        EXPECT_TRUE(platform::RecoverInterruptedWrites().empty()) << "done once only";
    }
}

// Where the file's folder takes no new file, the new content goes to the state folder.
TEST_F(JournalTest, ACopyThatCannotGoBesideItsFileGoesToTheStateFolder) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write any folder";
    leaveJournal(kOld, kNew);
    put(target(), "changed");
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0555), 0);
    const auto done = platform::RecoverInterruptedWrites();
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(QFileInfo(done[0].recoveredCopy).path(), journals());
    EXPECT_EQ(get(done[0].recoveredCopy), kNew);
    EXPECT_EQ(entries(journals()), QStringList{QFileInfo(done[0].recoveredCopy).fileName()});
}

// What is in the state folder besides whole journals of ours is not acted on: a journal a running
// copy still holds, a link, another user's file, one too large, a broken one, one half made.
TEST_F(JournalTest, OnlyWholeJournalsOfTheUsersOwnThatNobodyHoldsAreUsed) {
    leaveJournal(kOld, kNew);
    const QString name = entries(journals()).value(0);
    const QString journal = journals() + u'/' + name;
    const QByteArray whole = get(journal);
    {
        const int held = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        EXPECT_TRUE(platform::RecoverInterruptedWrites().empty());
        ::close(held);
    }
    EXPECT_EQ(get(target()), kOld);
    ASSERT_TRUE(QFile::remove(journal));

    // A link to a journal elsewhere, and a file too large to be one, are left alone.
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    put(elsewhere, whole);
    ASSERT_TRUE(QFile::link(elsewhere, journals() + QStringLiteral("/write-1.journal")));
    put(journals() + QStringLiteral("/write-2.journal"), whole);
    ASSERT_TRUE(QFile::resize(journals() + QStringLiteral("/write-2.journal"), qint64(1) << 30));
    if (::geteuid() == 0) {
        put(journals() + QStringLiteral("/write-3.journal"), whole);
        ASSERT_EQ(
            ::chown(QFile::encodeName(journals() + QStringLiteral("/write-3.journal")).constData(),
                    65534, 65534),
            0);
    }
    EXPECT_TRUE(platform::RecoverInterruptedWrites().empty());
    EXPECT_EQ(get(target()), kOld);
    for (const char* n : {"/write-1.journal", "/write-2.journal", "/write-3.journal"})
        QFile::remove(journals() + QString::fromLatin1(n));

    // A broken one (a byte of its content changed, or cut short) and one half made go, unused.
    QByteArray broken = whole;
    broken[broken.size() - 3] = 'x';
    put(journals() + QStringLiteral("/write-4.journal"), broken);
    put(journals() + QStringLiteral("/write-5.journal"), whole.left(whole.size() - 1));
    put(journals() + QStringLiteral("/.write-6.partial"), whole);
    put(journals() + QStringLiteral("/write-7.journal"), QByteArray(100000, '\n'));
    EXPECT_TRUE(platform::RecoverInterruptedWrites().empty());
    EXPECT_EQ(get(target()), kOld);
    EXPECT_EQ(entries(journals()), QStringList());
}

// Two writes that died over one file: the later one's content is what the file ends with, and
// the earlier one, whose file the later one changed, is kept beside.
TEST_F(JournalTest, OfTwoWritesThatDiedTheLaterOneWins) {
    const QByteArray later = "[SelectColor]\nSC_001=4\n";
    leaveJournal(kOld, kNew);
    put(target(), kNew.left(10) + kOld.mid(10)); // the first write cut short
    const QByteArray mixed = get(target());
    ::usleep(2000);
    {
        const platform::FileRead was = platform::ReadRegularFile(target(), 1 << 20);
        platform::InPlaceJournal journal;
        ASSERT_EQ(journal.begin(QFile::encodeName(target()), was.stamp, mixed, later), 0);
    }
    const auto done = platform::RecoverInterruptedWrites();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].outcome, Outcome::Completed);
    EXPECT_EQ(done[1].outcome, Outcome::KeptBeside);
    EXPECT_EQ(get(done[1].recoveredCopy), kNew);
    EXPECT_EQ(get(target()), later);
    EXPECT_EQ(entries(journals()), QStringList());
}

// Where the file system makes no file without a name, the journal and the replace's new file are
// named ones, and still nothing is left once a write is done or has died.
TEST_F(JournalTest, WithoutUnnamedFilesNothingIsLeftEither) {
    g_noUnnamedFiles = true;
    // A replace whose check fails names nothing; one that goes through leaves only the file.
    put(target(), kOld);
    const platform::FileStamp known = platform::StampOf(target());
    put(target(), "changed");
    EXPECT_EQ(platform::ReplaceFile(target(), kNew, &known).error.reason, Reason::ChangedByOthers);
    EXPECT_EQ(entries(m_dir.path()), QStringList{QStringLiteral("p.hlm")});
    const platform::FileStamp now = platform::StampOf(target());
    EXPECT_TRUE(platform::ReplaceFile(target(), kNew, &now).ok());
    EXPECT_EQ(get(target()), kNew);
    EXPECT_EQ(entries(m_dir.path()), QStringList{QStringLiteral("p.hlm")});

    // A journal made so is whole under its name, and finished like any other.
    leaveJournal(kOld, kNew);
    const QStringList names = entries(journals());
    ASSERT_EQ(names.size(), 1);
    EXPECT_TRUE(names[0].startsWith(QStringLiteral("write-"))) << names[0].toStdString();
    const auto done = platform::RecoverInterruptedWrites();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].outcome, Outcome::Completed);
    EXPECT_EQ(get(target()), kNew);
    EXPECT_EQ(entries(journals()), QStringList());
}

// A palette named by a relative path is finished where it is, whatever folder the next start runs
// in.
TEST_F(JournalTest, ARelativeNameIsKeptFromTheRoot) {
    put(target(), kOld);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    {
        const platform::FileRead was = platform::ReadRegularFile(target(), 1 << 20);
        platform::InPlaceJournal journal;
        ASSERT_EQ(journal.begin("p.hlm", was.stamp, kOld, kNew), 0);
    }
    ASSERT_TRUE(QDir::setCurrent(m_state.path()));
    const auto done = platform::RecoverInterruptedWrites();
    QDir::setCurrent(before);
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].target, target());
    EXPECT_EQ(done[0].outcome, Outcome::Completed);
    EXPECT_EQ(get(target()), kNew);
}

// A state folder that others may write could hold a journal of someone else's making: it is
// neither read nor written to, and a write in place there fails rather than go unjournaled.
TEST_F(JournalTest, AStateFolderOthersMayWriteIsNotUsed) {
    leaveJournal(kOld, kNew);
    ASSERT_EQ(::chmod(QFile::encodeName(journals()).constData(), 0777), 0);
    EXPECT_TRUE(platform::RecoverInterruptedWrites().empty());
    EXPECT_EQ(get(target()), kOld);
    platform::InPlaceJournal journal;
    EXPECT_EQ(journal.begin(QFile::encodeName(target()), platform::StampOf(target()), kOld, kNew),
              EPERM);
    EXPECT_EQ(entries(journals()).size(), 1);
}
