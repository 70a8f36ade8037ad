/*
 * Answers a screenshot request in the portal's two steps: a method reply that carries the
 * request's path, and a Response signal sent from that path. Each call is recorded and announced
 * through asked before either message leaves. The chosen Answer decides the path, the result and
 * the order of the two messages, so a test can check that a caller copes with each order.
 */
#include "FakePortal.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>
#include <QUrl>

namespace {

// The documented request path: the caller's unique name without its colon, dots as underscores.
QString requestPath(QString sender, const QString& token) {
    // Sender ":1.42" and token "t1" end the path with "1_42/t1".
    sender.remove(QLatin1Char(':')).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') +
           token;
}

} // namespace

FakePortal::FakePortal(QDBusConnection bus) : m_bus(std::move(bus)) {}

bool FakePortal::start() {
    if (!m_bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), this,
                              QDBusConnection::ExportAllSlots))
        return false;
    return m_bus.interface()
               ->registerService(QStringLiteral("org.freedesktop.portal.Desktop"),
                                 QDBusConnectionInterface::DontQueueService,
                                 QDBusConnectionInterface::DontAllowReplacement)
               .value() == QDBusConnectionInterface::ServiceRegistered;
}

QDBusObjectPath FakePortal::Screenshot(const QString& parent_window, const QVariantMap& options) {
    const QString sender = message().service();
    m_calls.append({sender, parent_window, options});
    const bool dialog = options.value(QStringLiteral("interactive")).toBool();
    // A copy, so that a slot connected to asked can set the next answer without changing this one.
    // Without a dialog answer, interactive requests get the ordinary one.
    const Answer answer = dialog && m_dialogAnswer ? *m_dialogAnswer : m_answer;
    if (!answer.save.isNull()) answer.save.save(QUrl(answer.uri).toLocalFile(), "PNG");
    emit asked(m_calls.back());
    ++m_requests;
    // The counter keeps made-up paths distinct: the first request gets "fake1", the second
    // "fake2".
    const QString token = answer.ownPath ? QStringLiteral("fake%1").arg(m_requests)
                                         : options.value(QStringLiteral("handle_token")).toString();
    const QDBusObjectPath handle(requestPath(sender, token));

    setDelayedReply(true);
    const QDBusMessage reply = message().createReply(QVariant::fromValue(handle));
    // Addressed to the caller alone, not broadcast to the whole bus.
    QDBusMessage response = QDBusMessage::createTargetedSignal(
        sender, handle.path(), QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"));
    QVariantMap results;
    if (answer.response == 0) results.insert(QStringLiteral("uri"), answer.uri);
    response << answer.response << results;

    // beforeReply takes precedence over delayMs, and silent over both: the caller then gets its
    // handle but no Response.
    if (answer.beforeReply && !answer.silent) m_bus.send(response);
    m_bus.send(reply);
    if (answer.silent || answer.beforeReply) return handle;
    // With this as the timer's context, a response still pending is dropped when the fake is
    // destroyed.
    if (answer.delayMs > 0)
        QTimer::singleShot(answer.delayMs, this, [this, response] { m_bus.send(response); });
    else
        m_bus.send(response);
    return handle;
}
