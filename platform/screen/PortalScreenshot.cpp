/*
 * Asks the desktop portal over D-Bus for a picture of the whole desktop and loads the file its
 * answer names. The call's own reply brings only the path of a request object; the picture's URI
 * follows in a Response signal from that object, so take() subscribes to the signal before it
 * calls, then waits in a local event loop. A reply error, the portal leaving the bus or a timer
 * can also end that wait, with the result left in the catcher's answer. LoadPortalPicture checks
 * and decodes the file, which is removed only after that has succeeded.
 */
#include "platform/screen/PortalScreenshot.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString ResponseSignal = QStringLiteral("Response");

// Response codes of org.freedesktop.portal.Request.
constexpr uint ResponseSuccess = 0;
constexpr uint ResponseCancelled = 1;

using Outcome = PortalScreenshotResult::Outcome;

PortalScreenshotResult failure(Outcome outcome, const QString& reason) {
    PortalScreenshotResult result;
    result.outcome = outcome;
    result.reason = reason;
    return result;
}

// The clock the kernel stamps files with: a file made after this moment has a time at or after it.
timespec fileClockNow() {
    timespec now{};
    // The fine clock runs ahead of these stamps by up to a tick, so with it a file made just after
    // the request could seem older and would be kept.
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}

// Seconds decide, nanoseconds only break a tie: against 100 s 500 ns, 100 s 499 ns is earlier and
// 101 s 0 ns is not. Equal times pass, as both may fall in one tick of the coarse clock.
bool notBefore(const statx_timestamp& t, const timespec& since) {
    return t.tv_sec > since.tv_sec || (t.tv_sec == since.tv_sec && t.tv_nsec >= since.tv_nsec);
}

// The portal saves each picture it takes in the user's folders (GNOME and KDE keep a new file per
// request): once read, that file is removed, so a colour pick keeps no picture of the screen. Only
// a file that is plainly this request's own goes: an ordinary file (not a link) of this user's,
// made since the request started. Anything else the answer names stays where it is.
void removeRequestPicture(const QString& uri, const timespec& requestStarted) {
    const QUrl url(uri);
    if (!url.isLocalFile()) return;
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    struct statx st {};
    // AT_SYMLINK_NOFOLLOW describes a link itself rather than its target, so the type check below
    // turns links away.
    if (statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW,
              STATX_TYPE | STATX_UID | STATX_BTIME | STATX_MTIME, &st) != 0)
        return;
    if (!S_ISREG(st.stx_mode) || st.stx_uid != geteuid()) return;
    // Made: born, where the file system keeps a birth time; else last written.
    const statx_timestamp& made = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
    if (!notBefore(made, requestStarted)) return;
    if (unlink(path.constData()) != 0)
        qInfo("hueloom: the desktop's picture %s stays: %s", path.constData(),
              std::strerror(errno));
}

// Receives the request's Response signal. QtDBus delivers signals only to named slots, hence the
// one old-style slot.
class ResponseCatcher final : public QObject {
    Q_OBJECT

public:
    explicit ResponseCatcher(timespec requestStarted) : m_requestStarted(requestStarted) {}
    // Empty while the request is open; take()'s own handlers write it too, and take() returns it.
    std::optional<PortalScreenshotResult> answer;

signals:
    void answered();

public slots:
    void onResponse(uint response, const QVariantMap& results) {
        // Once the request has a result, a later Response neither replaces it nor loads a file.
        if (answer) return;
        if (response != ResponseSuccess)
            answer = failure(response == ResponseCancelled ? Outcome::Cancelled : Outcome::Refused,
                             QStringLiteral("the portal answered %1").arg(response));
        else {
            // An answer without a uri gives an empty string here, which LoadPortalPicture refuses
            // as not local.
            const QString uri = results.value(QStringLiteral("uri")).toString();
            answer = LoadPortalPicture(uri);
            if (answer->outcome == Outcome::Taken) removeRequestPicture(uri, m_requestStarted);
        }
        emit answered();
    }

private:
    timespec m_requestStarted;
};

QString newToken() {
    // Unique among this connection's open requests; letters and digits only, as path elements want.
    return QStringLiteral("hueloom%1").arg(QRandomGenerator::global()->generate());
}

} // namespace

// For ":1.42" and "hueloom7" this gives /org/freedesktop/portal/desktop/request/1_42/hueloom7: a
// path element may hold neither colon nor dot.
QString PortalRequestPath(const QString& uniqueName, const QString& token) {
    QString sender = uniqueName;
    if (sender.startsWith(QLatin1Char(':'))) sender.remove(0, 1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

PortalScreenshotResult LoadPortalPicture(const QString& uri) {
    using Reason = PictureRefusal::Reason;
    const auto refused = [](PictureRefusal refusal, const QString& reason) {
        PortalScreenshotResult result = failure(Outcome::BadPicture, reason);
        result.refusal = std::move(refusal);
        return result;
    };
    const QUrl url(uri);
    if (!url.isValid() || !url.isLocalFile())
        return refused({Reason::NotLocal, uri},
                       QStringLiteral("not a local file: \"%1\"").arg(uri));
    const QString path = url.toLocalFile();
    // Checked on the file as opened, so nothing can be put in its place between the check and the
    // read; a pipe opens without waiting for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since building the strings below may change errno.
        const int error = errno;
        // O_NOFOLLOW makes open fail with ELOOP when the path's last part is a link; links among
        // its directories are still followed.
        if (error == ELOOP)
            return refused({Reason::NotOrdinary, path},
                           QStringLiteral("a link, not an ordinary file: %1").arg(path));
        return refused({Reason::Unreadable, path, 0, 0, error},
                       QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(error))));
    }
    QFile file;
    // Once opened, the file owns the descriptor and closes it on every later return; a failed open
    // has not taken it, hence the close by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refused({Reason::Unreadable, path, 0, 0, EIO},
                       QStringLiteral("%1: %2").arg(path, file.errorString()));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return refused({Reason::NotOrdinary, path},
                       QStringLiteral("not an ordinary file: %1").arg(path));
    if (st.st_uid != ::geteuid())
        return refused({Reason::NotOwned, path, uint(st.st_uid)},
                       QStringLiteral("%1 belongs to user %2").arg(path).arg(st.st_uid));
    // A file of exactly 268435456 bytes still passes. The size is checked before decoding, so an
    // oversized file is never read.
    if (st.st_size > kMaxPortalPictureBytes)
        return refused({Reason::TooLarge, path, 0, qint64(st.st_size)},
                       QStringLiteral("%1: %2 bytes").arg(path).arg(qint64(st.st_size)));
    QImageReader reader(&file);
    QImage image = reader.read();
    if (image.isNull())
        return refused({Reason::NotAPicture, path},
                       QStringLiteral("%1: %2").arg(path, reader.errorString()));
    PortalScreenshotResult result;
    result.outcome = Outcome::Taken;
    // RGB32 carries no alpha, so callers get opaque 32-bit pixels whatever format the file had.
    result.image = image.convertToFormat(QImage::Format_RGB32);
    return result;
}

PortalScreenshot::PortalScreenshot(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool PortalScreenshot::available() const {
    if (!m_bus.isConnected()) return false;
    QDBusConnectionInterface* bus = m_bus.interface();
    if (!bus) return false;
    if (bus->isServiceRegistered(PortalService).value()) return true;
    return bus->activatableServiceNames().value().contains(PortalService);
}

PortalScreenshotResult PortalScreenshot::take(std::chrono::milliseconds answerTimeout,
                                              Dialog dialog) {
    if (!m_bus.isConnected()) return failure(Outcome::NoPortal, QStringLiteral("no session bus"));

    // The time is read before the call is sent, so that a picture made for this request is not
    // taken for an older file. The catcher must outlive the loop and the handlers below, which
    // hold it by reference, so it is declared first.
    ResponseCatcher catcher(fileClockNow());
    QString subscribed;
    // Listens on one path at a time and remembers it in subscribed, so the disconnect after the
    // wait names the right one.
    auto subscribe = [&](const QString& path) {
        if (!subscribed.isEmpty())
            m_bus.disconnect(PortalService, subscribed, RequestInterface, ResponseSignal, &catcher,
                             SLOT(onResponse(uint, QVariantMap)));
        subscribed = path;
        return m_bus.connect(PortalService, path, RequestInterface, ResponseSignal, &catcher,
                             SLOT(onResponse(uint, QVariantMap)));
    };
    const QString token = newToken();
    if (!subscribe(PortalRequestPath(m_bus.baseService(), token)))
        return failure(Outcome::NoPortal, m_bus.lastError().message());

    QDBusMessage call = QDBusMessage::createMethodCall(
        PortalService, PortalObject, ScreenshotInterface, QStringLiteral("Screenshot"));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("interactive"), dialog == Dialog::Desktops}};
    call << QString() << options;

    QEventLoop loop;
    QObject::connect(&catcher, &ResponseCatcher::answered, &loop, &QEventLoop::quit);
    QDBusPendingCallWatcher pending(m_bus.asyncCall(call));
    QObject::connect(&pending, &QDBusPendingCallWatcher::finished, &loop, [&] {
        const QDBusPendingReply<QDBusObjectPath> reply = pending;
        if (reply.isError()) {
            catcher.answer = failure(Outcome::NoPortal, reply.error().message());
            loop.quit();
            return;
        }
        // A portal older than handle_token makes up its own path: follow it there.
        const QString handle = reply.value().path();
        // An answer that is already in needs no new subscription. If subscribing fails, no
        // Response could be heard, so the wait ends now instead of at the timeout.
        if (handle != subscribed && !catcher.answer && !subscribe(handle)) {
            catcher.answer = failure(Outcome::NoPortal, m_bus.lastError().message());
            loop.quit();
        }
    });
    // Without this, a portal that crashes during the request would hold the caller until the timer
    // runs out.
    QDBusServiceWatcher leaving(PortalService, m_bus, QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(&leaving, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
        if (!catcher.answer)
            catcher.answer = failure(Outcome::NoAnswer, QStringLiteral("the portal left the bus"));
        loop.quit();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
        if (!catcher.answer)
            catcher.answer =
                failure(Outcome::NoAnswer, QStringLiteral("no answer from the portal"));
        loop.quit();
    });
    // One limit for the whole wait, dialogs included: two minutes by default (120000 ms).
    guard.start(answerTimeout);

    // A quit() before exec() is lost, so an answer already there must skip the loop, or the wait
    // would last until the timer.
    if (!catcher.answer) loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_bus.disconnect(PortalService, subscribed, RequestInterface, ResponseSignal, &catcher,
                     SLOT(onResponse(uint, QVariantMap)));
    // The loop can also end with no answer, when the application itself is told to quit.
    return catcher.answer.value_or(
        failure(Outcome::NoAnswer, QStringLiteral("no answer from the portal")));
}

} // namespace platform

#include "PortalScreenshot.moc"
