// The contrast window on its own: what it tells its owner by its signals, from the keyboard.
#include "contrast/frmContrast.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ContrastWindow : public ::testing::Test {
protected:
    QWidget owner;
    frmContrast window{&owner};

    void SetUp() override {
        owner.show();
        window.SetCurrent(0x112233);
        window.SetReference(0x445566);
        window.Open(std::nullopt);
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    }
    // A button's access key clicks it after a short press.
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::AltModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QTest::qWait(200);
    }
};

TEST_F(ContrastWindow, ExchangeAsksForTheReferenceAndTakesTheCurrentColour) {
    QSignalSpy wanted(&window, &frmContrast::CurrentWanted);
    QSignalSpy changed(&window, &frmContrast::ReferenceChanged);
    key(Qt::Key_S);
    ASSERT_EQ(wanted.count(), 1);
    EXPECT_EQ(wanted[0][0].toInt(), 0x445566);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 0x112233);
    EXPECT_EQ(window.Reference(), 0x112233);
    // The window does not make the colour current itself: its owner answers with SetCurrent.
    EXPECT_EQ(window.Current(), 0x112233);
}

TEST_F(ContrastWindow, TypedReferenceTakesAWebColourAndKeepsTheLastOnNonsense) {
    QSignalSpy changed(&window, &frmContrast::ReferenceChanged);
    key(Qt::Key_B);
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->objectName(), QStringLiteral("referenceCode"));
    for (const auto& [typed, value] :
         {std::pair{"#fff", 0xFFFFFF}, std::pair{"rgb(0 0 255)", 0xFF0000},
          std::pair{"navy", 0x800000}}) {
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(window.Reference(), value) << typed;
    }
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("#12"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(window.Reference(), 0x800000);
    EXPECT_EQ(changed.count(), 3);
    key(Qt::Key_Tab, Qt::NoModifier); // leaving the box shows the reference in force
    EXPECT_EQ(box->text(), QStringLiteral("#000080"));
}

} // namespace
