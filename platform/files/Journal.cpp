#include "platform/files/Journal.h"

#include "platform/files/FileIo.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace platform {

namespace {

using namespace fileio;

const QByteArray kMagic = "hueloom journal 1\n";
const QByteArray kJournalPrefix = "write-";
const QByteArray kJournalSuffix = ".journal";
// A journal being written where the file system cannot make a file without a name.
const QByteArray kPartialSuffix = ".partial";
// The header holds the path in hex and a few numbers: a path of PATH_MAX bytes fits twice over.
constexpr qsizetype kMaxHeader = 20 * 1024;
// No journal of ours is larger: both contents are at most what a write in place takes.
constexpr std::int64_t kMaxJournal = kMaxHeader + 2 * kMaxFingerprintBytes;

QByteArray field(const char* key, const QByteArray& value) {
    return QByteArray(key) + ' ' + value + '\n';
}
QByteArray field(const char* key, std::int64_t value) {
    return field(key, QByteArray::number(qlonglong(value)));
}

// What one journal says.
struct Record {
    QByteArray target;
    FileStamp was;
    std::int64_t started = 0;
    QByteArray old;
    QByteArray bytes;
};

QByteArray header(const QByteArray& target, const FileStamp& was, const QByteArray& old,
                  const QByteArray& bytes, std::int64_t started) {
    QByteArray h = kMagic;
    h += field("target", target.toHex());
    h += field("device", std::int64_t(was.device));
    h += field("inode", std::int64_t(was.inode));
    h += field("modified", was.modifiedNs);
    h += field("old-size", old.size());
    h += field("old-sha256", hashOf(old).toHex());
    h += field("new-size", bytes.size());
    h += field("new-sha256", hashOf(bytes).toHex());
    h += field("started", started);
    h += field("check", hashOf(h).toHex());
    return h;
}

// The record, or nothing when the journal is not a whole one of ours.
std::optional<Record> parse(const QByteArray& data) {
    if (!data.startsWith(kMagic)) return std::nullopt;
    const qsizetype check = data.indexOf("\ncheck ");
    if (check < 0 || check > kMaxHeader) return std::nullopt;
    const qsizetype end = data.indexOf('\n', check + 1);
    if (end < 0) return std::nullopt;
    const QByteArrayView head(data.constData(), check + 1);
    if (QByteArray::fromHex(data.mid(check + 7, end - check - 7)) != hashOf(head))
        return std::nullopt;
    QHash<QByteArray, QByteArray> values;
    for (const QByteArray& line : data.left(check).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0) values.insert(line.left(space), line.mid(space + 1));
    }
    bool ok = true;
    const auto number = [&](const char* key) {
        bool good = false;
        const qlonglong n = values.value(key).toLongLong(&good);
        ok = ok && good && n >= 0;
        return std::int64_t(n);
    };
    Record r;
    r.target = QByteArray::fromHex(values.value("target"));
    r.was.exists = true;
    r.was.device = std::uint64_t(number("device"));
    r.was.inode = std::uint64_t(number("inode"));
    r.was.modifiedNs = number("modified");
    r.started = number("started");
    const std::int64_t oldSize = number("old-size"), newSize = number("new-size");
    const qsizetype body = end + 1;
    if (!ok || r.target.isEmpty() || oldSize > kMaxFingerprintBytes ||
        newSize > kMaxFingerprintBytes || data.size() != body + oldSize + newSize)
        return std::nullopt;
    r.old = data.mid(body, qsizetype(oldSize));
    r.bytes = data.mid(body + qsizetype(oldSize));
    r.was.size = oldSize;
    r.was.hash = hashOf(r.old);
    if (r.was.hash.toHex() != values.value("old-sha256") ||
        hashOf(r.bytes).toHex() != values.value("new-sha256"))
        return std::nullopt;
    return r;
}

// Whether content is what a write of bytes over old can have left: each byte the old one or the
// new one at its place (a write stops anywhere; a power cut may keep any of its blocks), its
// length between the two.
bool partWritten(QByteArrayView content, QByteArrayView old, QByteArrayView bytes) {
    if (content.size() < std::min(old.size(), bytes.size()) ||
        content.size() > std::max(old.size(), bytes.size()))
        return false;
    for (qsizetype i = 0; i < content.size(); ++i) {
        const bool wasOld = i < old.size() && content[i] == old[i];
        const bool isNew = i < bytes.size() && content[i] == bytes[i];
        if (!wasOld && !isNew) return false;
    }
    return true;
}

int makeFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) return 0;
    if (errno != ENOENT) return errno;
    const QByteArray parent = folderOf(path);
    if (parent == path) return ENOENT;
    if (const int e = makeFolder(parent)) return e;
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

// The state folder, opened; made (0700) when asked. Only the user's own folder, which nobody else
// may write, is used: another's could feed the next start a write of their choosing.
int openStateFolder(bool make, int* fd) {
    const QByteArray path = PathToSystem(StateFolder());
    if (make) {
        if (const int e = makeFolder(path)) return e;
    }
    const int dir = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    int err = dir < 0 || ::fstat(dir, &st) != 0 ? errno : 0;
    if (!err && (st.st_uid != ::geteuid() || (st.st_mode & 022) != 0)) err = EPERM;
    if (err) {
        if (dir >= 0) ::close(dir);
        return err;
    }
    *fd = dir;
    return 0;
}

QByteArray randomName(const QByteArray& prefix, const QByteArray& suffix) {
    return prefix + QByteArray::number(QRandomGenerator::system()->generate64(), 16) + suffix;
}

// Where the new content of a write that could not be finished is kept: beside its file when that
// folder takes it, else in the state folder. The path, or empty with *err set.
QString keepCopy(const QByteArray& target, const QByteArray& bytes, int stateDir, int* err) {
    const QByteArray folder = folderOf(target);
    QByteArray stem = nameOf(target), ext;
    if (const qsizetype dot = stem.lastIndexOf('.'); dot > 0) {
        ext = stem.mid(dot);
        stem.truncate(dot);
    }
    const QByteArray when = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss").toLatin1();
    Fd beside(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const bool there =
        beside.valid() && ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
    const int dir = there ? beside.get() : stateDir;
    const QByteArray where = there ? folder : PathToSystem(StateFolder());
    *err = 0;
    for (int n = 1; n < 100; ++n) {
        const QByteArray name = stem.left(200) + ".recovered-" + when +
                                (n > 1 ? '-' + QByteArray::number(n) : QByteArray()) + ext;
        Fd fd(::openat(dir, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                       there ? 0666 : 0600));
        if (!fd.valid()) {
            if (errno == EEXIST) continue;
            *err = errno;
            return {};
        }
        if ((*err = writeAll(fd.get(), bytes)) == 0 && ::fsync(fd.get()) != 0) *err = errno;
        if (*err) {
            ::unlinkat(dir, name.constData(), 0);
            return {};
        }
        (void)::fsync(dir);
        return PathFromSystem(where + '/' + name);
    }
    *err = EEXIST;
    return {};
}

// Finishes one write, or keeps its new content beside the file.
InterruptedWrite finish(const Record& r, int stateDir) {
    InterruptedWrite result;
    result.target = PathFromSystem(r.target);
    const auto keepBeside = [&](const FileError& why) {
        int err = 0;
        result.recoveredCopy = keepCopy(r.target, r.bytes, stateDir, &err);
        result.outcome =
            err ? InterruptedWrite::Outcome::NotRecovered : InterruptedWrite::Outcome::KeptBeside;
        result.error = err ? errorOf(err) : why;
        return result;
    };
    // The folder's lock, as every write in place takes it: no copy writes the file meanwhile.
    Fd folder(::open(folderOf(r.target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) {
        if (const int e = lockFolder(folder.get())) {
            result.outcome = InterruptedWrite::Outcome::NotRecovered;
            result.error = errorOf(e);
            return result;
        }
    }
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Fd fd(::open(r.target.constData(), O_RDWR | flags));
    const int openError = fd.valid() ? 0 : errno;
    if (!fd.valid()) fd.reset(::open(r.target.constData(), O_RDONLY | flags));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Removed, or something else put under the name since.
        return keepBeside(errorOf(kChangedByOthers));
    }
    QByteArray content;
    if (readAll(fd.get(), kMaxFingerprintBytes, content) != 0)
        return keepBeside(errorOf(kChangedByOthers));
    if (content == r.bytes) return result;
    const bool sameFile = std::uint64_t(st.st_dev) == r.was.device &&
                          std::uint64_t(st.st_ino) == r.was.inode &&
                          partWritten(content, r.old, r.bytes);
    if (!sameFile) return keepBeside(errorOf(kChangedByOthers));
    if (openError) return keepBeside(errorOf(openError == EACCES ? kWriteProtected : openError));
    if (const int e = overwrite(fd.get(), r.bytes)) {
        (void)overwrite(fd.get(), content);
        return keepBeside(errorOf(e));
    }
    return result;
}

} // namespace

QString StateFolder() {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (!base.startsWith(u'/')) base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/hueloom");
}

InPlaceJournal::~InPlaceJournal() {
    if (m_fd >= 0) ::close(m_fd);
    if (m_dir >= 0) ::close(m_dir);
}

int InPlaceJournal::begin(const QByteArray& target, const FileStamp& was, const QByteArray& old,
                          const QByteArray& bytes) {
    if (const int e = openStateFolder(true, &m_dir)) return e;
    // Unnamed while it is written, so a kill meanwhile leaves nothing; named, it is complete.
    QByteArray partial;
    m_fd = ::openat(m_dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    for (int attempt = 0; m_fd < 0 && attempt < 100; ++attempt) {
        partial = randomName("." + kJournalPrefix, kPartialSuffix);
        m_fd = ::openat(m_dir, partial.constData(),
                        O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd < 0 && errno != EEXIST) return errno;
    }
    if (m_fd < 0) return EEXIST;
    (void)::flock(m_fd, LOCK_EX);
    // The next start may run in another folder: the file is named from the root.
    QByteArray absolute = target;
    if (!absolute.startsWith('/')) {
        char here[PATH_MAX];
        if (!::getcwd(here, sizeof here)) return errno;
        absolute = QByteArray(here) + '/' + target;
    }
    const std::int64_t started = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
    int err = writeAll(m_fd, header(absolute, was, old, bytes, started));
    if (!err) err = writeAll(m_fd, old);
    if (!err) err = writeAll(m_fd, bytes);
    if (!err && ::fsync(m_fd) != 0) err = errno;
    for (int attempt = 0; !err && attempt < 100; ++attempt) {
        const QByteArray name = randomName(kJournalPrefix, kJournalSuffix);
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_fd);
        const bool named =
            partial.isEmpty()
                ? ::linkat(AT_FDCWD, self.constData(), m_dir, name.constData(),
                           AT_SYMLINK_FOLLOW) == 0 ||
                      ::linkat(m_fd, "", m_dir, name.constData(), AT_EMPTY_PATH) == 0
                : ::renameat(m_dir, partial.constData(), m_dir, name.constData()) == 0;
        if (named) {
            m_name = name;
            break;
        }
        if (errno != EEXIST) err = errno;
    }
    if (!err && m_name.isEmpty()) err = EEXIST;
    // The name must be on disk before the file is touched.
    if (!err && ::fsync(m_dir) != 0 && errno != EINVAL) err = errno;
    if (err) {
        if (!partial.isEmpty()) ::unlinkat(m_dir, partial.constData(), 0);
        if (!m_name.isEmpty()) ::unlinkat(m_dir, m_name.constData(), 0);
        m_name.clear();
        ::close(m_fd);
        m_fd = -1;
    }
    return err;
}

void InPlaceJournal::drop() {
    if (m_name.isEmpty()) return;
    ::unlinkat(m_dir, m_name.constData(), 0);
    (void)::fsync(m_dir);
    m_name.clear();
}

std::vector<InterruptedWrite> RecoverInterruptedWrites() {
    std::vector<InterruptedWrite> outcomes;
    int dirFd = -1;
    if (openStateFolder(false, &dirFd) != 0) return outcomes;
    const Fd dir(dirFd);
    struct Found {
        QByteArray name;
        std::shared_ptr<Fd> fd; // holds the journal's lock until it is done
        Record record;
    };
    std::vector<Found> found;
    const int listFd = ::dup(dir.get());
    DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!list) {
        if (listFd >= 0) ::close(listFd);
        return outcomes;
    }
    while (const dirent* entry = ::readdir(list)) {
        const QByteArray name(entry->d_name);
        const bool journal = name.startsWith(kJournalPrefix) && name.endsWith(kJournalSuffix);
        const bool partial = name.startsWith("." + kJournalPrefix) && name.endsWith(kPartialSuffix);
        if (!journal && !partial) continue;
        auto fd = std::make_shared<Fd>(
            ::openat(dir.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened, named;
        // Only the user's own regular files of a size ours can have; anything else is left alone.
        if (!fd->valid() || ::fstat(fd->get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            opened.st_uid != ::geteuid() || opened.st_size > kMaxJournal)
            continue;
        // Locked: the write is still running in another copy. (A file system without locks
        // cannot tell; there the journal is taken as one that died.)
        if (::flock(fd->get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) continue;
        if (::fstatat(dir.get(), name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
            named.st_ino != opened.st_ino || named.st_dev != opened.st_dev)
            continue; // dropped by its writer meanwhile
        QByteArray data;
        std::optional<Record> record;
        if (journal && readAll(fd->get(), kMaxJournal, data) == 0) record = parse(data);
        // Never complete, so its file was never touched.
        if (!record) {
            ::unlinkat(dir.get(), name.constData(), 0);
            continue;
        }
        found.push_back({name, fd, std::move(*record)});
    }
    ::closedir(list);
    // Newest first: of two writes to one file, the later one (which started from what the earlier
    // left) is what the file ends with, and the earlier one's content is kept beside.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.record.started > b.record.started;
    });
    for (const Found& f : found) {
        InterruptedWrite outcome = finish(f.record, dir.get());
        if (outcome.outcome != InterruptedWrite::Outcome::NotRecovered)
            ::unlinkat(dir.get(), f.name.constData(), 0);
        outcomes.push_back(std::move(outcome));
    }
    (void)::fsync(dir.get());
    return outcomes;
}

} // namespace platform
