#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>

// Mutter's own account of its monitors (org.gnome.Mutter.DisplayConfig), as GetCurrentState sends
// it: the types mirror the message, so a test's fake sends what mutter sends.
namespace platform::mutter {

struct Mode {
    QString id;
    int width = 0;
    int height = 0;
    double refreshRate = 0;
    double preferredScale = 1;
    QList<double> supportedScales;
    QVariantMap properties; // "is-current" (b) among them
};

struct Monitor {
    QString connector, vendor, product, serial;
    QList<Mode> modes;
    QVariantMap properties;
};

struct MonitorIdentity {
    QString connector, vendor, product, serial;
};

struct LogicalMonitor {
    int x = 0;
    int y = 0;
    double scale = 1;
    uint transform = 0; // 1, 3, 5 and 7 turn the monitor a quarter
    bool primary = false;
    QList<MonitorIdentity> monitors;
    QVariantMap properties;
};

struct State {
    uint serial = 0;
    QList<Monitor> monitors;
    QList<LogicalMonitor> logicalMonitors;
    QVariantMap properties;
};

// Registers the types with QtDBus; safe to call more than once.
void registerTypes();

// The state mutter is in; nothing when no mutter answers on the bus.
std::optional<State> currentState(QDBusConnection bus = QDBusConnection::sessionBus());

const QDBusArgument& operator>>(const QDBusArgument& in, Mode& mode);
QDBusArgument& operator<<(QDBusArgument& out, const Mode& mode);
const QDBusArgument& operator>>(const QDBusArgument& in, Monitor& monitor);
QDBusArgument& operator<<(QDBusArgument& out, const Monitor& monitor);
const QDBusArgument& operator>>(const QDBusArgument& in, MonitorIdentity& identity);
QDBusArgument& operator<<(QDBusArgument& out, const MonitorIdentity& identity);
const QDBusArgument& operator>>(const QDBusArgument& in, LogicalMonitor& monitor);
QDBusArgument& operator<<(QDBusArgument& out, const LogicalMonitor& monitor);

} // namespace platform::mutter

Q_DECLARE_METATYPE(platform::mutter::Mode)
Q_DECLARE_METATYPE(platform::mutter::Monitor)
Q_DECLARE_METATYPE(platform::mutter::MonitorIdentity)
Q_DECLARE_METATYPE(platform::mutter::LogicalMonitor)
