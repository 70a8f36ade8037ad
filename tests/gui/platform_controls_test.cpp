// The channel scroll bar: its keys move it the way its arrow buttons do, and focus shows.
#include "platform/forms/Controls.h"
#include "support/ScrollBarParts.h"

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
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
    for (const KeyCase k :
         {KeyCase{Qt::Key_Left, -1}, KeyCase{Qt::Key_Up, -1}, KeyCase{Qt::Key_PageUp, -1},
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

// A style that says whether access keys are underlined.
class UnderlineStyle final : public QProxyStyle {
public:
    explicit UnderlineStyle(bool underline) : m_underline(underline) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_UnderlineShortcut) return m_underline ? 1 : 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }

private:
    bool m_underline;
};

// The code-name and channel labels at their fixed sizes (480 x 180 and 540 x 240 twips at 96 dpi)
// in the window's font, which is taller than they are: the underline is drawn, inside the label,
// under the access key's letter alone, and only when the style asks for it.
TEST(LabelTest, AccessKeyUnderlinedInsideTheLabelWhenTheStyleSaysSo) {
    struct Case {
        QString caption;
        QSize size;
        QString before; // the shown text before the access key
        QString key;
    };
    const Case cases[] = {
        {QStringLiteral("H&TML"), QSize(32, 12), QStringLiteral("H"), QStringLiteral("T")},
        {QStringLiteral("&VB"), QSize(32, 12), QString(), QStringLiteral("V")},
        {QStringLiteral("&Green"), QSize(36, 16), QString(), QStringLiteral("G")}};
    QWidget buddy;
    for (const Case& c : cases) {
        const auto draw = [&](bool underline) {
            UnderlineStyle style(underline);
            platform::Label label;
            label.setFont(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
            label.setText(c.caption);
            label.setAlignment(Qt::AlignCenter);
            label.setBuddy(&buddy);
            label.resize(c.size);
            label.setStyle(&style);
            return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const QImage plain = draw(false);
        const QImage underlined = draw(true);
        ASSERT_EQ(plain.size(), c.size);
        QRect changed;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != underlined.pixel(x, y)) changed |= QRect(x, y, 1, 1);
        ASSERT_FALSE(changed.isEmpty())
            << c.caption.toStdString() << ": no underline inside the label";
        // One thin line as wide as the key's letter, where the letter is.
        const QFontMetrics fm(QFont(QStringLiteral("Noto Sans CJK JP"), 9));
        const QString shown = QString(c.caption).remove(QLatin1Char('&'));
        const int left =
            (c.size.width() - fm.horizontalAdvance(shown)) / 2 + fm.horizontalAdvance(c.before);
        EXPECT_LE(changed.height(), 2) << c.caption.toStdString();
        EXPECT_NEAR(changed.left(), left, 1) << c.caption.toStdString();
        EXPECT_NEAR(changed.width(), fm.horizontalAdvance(c.key), 1) << c.caption.toStdString();
    }
}

} // namespace
