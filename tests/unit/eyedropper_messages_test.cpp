// The word after a refusal names only the ways to allow screenshots again that the user's desktop
// has.
#include "eyedropper/PickMessages.h"

#include <gtest/gtest.h>

namespace {

// Each phrase is looked for as an exact piece of the message, so rewording the message means
// changing these strings too.
TEST(RefusalQuestion, NamesOnlyTheWaysTheDesktopHas) {
    const QString flatpak = QStringLiteral("flatpak permission-remove screenshot screenshot");
    const QString gdbus = QStringLiteral("gdbus call --session");
    const QString gnome = QStringLiteral("設定 > アプリ");
    const QString terminal = QStringLiteral("端末で次のコマンド");
    struct Case {
        const char* name;
        eyedropper::AllowAgain ways;
        std::vector<QString> named;
        // Phrases that must not appear; without them, a message listing every way would pass.
        std::vector<QString> unnamed;
    } cases[] = {
        {"GNOME without flatpak", {true, false, true}, {gnome, gdbus, terminal}, {flatpak}},
        {"flatpak installed", {false, true, true}, {flatpak, terminal}, {gdbus, gnome}},
        {"no tool at all", {false, false, false}, {}, {flatpak, gdbus, gnome, terminal}},
    };
    // The second row keeps the third flag set yet expects no gdbus command: the flatpak command
    // takes its place. With no flag set, even the words introducing a terminal command must go,
    // but the closing question stays in every case.
    for (const Case& c : cases) {
        const QString text = eyedropper::RefusalQuestion(c.ways);
        for (const QString& want : c.named)
            EXPECT_TRUE(text.contains(want)) << c.name << ": no " << want.toStdString();
        for (const QString& absent : c.unnamed)
            EXPECT_FALSE(text.contains(absent)) << c.name << ": names " << absent.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral("撮影しますか？"))) << c.name;
    }
}

} // namespace
