// Mutter's display configuration read over the bus, from a mutter of the test's own on a private
// bus that sends its state in mutter's own message layout.
#include "PrivateBus.h"
#include "platform/screen/DesktopPicture.h"
#include "platform/screen/MutterDisplayConfig.h"

#include <QDBusConnectionInterface>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using namespace platform::mutter;

// Stands in for mutter on the private bus. A GetCurrentState call is answered from the state
// field, which the test fills before start() puts the object on the bus.
class FakeMutter final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Mutter.DisplayConfig")

public:
    // registerTypes() runs before the object is exported, since QtDBus cannot marshal the slot's
    // list types until they are registered.
    explicit FakeMutter(QDBusConnection bus) : m_bus(std::move(bus)) { registerTypes(); }
    // The object is exported before the name is claimed, so a client that sees the name also finds
    // the object. A name that another connection holds gives a result other than
    // ServiceRegistered, and so false.
    bool start() {
        return m_bus.registerObject(QStringLiteral("/org/gnome/Mutter/DisplayConfig"), this,
                                    QDBusConnection::ExportAllSlots) &&
               m_bus.interface()
                       ->registerService(QStringLiteral("org.gnome.Mutter.DisplayConfig"))
                       .value() == QDBusConnectionInterface::ServiceRegistered;
    }
    // Read without a lock on the mutter's thread, so it is filled before that thread starts and
    // left alone afterwards.
    State state;

public slots:
    // Qualified names: QtDBus finds the types by the names moc records.
    uint GetCurrentState(QList<platform::mutter::Monitor>& monitors,
                         QList<platform::mutter::LogicalMonitor>& logicalMonitors,
                         QVariantMap& properties) {
        monitors = state.monitors;
        logicalMonitors = state.logicalMonitors;
        properties = state.properties;
        // QtDBus sends the return value first and the reference parameters after it in order:
        // serial, monitors, logical monitors, properties.
        return state.serial;
    }

private:
    QDBusConnection m_bus;
};

TEST(MutterDisplayConfig, ReadsTheMonitorsAndTheirCurrentModes) {
    PrivateBus bus;
    ASSERT_TRUE(bus.running());
    const QDBusConnection program = bus.connect(QStringLiteral("program"));
    EXPECT_FALSE(currentState(program)) << "a state with no mutter on the bus";

    FakeMutter mutter(bus.connect(QStringLiteral("mutter")));
    const QVariantMap current{{QStringLiteral("is-current"), true}};
    mutter.state.serial = 7;
    mutter.state.monitors = {
        {QStringLiteral("Meta-0"),
         QStringLiteral("MetaProducts Inc."),
         QStringLiteral("MetaMonitor"),
         QStringLiteral("0x1234"),
         {{QStringLiteral("2560x2048@60"), 2560, 2048, 60.0, 2.0, {1.0, 2.0}, current}},
         {{QStringLiteral("display-name"), QStringLiteral("Virtual")}}}};
    mutter.state.logicalMonitors = {
        {0, 0, 2.0, 0, true, {{QStringLiteral("Meta-0"), {}, {}, {}}}, {}}};
    mutter.state.properties = {{QStringLiteral("layout-mode"), 2u}};
    ASSERT_TRUE(mutter.start());
    // Mutter answers from a process of its own while the program waits: here, a thread of its own.
    QThread mutterThread;
    mutter.moveToThread(&mutterThread);
    mutterThread.start();
    // Declared after the thread, so it runs before the thread's destructor, even when an ASSERT
    // leaves early. Destroying a QThread that still runs aborts the program.
    const auto stop = qScopeGuard([&] {
        mutterThread.quit();
        mutterThread.wait();
    });

    // This call holds up the test's thread until the answer comes, so the slot has to run on
    // mutterThread.
    const std::optional<State> state = currentState(program);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->serial, 7u);
    ASSERT_EQ(state->monitors.size(), 1);
    EXPECT_EQ(state->monitors[0].connector, QStringLiteral("Meta-0"));
    ASSERT_EQ(state->monitors[0].modes.size(), 1);
    EXPECT_EQ(state->monitors[0].modes[0].supportedScales, (QList<double>{1.0, 2.0}));
    ASSERT_EQ(state->logicalMonitors.size(), 1);
    EXPECT_EQ(state->logicalMonitors[0].scale, 2.0);
    EXPECT_EQ(state->properties.value(QStringLiteral("layout-mode")).toUInt(), 2u);
    const QList<platform::MonitorMode> modes = platform::MonitorModesOf(*state);
    ASSERT_EQ(modes.size(), 1);
    // Modes are in device pixels: the logical monitor's scale of 2.0 does not halve 2560x2048 to
    // 1280x1024.
    EXPECT_EQ(modes[0].devicePixels, QSize(2560, 2048));
}

} // namespace

#include "platform_mutter_display_config_test.moc"
