/*
 * Answers CaptureWorkspace over D-Bus with what the test set beforehand. The slot records the
 * options, then either sends an error or builds the raw bytes and the map describing them, replies
 * by hand and leaves the pipe to a writer thread. The destructor joins those threads, so a writer
 * blocked on a full pipe holds it up until the reader reads on or closes.
 */
#include "FakeKWin.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

FakeKWin::FakeKWin(QDBusConnection bus) : m_bus(std::move(bus)) {
    // A reader that stops reading ends a flood with EPIPE, not with the test process.
    std::signal(SIGPIPE, SIG_IGN);
}

FakeKWin::~FakeKWin() {
    for (std::thread& writer : m_writers)
        writer.join();
}

bool FakeKWin::start() {
    if (!m_bus.registerObject(QStringLiteral("/org/kde/KWin/ScreenShot2"), this,
                              QDBusConnection::ExportAllSlots))
        return false;
    // Without queueing for the name, start() fails at once when another connection already owns
    // it.
    return m_bus.interface()
               ->registerService(QStringLiteral("org.kde.KWin.ScreenShot2"),
                                 QDBusConnectionInterface::DontQueueService,
                                 QDBusConnectionInterface::DontAllowReplacement)
               .value() == QDBusConnectionInterface::ServiceRegistered;
}

QVariantMap FakeKWin::CaptureWorkspace(const QVariantMap& options,
                                       const QDBusUnixFileDescriptor& pipe) {
    m_calls.append(options);
    if (m_answer.error != Error::None) {
        sendErrorReply(m_answer.error == Error::NotAuthorized
                           ? QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized")
                           : QStringLiteral("org.kde.KWin.ScreenShot2.Error.Cancelled"),
                       QStringLiteral("refused by the test"));
        return {};
    }
    const QImage& picture = m_answer.picture;
    // A row of 40 bytes with a padding of 8 gives a stride of 48.
    const qsizetype stride = picture.bytesPerLine() + m_answer.padding;
    QByteArray bytes;
    for (int y = 0; y < picture.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(picture.constScanLine(y)),
                     picture.bytesPerLine());
        bytes.append(m_answer.padding, '\x7f');
    }
    // Only the bytes are cut: width, height and stride below still describe the whole picture.
    if (m_answer.cutAfter >= 0) bytes.truncate(m_answer.cutAfter);
    QVariantMap results{{QStringLiteral("type"), QStringLiteral("raw")},
                        {QStringLiteral("width"), uint(picture.width())},
                        {QStringLiteral("height"), uint(picture.height())},
                        {QStringLiteral("stride"), uint(stride)},
                        {QStringLiteral("format"), uint(picture.format())},
                        {QStringLiteral("scale"), 1.0}};
    results.insert(m_answer.described);
    // Keeps Qt from replying with the return value. The reply is made here, while message() still
    // refers to this call.
    setDelayedReply(true);
    const QDBusMessage reply = message().createReply(results);
    if (!m_answer.writeBeforeReply && m_answer.replyAfterMs <= 0) m_bus.send(reply);
    // The caller reads on this thread: the pixels go from another, as KWin writes them.
    const int fd = ::fcntl(pipe.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    m_writers.emplace_back([fd, bytes, flood = m_answer.flood] {
        // On a non-blocking pipe a full buffer would fail with EAGAIN and end the loop early.
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        bool open = true;
        for (qsizetype done = 0; open && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            open = n > 0;
            done += std::max<ssize_t>(n, 0);
        }
        static const QByteArray chunk(65536, '\x7f');
        // A flood of 100000 goes out as 65536 and 34464 bytes when no write falls short.
        for (qsizetype done = 0; open && done < flood;) {
            const ssize_t n = ::write(fd, chunk.constData(),
                                      size_t(std::min<qsizetype>(chunk.size(), flood - done)));
            open = n > 0;
            done += std::max<ssize_t>(n, 0);
        }
        ::close(fd);
    });
    // With this object as its context, the timer sends nothing once the object is gone.
    if (m_answer.replyAfterMs > 0)
        QTimer::singleShot(m_answer.replyAfterMs, this, [this, reply] { m_bus.send(reply); });
    else if (m_answer.writeBeforeReply)
        m_bus.send(reply);
    return {};
}
