#pragma once
// The system calls under SafeFile and the journal of writes in place: descriptors closed on every
// way out, whole reads and writes, the folder's lock, and the program's own refusals as errno-like
// codes. Internal to this folder.

#include "platform/base/FileError.h"
#include "platform/files/SafeFile.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cerrno>
#include <cstdint>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fileio {

// errno-like codes of our own for refusals the system has no number for.
constexpr int kNotRegular = -1;
constexpr int kBadName = -2;
constexpr int kTooLarge = -3;
constexpr int kFolderBusy = -4;
constexpr int kWriteProtected = -5;
constexpr int kChangedByOthers = -6;

// Another program's replace holds the folder for a moment only: up to two seconds are waited.
constexpr int kLockAttempts = 200;
constexpr useconds_t kLockPauseUs = 10000;

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void reset(int fd = -1) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// The reason for one of the codes above or an errno.
inline FileError errorOf(int err) {
    FileError e;
    switch (err) {
    case kNotRegular:
        e.reason = FileError::Reason::NotRegular;
        break;
    case kBadName:
        e.reason = FileError::Reason::BadName;
        break;
    case kTooLarge:
        e.reason = FileError::Reason::TooLarge;
        break;
    case kFolderBusy:
        e.reason = FileError::Reason::FolderBusy;
        break;
    case kWriteProtected:
        e.reason = FileError::Reason::WriteProtected;
        break;
    case kChangedByOthers:
        e.reason = FileError::Reason::ChangedByOthers;
        break;
    case EISDIR:
        e.reason = FileError::Reason::Folder;
        break;
    default:
        e.reason = FileError::Reason::System;
        e.code = err;
        break;
    }
    return e;
}

inline QByteArray hashOf(QByteArrayView data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

inline FileStamp stampOf(const struct stat& st, QByteArrayView data) {
    FileStamp s;
    s.exists = true;
    s.device = std::uint64_t(st.st_dev);
    s.inode = std::uint64_t(st.st_ino);
    s.size = std::int64_t(st.st_size);
    s.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.hash = hashOf(data);
    return s;
}

// Reads everything from fd, at most limit bytes (one more tells that there was more).
inline int readAll(int fd, std::int64_t limit, QByteArray& into) {
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return 0;
        into.append(chunk, qsizetype(n));
        if (into.size() > limit) return kTooLarge;
    }
}

inline int writeAll(int fd, QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        p += n;
        left -= n;
    }
    return 0;
}

// Puts content in the open file from its start, cut to its length, and on the disk.
inline int overwrite(int fd, QByteArrayView content) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (const int e = writeAll(fd, content)) return e;
    if (::ftruncate(fd, off_t(content.size())) != 0) return errno;
    return ::fsync(fd) == 0 ? 0 : errno;
}

// Takes the folder's lock for a replace that checks; 0 when it is held, or when this file system
// has no locks to give (NFS without its lock daemon, some FUSE and SMB mounts): there the check
// before the rename still runs, without the lock around it.
inline int lockFolder(int dirFd) {
    for (int attempt = 0;; ++attempt) {
        if (::flock(dirFd, LOCK_EX | LOCK_NB) == 0) return 0;
        const int err = errno;
        if (err == ENOLCK || err == EOPNOTSUPP || err == ENOSYS) return 0;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK) return err;
        if (attempt == kLockAttempts) return kFolderBusy;
        ::usleep(kLockPauseUs);
    }
}

inline QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return ".";
    if (slash == 0) return "/";
    return path.left(slash);
}

inline QByteArray nameOf(const QByteArray& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

} // namespace platform::fileio
