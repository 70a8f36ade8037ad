#include "platform/screen/DisplayCheck.h"

#include <optional>
#include <wayland-client-core.h>

namespace platform {

namespace {

// The plug-in a Linux build of Qt uses when nothing names another.
const QString kDefaultPlatform = QStringLiteral("xcb");
const QString kX11Platform = QStringLiteral("xcb");
const QString kWaylandPrefix = QStringLiteral("wayland");

bool isWayland(const QString& platform) {
    return platform.startsWith(kWaylandPrefix);
}

// The value of Qt's own option (-name value, or --name value) where given; the last one counts.
std::optional<QString> qtOptionValue(const QStringList& arguments, const QString& option) {
    std::optional<QString> value;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        QString argument = arguments[i];
        if (argument.startsWith(QLatin1String("--"))) argument.remove(0, 1);
        if (argument == u'-' + option) value = arguments[++i];
    }
    return value;
}

bool waylandAnswers() {
    // A socket handed over by the compositor is taken by the first connection: Qt's must be it.
    if (qEnvironmentVariableIsSet("WAYLAND_SOCKET")) return true;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return false;
    wl_display_disconnect(display);
    return true;
}

QString waylandSocketName() {
    const QString named = qEnvironmentVariable("WAYLAND_DISPLAY");
    return named.isEmpty() ? QStringLiteral("wayland-0") : named;
}

} // namespace

PlatformEnvironment CurrentPlatformEnvironment() {
    return {qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("XDG_SESSION_TYPE"),
            qEnvironmentVariableIsSet("DISPLAY"), qEnvironmentVariableIsSet("WAYLAND_DISPLAY")};
}

QStringList QtPlatformCandidates(const QStringList& arguments,
                                 const PlatformEnvironment& environment) {
    // Qt 6's own choice: an X server named in DISPLAY, a Wayland compositor before it where one is
    // named or the session is a Wayland one, the default last; QT_QPA_PLATFORM, then -platform,
    // replace the whole list.
    QString chosen;
    if (const std::optional<QString> option =
            qtOptionValue(arguments, QStringLiteral("platform"))) {
        chosen = *option;
    } else if (!environment.qpaPlatform.isEmpty()) {
        chosen = environment.qpaPlatform;
    } else {
        QStringList order;
        if (environment.display) order << kX11Platform;
        if (environment.waylandDisplay || environment.sessionType == QLatin1String("wayland"))
            order.prepend(kWaylandPrefix);
        if (!order.contains(kDefaultPlatform)) order << kDefaultPlatform;
        chosen = order.join(u';');
    }
    QStringList candidates;
    for (const QString& entry : chosen.split(u';', Qt::SkipEmptyParts))
        candidates << entry.section(u':', 0, 0).toLower();
    return candidates;
}

DisplayProblem CheckDisplay(DisplayUse use, const QStringList& arguments) {
    DisplayProblem problem;
    for (const QString& platform : QtPlatformCandidates(arguments, CurrentPlatformEnvironment())) {
        if (platform == kX11Platform) {
            const QString display = qtOptionValue(arguments, QStringLiteral("display"))
                                        .value_or(qEnvironmentVariable("DISPLAY"));
            if (detail::x11DisplayAnswers(display)) return {};
            problem.unreachable.append({platform, display});
        } else if (isWayland(platform)) {
            if (waylandAnswers()) return {};
            problem.unreachable.append({platform, waylandSocketName()});
        } else {
            // Qt starts it whatever the environment holds; only the desktop is missing.
            if (use == DisplayUse::Window) return {};
            problem.reason = DisplayProblem::Reason::NoDesktop;
            problem.platform = platform;
            problem.unreachable.clear();
            return problem;
        }
    }
    problem.reason = DisplayProblem::Reason::Unreachable;
    return problem;
}

} // namespace platform
