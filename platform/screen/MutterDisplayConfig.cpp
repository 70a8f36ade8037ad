/*
 * Asks mutter over D-Bus for its display state and reduces it to a list of connectors with the
 * pixel size each one shows now. currentState() makes the call and checks the reply's signature
 * before anything is read; the >> operators then unpack the nested structures, and
 * MonitorModesOf() joins monitors with logical monitors to account for rotation. The << operators
 * write the same layouts, so both directions and the signature must change together. Failure comes
 * out as an empty optional, and from MonitorModes() as an empty list.
 */
#include "platform/screen/MutterDisplayConfig.h"

#include "platform/screen/DesktopPicture.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>

namespace platform {

namespace mutter {

namespace {
const QString Service = QStringLiteral("org.gnome.Mutter.DisplayConfig");
const QString Object = QStringLiteral("/org/gnome/Mutter/DisplayConfig");
constexpr int AnswerTimeoutMs = 2000;
// Four arguments: a number, two arrays of structures and a dictionary. The operators below depend
// on this exact layout; (siiddada{sv}), for instance, is a Mode from id to properties.
const QLatin1String StateSignature("ua((ssss)a(siiddada{sv})a{sv})a(iiduba(ssss)a{sv})a{sv}");
} // namespace

// The static's initialiser runs once, however often this is called. Element types are registered
// besides their lists, because QtDBus needs an element's signature to write an array of it.
void registerTypes() {
    static const bool registered = [] {
        qDBusRegisterMetaType<Mode>();
        qDBusRegisterMetaType<QList<Mode>>();
        qDBusRegisterMetaType<Monitor>();
        qDBusRegisterMetaType<QList<Monitor>>();
        qDBusRegisterMetaType<MonitorIdentity>();
        qDBusRegisterMetaType<QList<MonitorIdentity>>();
        qDBusRegisterMetaType<LogicalMonitor>();
        qDBusRegisterMetaType<QList<LogicalMonitor>>();
        return true;
    }();
    Q_UNUSED(registered);
}

std::optional<State> currentState(QDBusConnection bus) {
    // Asking the bus first avoids a blocking call to a name nobody owns. A failed query yields
    // false and ends here too.
    if (!bus.isConnected() || !bus.interface() ||
        !bus.interface()->isServiceRegistered(Service).value())
        return std::nullopt;
    registerTypes();
    const QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Object, Service, QStringLiteral("GetCurrentState"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, AnswerTimeoutMs);
    // An exact signature match guarantees four arguments of the expected types, so the indexing
    // and extraction below need no checks of their own.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != StateSignature) {
        qInfo("hueloom: no display configuration from mutter: %s %s",
              qPrintable(reply.errorMessage()), qPrintable(reply.signature()));
        return std::nullopt;
    }
    const QList<QVariant> args = reply.arguments();
    State state;
    state.serial = args[0].toUInt();
    // Structured arguments arrive still packed in a QDBusArgument and are unpacked by the
    // operators below; the plain number above needs no unpacking.
    args[1].value<QDBusArgument>() >> state.monitors;
    args[2].value<QDBusArgument>() >> state.logicalMonitors;
    args[3].value<QDBusArgument>() >> state.properties;
    return state;
}

// Each extraction moves the stream on, so the fields must be read in the order of the message, not
// merely all be present.
const QDBusArgument& operator>>(const QDBusArgument& in, Mode& mode) {
    in.beginStructure();
    in >> mode.id >> mode.width >> mode.height >> mode.refreshRate >> mode.preferredScale >>
        mode.supportedScales >> mode.properties;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const Mode& mode) {
    out.beginStructure();
    out << mode.id << mode.width << mode.height << mode.refreshRate << mode.preferredScale
        << mode.supportedScales << mode.properties;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, MonitorIdentity& identity) {
    in.beginStructure();
    in >> identity.connector >> identity.vendor >> identity.product >> identity.serial;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const MonitorIdentity& identity) {
    out.beginStructure();
    out << identity.connector << identity.vendor << identity.product << identity.serial;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Monitor& monitor) {
    in.beginStructure();
    // On the wire the four names form a structure of their own inside the monitor, while Monitor
    // keeps them flat; reading them straight into Monitor would miss that nesting.
    MonitorIdentity identity;
    in >> identity >> monitor.modes >> monitor.properties;
    monitor.connector = identity.connector;
    monitor.vendor = identity.vendor;
    monitor.product = identity.product;
    monitor.serial = identity.serial;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const Monitor& monitor) {
    out.beginStructure();
    out << MonitorIdentity{monitor.connector, monitor.vendor, monitor.product, monitor.serial}
        << monitor.modes << monitor.properties;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, LogicalMonitor& monitor) {
    in.beginStructure();
    in >> monitor.x >> monitor.y >> monitor.scale >> monitor.transform >> monitor.primary >>
        monitor.monitors >> monitor.properties;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const LogicalMonitor& monitor) {
    out.beginStructure();
    out << monitor.x << monitor.y << monitor.scale << monitor.transform << monitor.primary
        << monitor.monitors << monitor.properties;
    out.endStructure();
    return out;
}

} // namespace mutter

// Gives the current mode's size as the desktop is turned: 3840x2160 under transform 1 becomes
// 2160x3840, under transform 2 it stays. Monitors are matched to logical monitors by connector
// alone.
QList<MonitorMode> MonitorModesOf(const mutter::State& state) {
    QList<MonitorMode> modes;
    for (const mutter::Monitor& monitor : state.monitors) {
        for (const mutter::Mode& mode : monitor.modes) {
            // A mode without the key counts as not current, so a monitor with no current mode adds
            // nothing to the list.
            if (!mode.properties.value(QStringLiteral("is-current")).toBool()) continue;
            QSize pixels(mode.width, mode.height);
            for (const mutter::LogicalMonitor& logical : state.logicalMonitors)
                for (const mutter::MonitorIdentity& identity : logical.monitors)
                    if (identity.connector == monitor.connector && logical.transform % 2 == 1)
                        pixels.transpose();
            modes.append({monitor.connector, pixels});
        }
    }
    return modes;
}

QList<MonitorMode> MonitorModes() {
    const std::optional<mutter::State> state = mutter::currentState();
    return state ? MonitorModesOf(*state) : QList<MonitorMode>();
}

} // namespace platform
