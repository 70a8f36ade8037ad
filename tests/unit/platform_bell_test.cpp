#include "platform/forms/App.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// Which bell a beep rings on each of Qt's platforms: the window system's where Qt's beep rings
// one (X11), the sound theme's wherever Qt's beep does nothing, Wayland first of all.
TEST(Bell, TheWindowSystemsOnlyWhereQtRingsOne) {
    struct Case {
        const char* platform;
        platform::Bell bell;
    };
    for (const Case& c :
         {Case{"xcb", platform::Bell::WindowSystem}, Case{"wayland", platform::Bell::SoundTheme},
          Case{"wayland-egl", platform::Bell::SoundTheme},
          Case{"offscreen", platform::Bell::SoundTheme}, Case{"eglfs", platform::Bell::SoundTheme},
          Case{"vnc", platform::Bell::SoundTheme}, Case{"", platform::Bell::SoundTheme}})
        EXPECT_EQ(platform::BellOf(QString::fromLatin1(c.platform)), c.bell) << c.platform;
}

} // namespace
