// The menu bar, the toolbar and the grid's pop-up menu: captions, keys, starting states, and the
// operation each entry reaches.
#include "TestFolder.h"
#include "main/frmHueloom.h"
#include "platform/FlexGrid.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class Routing : public ::testing::Test {
protected:
    TestFolder folder;
    std::unique_ptr<frmHueloom> form = [] {
        auto f = std::make_unique<frmHueloom>();
        f->Show();
        return f;
    }();
};

struct MenuRow {
    const char16_t* caption;
    const char* shortcut; // "" for none
    bool enabled;
};

TEST_F(Routing, MenuBarAsDesigned) {
    const QList<QAction*> top = form->menuBar()->actions();
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->text(), QStringLiteral("ファイル(&F)"));
    EXPECT_EQ(top[1]->text(), QStringLiteral("編集(&E)"));
    EXPECT_EQ(top[2]->text(), QStringLiteral("ヘルプ(&H)"));

    const auto check = [](QMenu* menu, std::initializer_list<MenuRow> rows) {
        const QList<QAction*> items = menu->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(rows.size()));
        int i = 0;
        for (const MenuRow& row : rows) {
            QAction* a = items[i++];
            const QString caption = QString::fromUtf16(row.caption);
            if (caption == u"-") {
                EXPECT_TRUE(a->isSeparator()) << i;
                continue;
            }
            EXPECT_EQ(a->text(), caption);
            EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut))) << a->text().toStdString();
            EXPECT_EQ(a->isEnabled(), row.enabled) << a->text().toStdString();
        }
    };
    check(form->mnuMain, {{u"Hueloom ファイルを開く(&O)", "Ctrl+O", true},
                          {u"-", "", true},
                          {u"保存(&S)", "Ctrl+S", true},
                          {u"名前をつけて保存(&A)", "", true},
                          {u"-", "", true},
                          {u"終了(&X)", "Ctrl+Q", true}});
    check(form->mnuEdits, {{u"切り取り(&T)", "Ctrl+X", true},
                           {u"コピー(&C)", "Ctrl+C", true},
                           {u"貼り付け(&P)", "Ctrl+V", false},
                           {u"削除(&D)", "Del", true},
                           {u"-", "", true},
                           {u"カラー選択(&P)", "Ctrl+P", true},
                           {u"-", "", true},
                           {u"スポイト(&S)", "Ctrl+T", true}});
    check(form->mnuHelps, {{u"目次(&C))", "", true}, {u"キーワード(&I)", "", true}, {u"-", "", true},
                           {u"バージョン情報(&A)", "", true}});
}

TEST_F(Routing, ToolbarAsDesigned) {
    struct Button {
        const char* key;
        const char16_t* tip;
        bool checkable;
        bool enabled;
    };
    const Button expected[13] = {{"Open", u"開く(Ctrl+O)", false, true},
                                 {"Save", u"保存(Ctrl+S)", false, true},
                                 {"", u"", false, true},
                                 {"Cut", u"切り取り(Ctrl+X)", false, true},
                                 {"Copy", u"コピー(Ctrl+C)", false, true},
                                 {"Paste", u"貼り付け(Ctrl+V)", false, false},
                                 {"Delete", u"削除(DEL)", false, true},
                                 {"", u"", false, true},
                                 {"Palette", u"カラー選択(Ctrl+P)", false, true},
                                 {"", u"", false, true},
                                 {"ColorCapture", u"スポイト(Ctrl+T)", true, true},
                                 {"", u"", false, true},
                                 {"Exit", u"終了(Ctrl+Q)", false, true}};
    const QList<QAction*> actions = form->tbrNative->actions();
    ASSERT_EQ(actions.size(), 13);
    for (int i = 0; i < 13; ++i) {
        const Button& b = expected[i];
        QAction* a = actions[i];
        if (!*b.key) {
            EXPECT_TRUE(a->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(a->data().toString(), QString::fromLatin1(b.key));
        EXPECT_EQ(a->toolTip(), QString::fromUtf16(b.tip));
        EXPECT_EQ(a->isCheckable(), b.checkable) << b.key;
        EXPECT_EQ(a->isEnabled(), b.enabled) << b.key;
        EXPECT_TRUE(a->text().isEmpty()) << b.key; // pictures without captions
        EXPECT_FALSE(a->icon().isNull()) << b.key;
        EXPECT_FALSE(a->icon().pixmap(16, 16).isNull()) << b.key;
        EXPECT_EQ(form->tbrButton(QString::fromLatin1(b.key)), a);
        auto* button = qobject_cast<QToolButton*>(form->tbrNative->widgetForAction(a));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->autoRaise()) << "flat look set at start-up";
    }
}

TEST_F(Routing, ADisabledEntrysShortcutDoesNothing) {
    ASSERT_FALSE(form->mnuEdit[2]->isEnabled());
    int pasted = 0;
    QObject::connect(form->mnuEdit[2], &QAction::triggered, form.get(), [&] { ++pasted; });
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->flxColor->setFocus();
    QTest::keyClick(form->flxColor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(pasted, 0);
}

} // namespace
