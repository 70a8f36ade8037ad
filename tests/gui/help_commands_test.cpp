// The Help menu and the two help routines: what reaches the help viewer for each command.
#include "TestFolder.h"
#include "common/basHueloom.h"
#include "help_fakes.h"
#include "platform/forms/App.h"
#include "platform/help/HelpViewer.h"
#include "support/MainWindowProbe.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::HELP_CONTENTS;
using platform::HELP_KEY;

// The recorder takes the viewer's place through the scope it holds, so whatever the code under
// test asks for lands in help.requests. GoogleTest builds a new fixture for each test, so the list
// starts empty and the counts below are exact.
class HelpCommands : public ::testing::Test {
protected:
    // The name belongs to the application rather than to a form, so it is set before each test;
    // the requests are expected to carry it unchanged, with no folder added.
    void SetUp() override { platform::App::SetHelpFile(QStringLiteral("Hueloom.hlp")); }

    TestFolder folder;
    RecordedHelp help;
};

TEST_F(HelpCommands, ContentsHandsOverTheBareFileNameAndReturnsTheViewersResult) {
    platform::Form form;
    // Two different results show that the routine passes the viewer's answer on; a fixed return
    // value would fail one of the two calls.
    help.result = 7;
    EXPECT_EQ(basHueloom::fShowHelpContents(form), 7);
    help.result = 0;
    EXPECT_EQ(basHueloom::fShowHelpContents(form), 0);

    ASSERT_EQ(help.requests.size(), 2u);
    const platform::HelpRequest& r = help.requests[0];
    EXPECT_EQ(r.owner, form.hWnd());
    // Without this, the check above would also hold if both handles were 0.
    EXPECT_NE(r.owner, 0);
    EXPECT_EQ(r.file, QStringLiteral("Hueloom.hlp"));
    EXPECT_EQ(r.command, HELP_CONTENTS);
    EXPECT_EQ(r.data, 0u);
}

TEST_F(HelpCommands, KeywordSearchPassesTheKeywordThroughTheAnsiCodePage) {
    platform::Form form;
    basHueloom::sShowHelpKeyword(form, QStringLiteral("パレット ファイル"));
    // A keyword that is only a NUL reaches the viewer as an empty keyword.
    basHueloom::sShowHelpKeyword(form, QString(QChar(0)));

    ASSERT_EQ(help.requests.size(), 2u);
    EXPECT_EQ(help.requests[0].command, HELP_KEY);
    EXPECT_EQ(help.requests[0].file, QStringLiteral("Hueloom.hlp"));
    EXPECT_EQ(help.requests[0].keyword, QStringLiteral("パレット ファイル"));
    EXPECT_NE(help.requests[0].data, 0u);
    EXPECT_EQ(help.requests[1].keyword, QString());
    // An empty keyword still arrives with a non-zero data value. That tells it apart from the next
    // test, where data is 0 and the keyword is empty as well.
    EXPECT_NE(help.requests[1].data, 0u);
}

TEST_F(HelpCommands, AKeyCommandWithoutKeywordAddressOpensThePlainIndex) {
    // The dialog object sends its help command with data 0 whatever the command.
    platform::WinHelpA(5, "Hueloom.hlp", HELP_KEY, 0);
    ASSERT_EQ(help.requests.size(), 1u);
    EXPECT_EQ(help.requests[0].keyword, QString());
    EXPECT_EQ(help.requests[0].owner, 5);
}

// The index is the item's position in mnuHelp. The command is compared only when reachesViewer is
// true, so the separator's 0 is never checked.
struct MenuCase {
    int index;
    bool reachesViewer;
    unsigned command;
};

class HelpMenu : public HelpCommands, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(HelpMenu, EachItemReachesTheViewerWithItsCommand) {
    const MenuCase c = GetParam();
    frmHueloom form;
    form.Load();
    QAction* item = probe(form).mnuHelp[static_cast<std::size_t>(c.index)];
    ASSERT_TRUE(item);
    item->trigger();
    // With no request recorded there is no element 0 to look at, so the separator's case has to
    // end here.
    if (!c.reachesViewer) {
        EXPECT_TRUE(help.requests.empty());
        return;
    }
    ASSERT_EQ(help.requests.size(), 1u);
    const platform::HelpRequest& r = help.requests[0];
    EXPECT_EQ(r.owner, form.hWnd());
    EXPECT_EQ(r.file, QStringLiteral("Hueloom.hlp"));
    EXPECT_EQ(r.command, c.command);
    EXPECT_EQ(r.keyword, QString());
    // Data is compared for the contents command alone; for HELP_KEY the empty keyword above is the
    // whole check.
    if (c.command == HELP_CONTENTS) {
        EXPECT_EQ(r.data, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, HelpMenu,
                         ::testing::Values(MenuCase{0, true, HELP_CONTENTS},
                                           MenuCase{1, true, HELP_KEY},
                                           MenuCase{2, false, 0}), // the separator
                         [](const ::testing::TestParamInfo<MenuCase>& info) {
                             return "Index" + std::to_string(info.param.index);
                         });

// Both items are triggered on one loaded form, so this also covers the order of the requests;
// HelpMenu loads a fresh form for each item.
TEST_F(HelpCommands, TheMenuActionsRunTheHandler) {
    frmHueloom form;
    form.Load();
    probe(form).mnuHelp[0]->trigger();
    probe(form).mnuHelp[1]->trigger();
    ASSERT_EQ(help.requests.size(), 2u);
    EXPECT_EQ(help.requests[0].command, HELP_CONTENTS);
    EXPECT_EQ(help.requests[1].command, HELP_KEY);
}

} // namespace
