#include "platform/screen/KWinScreenshot.h"

#include "platform/screen/DesktopPicture.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariantMap>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

const QString KWinService = QStringLiteral("org.kde.KWin.ScreenShot2");
const QString KWinObject = QStringLiteral("/org/kde/KWin/ScreenShot2");
const QString KWinInterface = QStringLiteral("org.kde.KWin.ScreenShot2");
const QString NotAuthorizedError = QStringLiteral("org.kde.KWin.ScreenShot2.Error.NoAuthorized");

using Outcome = KWinScreenshotResult::Outcome;

KWinScreenshotResult failure(Outcome outcome, const QString& reason) {
    KWinScreenshotResult result;
    result.outcome = outcome;
    result.reason = reason;
    return result;
}

// The one end of a pipe this side keeps.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor twice, and by the second time its number may belong
    // to another file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// What the reply says of the picture written to the pipe.
struct RawPicture {
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    QImage::Format format = QImage::Format_Invalid;
};

// Room for a row's alignment beyond its pixels (graphics buffers align rows to as much as 256).
constexpr qsizetype kRowAlignmentRoom = 256;
// The widest pixel of any image format: four 32-bit floating-point channels.
constexpr qsizetype kWidestPixelBytes = 16;

// The picture the reply describes, when it is one of the screens: no size beyond theirs (in
// device pixels, all screens' union) and no row longer than its pixels need, checked before
// anything is allocated, since the reply says what it likes.
std::optional<RawPicture> rawPicture(const QVariantMap& results, QSize largest) {
    if (results.value(QStringLiteral("type")).toString() != QLatin1String("raw"))
        return std::nullopt;
    const qint64 width = results.value(QStringLiteral("width")).toLongLong();
    const qint64 height = results.value(QStringLiteral("height")).toLongLong();
    const qint64 stride = results.value(QStringLiteral("stride")).toLongLong();
    const uint format = results.value(QStringLiteral("format")).toUInt();
    if (format == 0 || format >= uint(QImage::NImageFormats)) return std::nullopt;
    const int depth = QImage::toPixelFormat(QImage::Format(format)).bitsPerPixel();
    if (width <= 0 || height <= 0 || width > largest.width() || height > largest.height() ||
        depth <= 0)
        return std::nullopt;
    const qint64 rowBytes = (width * depth + 7) / 8;
    if (stride < rowBytes || stride > rowBytes + kRowAlignmentRoom) return std::nullopt;
    return RawPicture{int(width), int(height), qsizetype(stride), QImage::Format(format)};
}

// The screens now, as Qt has them.
QSize largestWorkspace() {
    QList<ScreenArea> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->devicePixelRatio()});
    return DesktopDeviceBound(screens);
}

} // namespace

KWinScreenshot::KWinScreenshot(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool KWinScreenshot::offered() const {
    if (!m_bus.isConnected() || !m_bus.interface()) return false;
    // Tells only that the service is on the bus; whether this program may use it shows in the
    // reply to a capture.
    return m_bus.interface()->isServiceRegistered(KWinService).value();
}

KWinScreenshotResult KWinScreenshot::captureWorkspace(std::chrono::milliseconds timeout) {
    if (!m_bus.isConnected()) return failure(Outcome::NotOffered, QStringLiteral("no session bus"));
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return failure(Outcome::Failed,
                       QStringLiteral("no pipe: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    Fd reading(ends[0]);
    QByteArray data;
    std::optional<RawPicture> raw;
    std::optional<KWinScreenshotResult> ended;
    QEventLoop loop;
    const QSize largest = largestWorkspace();
    const auto whole = [&] { return raw && data.size() >= raw->stride * raw->height; };
    // Until the reply says which picture comes, no more than the largest one of the screens can.
    const qsizetype mostBeforeReply =
        (qsizetype(largest.width()) * kWidestPixelBytes + kRowAlignmentRoom) * largest.height();

    {
        // The bus message holds the writing end only while it goes out: once KWin is done with its
        // copy, the pipe ends.
        QDBusUnixFileDescriptor writing;
        writing.giveFileDescriptor(ends[1]);
        QDBusMessage call = QDBusMessage::createMethodCall(KWinService, KWinObject, KWinInterface,
                                                           QStringLiteral("CaptureWorkspace"));
        const QVariantMap options{{QStringLiteral("include-cursor"), false},
                                  {QStringLiteral("native-resolution"), true},
                                  // The program's own windows are part of what the user sees.
                                  {QStringLiteral("hide-caller-windows"), false}};
        call << options << QVariant::fromValue(writing);
        auto* pending =
            new QDBusPendingCallWatcher(m_bus.asyncCall(call, int(timeout.count())), &loop);
        QObject::connect(pending, &QDBusPendingCallWatcher::finished, &loop, [&, pending] {
            const QDBusPendingReply<QVariantMap> reply = *pending;
            if (reply.isError()) {
                const QDBusError error = reply.error();
                ended = failure(error.name() == NotAuthorizedError           ? Outcome::NotAllowed
                                : error.type() == QDBusError::ServiceUnknown ? Outcome::NotOffered
                                                                             : Outcome::Failed,
                                error.message());
            } else if (!(raw = rawPicture(reply.value(), largest))) {
                ended = failure(Outcome::Failed,
                                QStringLiteral("KWin described no raw picture of the screens "
                                               "(at most %1x%2 device pixels)")
                                    .arg(largest.width())
                                    .arg(largest.height()));
            }
            // The call keeps what it sent, the pipe's writing end among it: let it go, so the pipe
            // ends when KWin is done writing.
            pending->deleteLater();
            loop.quit();
        });
    }

    QSocketNotifier readable(reading.get(), QSocketNotifier::Read);
    QObject::connect(&readable, &QSocketNotifier::activated, &loop, [&] {
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(reading.get(), chunk, sizeof chunk);
            if (n > 0) {
                const qsizetype most = raw ? raw->stride * raw->height : mostBeforeReply;
                if (data.size() + n > most && !raw) {
                    ended =
                        failure(Outcome::Failed,
                                QStringLiteral("KWin wrote more than a picture of the screens"));
                    readable.setEnabled(false);
                    loop.quit();
                    break;
                }
                // What comes after the picture is not kept.
                data.append(chunk,
                            std::min<qsizetype>(n, std::max<qsizetype>(most - data.size(), 0)));
                if (whole()) break;
                continue;
            }
            if (n == 0) { // every writing end closed: all that will come has come
                readable.setEnabled(false);
                loop.quit();
            } else if (errno != EAGAIN && errno != EINTR) {
                ended = failure(Outcome::Failed, QString::fromLocal8Bit(strerror(errno)));
                loop.quit();
            }
            break;
        }
        if (whole()) loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        ended = failure(Outcome::Failed, QStringLiteral("no picture from KWin in time"));
        loop.quit();
    });
    guard.start(timeout);
    // Both the answer and the whole picture are awaited: KWin may write before or after it answers.
    while (!ended && !whole() && !(raw && !readable.isEnabled()))
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (ended) return *ended;
    if (!whole())
        return failure(Outcome::Failed, QStringLiteral("KWin sent %1 of %2 bytes")
                                            .arg(data.size())
                                            .arg(raw ? raw->stride * raw->height : 0));
    const QImage view(reinterpret_cast<const uchar*>(data.constData()), raw->width, raw->height,
                      raw->stride, raw->format);
    KWinScreenshotResult result;
    result.outcome = Outcome::Taken;
    // The view lies over the buffer read: the picture must own its pixels, even in the same format.
    result.image = view.format() == QImage::Format_RGB32
                       ? view.copy()
                       : view.convertToFormat(QImage::Format_RGB32);
    return result;
}

} // namespace platform
