#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A bus daemon of the test's own, with nothing it could start by itself: the real desktop services
// (the portal, the compositor's) must not answer in the fakes' place.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // A connection of its own: the program and each fake service are clients of the bus.
    QDBusConnection connect(const QString& name);
    bool running() const { return !m_address.isEmpty(); }
    // For the program's own session bus (DBUS_SESSION_BUS_ADDRESS), set before its first use.
    const QString& address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};
