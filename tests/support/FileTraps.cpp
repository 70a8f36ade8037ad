/*
 * Sets up two file-system conditions and undoes their effects on the test program: a tmpfs that
 * can be filled to its last byte, and a FIFO that holds up whoever opens it. The disk works
 * directly through system calls. The pipe uses a watching thread, which either is told to finish
 * in time or opens both ends itself to let a blocked program go on.
 */
#include "FileTraps.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray fillerPath(const QString& folder) {
    return QFile::encodeName(folder + QStringLiteral("/filler"));
}

} // namespace

SmallDisk::SmallDisk(const QString& folder, int kilobytes) : m_folder(folder) {
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) ==
        0)
        m_mounted = true;
    else
        m_why = QStringLiteral("mounting a small tmpfs needs root: %1")
                    .arg(QString::fromLocal8Bit(std::strerror(errno)));
}

SmallDisk::~SmallDisk() {
    // A detached unmount succeeds even while a file on the disk is still open.
    if (m_mounted) ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

// Whole blocks fill most of the space quickly, then single bytes take a remainder smaller than
// 512. O_APPEND lets a later call go on from the end of the filler.
void SmallDisk::fill() {
    const int fd = ::open(fillerPath(m_folder).constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    char block[512] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    while (::write(fd, block, 1) > 0) {
    }
    ::close(fd);
}

void SmallDisk::free() {
    ::unlink(fillerPath(m_folder).constData());
}

PipeTrap::PipeTrap(const QString& path, int milliseconds) : m_path(path) {
    ::mkfifo(QFile::encodeName(path).constData(), 0644);
    m_thread = std::thread([this, milliseconds] {
        std::unique_lock lock(m_mutex);
        // True means blocked() ended the watch in time, so nothing is opened. The predicate also
        // covers a finish set before the wait began.
        if (m_done.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [this] { return m_finished; }))
            return;
        m_blocked = true;
        // A reader, held open until the end so that a writer is not killed by a broken pipe; and a
        // writer that comes and goes, so that a reader gets through and then reads the end.
        const QByteArray name = QFile::encodeName(m_path);
        // The reader must come first: a non-blocking open for reading succeeds at once, but one
        // for writing fails while the FIFO has no reader.
        m_readFd = ::open(name.constData(), O_RDONLY | O_NONBLOCK);
        const int writeFd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        lock.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (writeFd >= 0) ::close(writeFd);
    });
}

// The flag is set under the mutex so that the waiting thread can't miss it. Joining comes before
// the result is read, and a second call finds nothing to join and returns the same answer.
bool PipeTrap::blocked() {
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_all();
    if (m_thread.joinable()) m_thread.join();
    return m_blocked;
}

// Ending the watch first makes sure the thread has finished with m_readFd before it is closed.
PipeTrap::~PipeTrap() {
    blocked();
    if (m_readFd >= 0) ::close(m_readFd);
}
