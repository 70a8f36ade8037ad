// Which platform plug-ins Qt would try, worked out before Qt starts, and the check that connects to
// their displays first: a display nobody answers on, or a platform that shows no desktop, is told
// as a reason instead of Qt's abort.
#include "platform/screen/DisplayCheck.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using platform::DisplayProblem;
using platform::DisplayUse;
using platform::PlatformEnvironment;

// The order seen from Qt 6.4 itself with QT_LOGGING_RULES=qt.qpa.plugin=true ("init_platform
// called with pluginNamesWithArguments ...").
TEST(QtPlatformCandidates, FollowQtsOwnOrder) {
    const struct {
        const char* name;
        QStringList arguments;
        PlatformEnvironment environment;
        QStringList candidates;
    } cases[] = {
        {"nothing set: the built-in default", {}, {}, {"xcb"}},
        {"an X server named", {}, {{}, {}, true, false}, {"xcb"}},
        {"a Wayland socket named", {}, {{}, {}, false, true}, {"wayland", "xcb"}},
        {"both named: Wayland first", {}, {{}, {}, true, true}, {"wayland", "xcb"}},
        {"a Wayland session", {}, {{}, "wayland", true, false}, {"wayland", "xcb"}},
        {"an X11 session", {}, {{}, "x11", true, false}, {"xcb"}},
        {"QT_QPA_PLATFORM replaces the list",
         {},
         {"offscreen", "wayland", true, true},
         {"offscreen"}},
        {"its list, arguments cut, case folded",
         {},
         {"Wayland-EGL:foo=1;;vnc:size=800x600", {}, true, false},
         {"wayland-egl", "vnc"}},
        {"-platform over everything",
         {"--pick", "-platform", "minimal"},
         {"xcb", {}, true, false},
         {"minimal"}},
        {"--platform, the last one counts",
         {"--platform", "xcb", "--platform", "offscreen"},
         {},
         {"offscreen"}},
        {"-platform without a value is no choice",
         {"-platform"},
         {"vnc", {}, false, false},
         {"vnc"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::QtPlatformCandidates(c.arguments, c.environment), c.candidates)
            << c.name;
}

// Sets the variables Qt reads for the test's scope, and puts the old values back.
class Environment {
public:
    Environment(std::initializer_list<std::pair<const char*, std::optional<QByteArray>>> values) {
        for (const auto& [name, value] : values) {
            m_old.push_back({name, qEnvironmentVariableIsSet(name)
                                       ? std::optional<QByteArray>(qgetenv(name))
                                       : std::nullopt});
            set(name, value);
        }
    }
    ~Environment() {
        for (const auto& [name, value] : m_old)
            set(name, value);
    }

private:
    static void set(const char* name, const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    std::vector<std::pair<const char*, std::optional<QByteArray>>> m_old;
};

TEST(CheckDisplay, NamesEachDisplayNobodyAnswersOnInQtsOrder) {
    QTemporaryDir runtime; // a runtime folder with no compositor's socket in it
    const Environment environment{{"QT_QPA_PLATFORM", std::nullopt},
                                  {"XDG_SESSION_TYPE", std::nullopt},
                                  {"XDG_RUNTIME_DIR", runtime.path().toLocal8Bit()},
                                  {"DISPLAY", QByteArray(":9731")},
                                  {"WAYLAND_DISPLAY", QByteArray("nothing")},
                                  {"WAYLAND_SOCKET", std::nullopt}};
    for (DisplayUse use : {DisplayUse::Window, DisplayUse::Capture}) {
        const DisplayProblem problem = platform::CheckDisplay(use, {});
        ASSERT_EQ(problem.reason, DisplayProblem::Reason::Unreachable);
        ASSERT_EQ(problem.unreachable.size(), 2);
        EXPECT_EQ(problem.unreachable[0].platform, QStringLiteral("wayland"));
        EXPECT_EQ(problem.unreachable[0].display, QStringLiteral("nothing"));
        EXPECT_EQ(problem.unreachable[1].platform, QStringLiteral("xcb"));
        EXPECT_EQ(problem.unreachable[1].display, QStringLiteral(":9731"));
    }
    // Qt's own -display names the X server its plug-in connects to.
    const DisplayProblem named =
        platform::CheckDisplay(DisplayUse::Window, {"-platform", "xcb", "-display", ":9732"});
    ASSERT_EQ(named.unreachable.size(), 1);
    EXPECT_EQ(named.unreachable[0].display, QStringLiteral(":9732"));
}

// The platforms that need no display start as Qt would start them: a window may live there (the
// widget tests do), a pick may not, since no user can see or click its frozen desktop.
TEST(CheckDisplay, APlatformWithoutADesktopServesTheWindowButNoPick) {
    const Environment environment{{"DISPLAY", QByteArray(":9731")}};
    for (const char* platform : {"offscreen", "minimal", "vnc:size=640x480", "eglfs"}) {
        const Environment chosen{{"QT_QPA_PLATFORM", QByteArray(platform)}};
        EXPECT_FALSE(platform::CheckDisplay(DisplayUse::Window, {})) << platform;
        const DisplayProblem pick = platform::CheckDisplay(DisplayUse::Capture, {});
        EXPECT_EQ(pick.reason, DisplayProblem::Reason::NoDesktop) << platform;
        EXPECT_EQ(pick.platform, QString::fromLatin1(platform).section(u':', 0, 0)) << platform;
    }
    // Tried in order: an X server that does not answer, then one that needs none.
    const Environment chosen{{"QT_QPA_PLATFORM", QByteArray("xcb;offscreen")}};
    EXPECT_FALSE(platform::CheckDisplay(DisplayUse::Window, {}));
    EXPECT_EQ(platform::CheckDisplay(DisplayUse::Capture, {}).reason,
              DisplayProblem::Reason::NoDesktop);
}

} // namespace
