// The channel scroll bar: its keys move it the way its arrow buttons do, and focus shows.
#include "platform/forms/Controls.h"
#include "support/ScrollBarParts.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

class HScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 60);
        bar = new platform::HScrollBar(&window);
        bar->setGeometry(10, 10, 200, 17);
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setTracking(false);
        bar->setFocusPolicy(Qt::StrongFocus);
        other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(220, 10, 20, 20);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }

    QRect part(QStyle::SubControl sc) const { return scrollBarPart(bar, sc); }
    int thumbLeft() const { return part(QStyle::SC_ScrollBarSlider).left(); }

    // How far the thumb moves when the given button is clicked 40 times, from the middle of the
    // range (one step is less than a pixel).
    int buttonMove(QStyle::SubControl button) {
        bar->setValue(128);
        const int before = thumbLeft();
        for (int i = 0; i < kPresses; ++i)
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, part(button).center());
        return thumbLeft() - before;
    }

    static constexpr int kPresses = 40;

    QWidget window;
    platform::HScrollBar* bar = nullptr;
    QWidget* other = nullptr;
};

TEST_F(HScrollBarTest, KeysMoveTheThumbAsTheArrowButtonsDo) {
    const int leftButton = buttonMove(QStyle::SC_ScrollBarSubLine);
    const int rightButton = buttonMove(QStyle::SC_ScrollBarAddLine);
    ASSERT_LT(leftButton, 0);
    ASSERT_GT(rightButton, 0);
    bar->setFocus();
    struct KeyCase {
        Qt::Key key;
        int towards; // -1 the way the left button moves the thumb, +1 the right button's way
    };
    for (const KeyCase k : {KeyCase{Qt::Key_Left, -1}, KeyCase{Qt::Key_Up, -1}, KeyCase{Qt::Key_PageUp, -1},
                            KeyCase{Qt::Key_Right, +1}, KeyCase{Qt::Key_Down, +1}, KeyCase{Qt::Key_PageDown, +1}}) {
        bar->setValue(128);
        const int before = thumbLeft();
        for (int i = 0; i < kPresses; ++i)
            QTest::keyClick(bar, k.key);
        const int moved = thumbLeft() - before;
        EXPECT_EQ(moved, k.towards < 0 ? leftButton : rightButton) << "key " << std::hex << k.key;
        EXPECT_EQ(bar->value(), 128 + k.towards * kPresses) << "key " << std::hex << k.key;
    }
    // Home and End take the thumb against the left and the right button.
    QTest::keyClick(bar, Qt::Key_End);
    EXPECT_EQ(part(QStyle::SC_ScrollBarSlider).right(), part(QStyle::SC_ScrollBarGroove).right());
    EXPECT_EQ(bar->value(), 255);
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(thumbLeft(), part(QStyle::SC_ScrollBarGroove).left());
    EXPECT_EQ(bar->value(), 0);
    // The green 253 of the report: Left lowers it.
    bar->setValue(253);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(bar->value(), 252);
}

TEST_F(HScrollBarTest, FocusedBarLooksDifferent) {
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    const auto highlighted = [&] {
        const QImage image = bar->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == highlight;
        return count;
    };
    other->setFocus();
    ASSERT_FALSE(bar->hasFocus());
    const int unfocused = highlighted();
    bar->setFocus();
    ASSERT_TRUE(bar->hasFocus());
    const int focused = highlighted();
    // A frame all round the bar: at least its two long edges.
    EXPECT_GE(focused - unfocused, 2 * (bar->width() - 2));
}

} // namespace
