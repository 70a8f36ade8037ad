#include "platform/files/SafeFile.h"

#include "platform/files/FileIo.h"
#include "platform/files/Journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <tuple>
#include <unistd.h>

namespace platform {

namespace {

using namespace fileio;

constexpr int kMaxLinkHops = 40;
const QByteArray kLeftoverMarker = ".hueloom-";
constexpr int kLeftoverRandom = 6;

// The path in the system's bytes; empty (and *err set) when it cannot name a file at all.
QByteArray systemPath(const QString& path, int* err) {
    if (path.isEmpty() || path.contains(QChar(u'\0'))) {
        *err = kBadName;
        return {};
    }
    return PathToSystem(path);
}

struct Target {
    QByteArray path; // the name to replace, links followed
    bool exists = false;
    struct stat st {};
    int error = 0;
};

// Follows links to the name that is to be replaced: a regular file or nothing.
Target resolve(const QByteArray& start) {
    Target t;
    t.path = start;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st;
        if (::lstat(t.path.constData(), &st) != 0) {
            if (errno == ENOENT) return t; // a new file (a dangling link's target is made)
            t.error = errno;
            return t;
        }
        if (S_ISREG(st.st_mode)) {
            t.exists = true;
            t.st = st;
            return t;
        }
        if (!S_ISLNK(st.st_mode)) {
            t.error = S_ISDIR(st.st_mode) ? EISDIR : kNotRegular;
            return t;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(t.path.constData(), buffer, sizeof buffer);
        if (n < 0 || n >= ssize_t(sizeof buffer)) {
            t.error = n < 0 ? errno : ENAMETOOLONG;
            return t;
        }
        QByteArray next(buffer, qsizetype(n));
        if (!next.startsWith('/')) next = folderOf(t.path) + '/' + next;
        t.path = next;
    }
    t.error = ELOOP;
    return t;
}

// A replace holds a lock on its temporary file while it lives, so a leftover that can be locked
// belongs to a replace that died.
void removeLeftovers(int dirFd) {
    const int listFd = ::dup(dirFd);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!IsReplaceLeftover(name)) continue;
        Fd fd(::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened, named;
        if (!fd.valid() || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
        if (::fstatat(dirFd, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            ::unlinkat(dirFd, name.constData(), 0);
    }
    ::closedir(dir);
}

QByteArray leftoverName(const QByteArray& base) {
    // Room for the marker within the longest name a folder takes, never cutting a character.
    qsizetype keep =
        std::min<qsizetype>(base.size(), NAME_MAX - 1 - kLeftoverMarker.size() - kLeftoverRandom);
    while (keep > 0 && keep < base.size() &&
           (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
        --keep;
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = '.' + base.left(keep) + kLeftoverMarker;
    for (int i = 0; i < kLeftoverRandom; ++i)
        name += letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))];
    return name;
}

// A temporary file in the folder, named and locked. With O_TMPFILE it has no name while it is
// written, so a replace killed before its end leaves nothing behind.
struct Temporary {
    Fd fd;
    QByteArray name; // empty while unnamed
    bool unnamed = false;
};

int createTemporary(int dirFd, mode_t mode, Temporary& tmp) {
    tmp.fd.reset(::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (tmp.fd.valid()) {
        tmp.unnamed = true;
    } else {
        const int err = errno;
        if (err != EOPNOTSUPP && err != EISDIR && err != EINVAL && err != ENOENT) return err;
    }
    return 0;
}

int openNamedTemporary(int dirFd, const QByteArray& base, mode_t mode, Temporary& tmp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = leftoverName(base);
        const int fd = ::openat(dirFd, name.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            tmp.fd.reset(fd);
            tmp.name = name;
            tmp.unnamed = false;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Gives the unnamed file a leftover-pattern name, ready for the rename.
int nameTemporary(int dirFd, const QByteArray& base, Temporary& tmp) {
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(tmp.fd.get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = leftoverName(base);
        if (::linkat(AT_FDCWD, self.constData(), dirFd, name.constData(), AT_SYMLINK_FOLLOW) == 0 ||
            ::linkat(tmp.fd.get(), "", dirFd, name.constData(), AT_EMPTY_PATH) == 0) {
            tmp.name = name;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Whether the file may be written. The replace needs only the folder, but users protect a file to
// keep it: one they may not write is not replaced either. Root may write anything, so there a file
// that nobody may write counts as protected.
int mayWrite(const Target& target) {
    if (::geteuid() == 0) return (target.st.st_mode & 0222) != 0 ? 0 : kWriteProtected;
    if (::faccessat(AT_FDCWD, target.path.constData(), W_OK, AT_EACCESS) == 0) return 0;
    return errno == EACCES || errno == EPERM ? kWriteProtected : errno;
}

// The file written over where no new file can be put beside it. No reader meanwhile is kept from
// seeing a part, and hard links see the new content; but a write cut short (a kill, a crash, a
// power cut) is completed at the next start from the journal made before the file is touched, so
// the file ends old or new, never a mixture. Every write in place holds the folder's lock, so two
// copies never write one file at once; a failed write puts the old content back.
FileReplace writeInPlace(const QByteArray& path, int dirFd, const QByteArray& bytes,
                         const FileStamp* unchangedSince) {
    FileReplace result;
    const auto fail = [&result](int err) {
        result.error = errorOf(err);
        return result;
    };
    if (bytes.size() > kMaxFingerprintBytes) return fail(kTooLarge);
    if (const int e = lockFolder(dirFd)) return fail(e);
    Fd fd(::open(path.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(kNotRegular);
    if (st.st_size > kMaxFingerprintBytes) return fail(kTooLarge);
    QByteArray old;
    if (const int e = readAll(fd.get(), kMaxFingerprintBytes, old)) return fail(e);
    const FileStamp before = stampOf(st, old);
    if (unchangedSince && !SameContent(*unchangedSince, before)) return fail(kChangedByOthers);
    // The whole new content, not only the growth: a file system that copies on write needs room
    // for every block written.
    struct statvfs vfs;
    if (::fstatvfs(fd.get(), &vfs) == 0 &&
        std::uint64_t(vfs.f_bavail) * vfs.f_frsize < std::uint64_t(bytes.size()))
        return fail(ENOSPC);
    InPlaceJournal journal;
    if (const int e = journal.begin(path, before, old, bytes)) return fail(e);
    if (const int e = overwrite(fd.get(), bytes)) {
        result.error = errorOf(e);
        result.error.notRestored = overwrite(fd.get(), old) != 0;
        // A file left neither old nor new keeps its journal: the next start completes the write.
        if (!result.error.notRestored) journal.drop();
        return result;
    }
    journal.drop();
    struct stat written;
    if (::fstat(fd.get(), &written) == 0) result.stamp = stampOf(written, bytes);
    return result;
}

} // namespace

QString PathFromSystem(QByteArrayView bytes) {
    QString path;
    path.reserve(bytes.size());
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char lead = at(i);
        int length = 0;
        char32_t c = 0, least = 0;
        if (lead < 0x80) {
            path += QChar(lead);
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2, c = lead & 0x1F, least = 0x80;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3, c = lead & 0x0F, least = 0x800;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4, c = lead & 0x07, least = 0x10000;
        bool valid = length > 0 && i + length <= bytes.size();
        for (int k = 1; valid && k < length; ++k) {
            valid = (at(i + k) & 0xC0) == 0x80;
            c = (c << 6) | (at(i + k) & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are no characters either.
        valid = valid && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        if (!valid) {
            path += QChar(char16_t(0xDC00 + lead));
            ++i;
            continue;
        }
        path += QString::fromUcs4(&c, 1);
        i += length;
    }
    return path;
}

QByteArray PathToSystem(const QString& path) {
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype plain = 0; // the run of ordinary characters not yet converted
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        const bool escaped =
            c >= 0xDC80 && c <= 0xDCFF && (i == 0 || !path[i - 1].isHighSurrogate());
        if (!escaped) continue;
        bytes += QStringView(path).sliced(plain, i - plain).toUtf8();
        bytes += char(c - 0xDC00);
        plain = i + 1;
    }
    bytes += QStringView(path).sliced(plain).toUtf8();
    return bytes;
}

QString ShownPath(const QString& path) {
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i].isLowSurrogate() && (i == 0 || !shown[i - 1].isHighSurrogate()))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

QString DisplayPath(const QString& fullPath) {
    // About three lines of a message box at its widest.
    constexpr qsizetype kHead = 40;
    constexpr qsizetype kTail = 80;
    const QString path = ShownPath(fullPath);
    if (path.size() <= kHead + kTail + 1) return path;
    qsizetype head = kHead;
    if (path[head - 1].isHighSurrogate()) --head;
    qsizetype tail = kTail;
    if (path[path.size() - tail].isLowSurrogate()) --tail;
    return path.left(head) + QChar(0x2026) + path.right(tail);
}

QString MessagePath(const QString& path) {
    return DisplayPath(
        QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path))));
}

bool IsReplaceLeftover(const QByteArray& fileName) {
    const qsizetype tail = kLeftoverMarker.size() + kLeftoverRandom;
    if (!fileName.startsWith('.') || fileName.size() < 1 + tail) return false;
    if (QByteArrayView(fileName).sliced(fileName.size() - tail, kLeftoverMarker.size()) !=
        kLeftoverMarker)
        return false;
    for (qsizetype i = fileName.size() - kLeftoverRandom; i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

FileRead ReadRegularFile(const QString& path, std::int64_t limit) {
    FileRead result;
    int err = 0;
    const QByteArray name = systemPath(path, &err);
    if (err) {
        result.kind = FileKind::Other;
        result.error = errorOf(err);
        return result;
    }
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        if (errno != ENOENT) {
            result.kind = FileKind::Other;
            result.error = errorOf(errno);
        }
        return result;
    }
    // Opening a pipe waits for a writer and opening a device may act on it: look first.
    if (!S_ISREG(st.st_mode)) {
        result.kind = FileKind::Other;
        result.error = errorOf(S_ISDIR(st.st_mode) ? EISDIR : kNotRegular);
        return result;
    }
    // Whatever is there by the time it is opened: O_NONBLOCK keeps a pipe swapped in meanwhile
    // from blocking, and fstat tells what was opened.
    result.kind = FileKind::Regular;
    Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
        result.error = errorOf(errno);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.kind = FileKind::Other;
        result.error = errorOf(kNotRegular);
        return result;
    }
    if (st.st_size > limit) {
        result.error = errorOf(kTooLarge);
        result.stamp = stampOf(st, {});
        result.stamp.hash.clear(); // not read: known by its place, size and time alone
        return result;
    }
    result.data.reserve(qsizetype(st.st_size) + 1);
    err = readAll(fd.get(), limit, result.data);
    if (err) {
        result.data.clear();
        result.error = errorOf(err);
        return result;
    }
    result.stamp = stampOf(st, result.data);
    return result;
}

FileStamp StampOf(const QString& path) {
    return ReadRegularFile(path, kMaxFingerprintBytes).stamp;
}

bool SameContent(const FileStamp& then, const FileStamp& now) {
    if (then.exists != now.exists) return false;
    if (!then.exists) return true;
    if (then.hash.isEmpty() || now.hash.isEmpty())
        return then.device == now.device && then.inode == now.inode && then.size == now.size &&
               then.modifiedNs == now.modifiedNs;
    return then.size == now.size && then.hash == now.hash;
}

FileReplace ReplaceFile(const QString& path, const QByteArray& bytes,
                        const FileStamp* unchangedSince) {
    FileReplace result;
    const auto fail = [&result](int err) {
        result.error = errorOf(err);
        return result;
    };
    int err = 0;
    const QByteArray start = systemPath(path, &err);
    if (err) return fail(err);

    const Target target = resolve(start);
    if (target.error) return fail(target.error);
    if (target.exists && (err = mayWrite(target)) != 0) return fail(err);
    const QByteArray folder = folderOf(target.path);
    const QByteArray base = nameOf(target.path);
    if (base.isEmpty() || base == "." || base == "..") return fail(EISDIR);

    Fd dirFd(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.valid()) return fail(errno);
    removeLeftovers(dirFd.get());

    const mode_t mode = target.exists ? (target.st.st_mode & 07777) : 0666;
    Temporary tmp;
    // Removes the named temporary file on every failure from here on.
    struct Cleanup {
        int dir;
        Temporary& tmp;
        bool armed = true;
        ~Cleanup() {
            if (armed && !tmp.name.isEmpty()) ::unlinkat(dir, tmp.name.constData(), 0);
        }
    } cleanup{dirFd.get(), tmp};
    const auto fill = [&]() -> int {
        (void)::flock(tmp.fd.get(), LOCK_EX);
        if (target.exists) {
            // The new file keeps the old one's permissions and, where allowed, its owner.
            (void)::fchmod(tmp.fd.get(), mode);
            if (::geteuid() == 0)
                std::ignore = ::fchown(tmp.fd.get(), target.st.st_uid, target.st.st_gid);
        }
        if (const int e = writeAll(tmp.fd.get(), bytes)) return e;
        // A full disk or a failing device shows here at the latest, before anything is replaced.
        return ::fsync(tmp.fd.get()) == 0 ? 0 : errno;
    };

    // A folder the user may not write takes no new file, though the file itself may be written.
    const auto inPlaceOr = [&](int e) {
        if ((e == EACCES || e == EPERM) && target.exists)
            return writeInPlace(target.path, dirFd.get(), bytes, unchangedSince);
        return fail(e);
    };
    // Replaces that check hold the folder's lock from the check to the rename, so that of two
    // programs saving over one file the later one learns of the earlier one's save.
    bool checked = false;
    const auto check = [&]() -> int {
        if (!unchangedSince) return 0;
        if (const int e = checked ? 0 : lockFolder(dirFd.get())) return e;
        checked = true;
        return SameContent(*unchangedSince, StampOf(PathFromSystem(target.path)))
                   ? 0
                   : kChangedByOthers;
    };
    // The temporary file gets its name only after the checks, just before the rename: a replace
    // killed while it waits for the lock or reads the file leaves nothing under a name.
    if ((err = createTemporary(dirFd.get(), mode, tmp)) != 0) return inPlaceOr(err);
    // What is under the name may have changed while the file was written: still nothing but a
    // regular file (or nothing) is replaced.
    const auto stillRegular = [&]() -> int {
        struct stat now;
        if (::fstatat(dirFd.get(), base.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISREG(now.st_mode))
            return S_ISDIR(now.st_mode) ? EISDIR : kNotRegular;
        return 0;
    };
    if (tmp.unnamed) {
        if ((err = fill()) != 0) return fail(err);
        if ((err = check()) != 0 || (err = stillRegular()) != 0) return fail(err);
        // Named the moment before the rename, so a kill leaves a name behind only between the
        // two calls. Without /proc the unnamed file may not be linkable: then a named one is
        // written anew.
        if (nameTemporary(dirFd.get(), base, tmp) != 0) tmp.fd.reset();
    }
    if (!tmp.fd.valid()) {
        // Where a file cannot be made without a name, it is named only once the file is known to
        // be unchanged, and checked again before the rename since its writing takes a while.
        if ((err = check()) != 0) return fail(err);
        if ((err = openNamedTemporary(dirFd.get(), base, mode, tmp)) != 0) return inPlaceOr(err);
        if ((err = fill()) != 0) return fail(err);
        if ((err = check()) != 0 || (err = stillRegular()) != 0) return fail(err);
    }
    if (::renameat(dirFd.get(), tmp.name.constData(), dirFd.get(), base.constData()) != 0)
        return fail(errno);
    cleanup.armed = false;
    // The rename itself survives a power cut only once the folder is on disk. Failing that, the
    // new file is in place all the same: the caller records it as written.
    if (::fsync(dirFd.get()) != 0 && errno != EINVAL) result.unconfirmed = errorOf(errno);

    struct stat written;
    if (::fstat(tmp.fd.get(), &written) == 0) result.stamp = stampOf(written, bytes);
    return result;
}

FileKind KindOf(const QString& path) {
    int err = 0;
    const QByteArray name = systemPath(path, &err);
    struct stat st;
    if (err || ::stat(name.constData(), &st) != 0)
        return err || errno != ENOENT ? FileKind::Other : FileKind::Missing;
    return S_ISREG(st.st_mode) ? FileKind::Regular : FileKind::Other;
}

void CreateFileIfMissing(const QString& path) {
    int err = 0;
    const QByteArray name = systemPath(path, &err);
    if (err) return;
    // O_EXCL: whatever is there, a link included, is left alone and never opened.
    Fd fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

FileError PathProblem(const QString& path) {
    int err = 0;
    const QByteArray name = systemPath(path, &err);
    if (err) return errorOf(err);
    struct stat st;
    if (::stat(name.constData(), &st) != 0 && (errno == ENAMETOOLONG || errno == ELOOP))
        return errorOf(errno);
    return {};
}

} // namespace platform
