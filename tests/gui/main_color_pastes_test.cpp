// Colours pasted as web pages and developer tools write them, into the main window's HTML box and
// the contrast window's reference box: one reader, the same answers, a reason for each refusal.
#include "TestFolder.h"
#include "common/ColorCodes.h"
#include "contrast/frmContrast.h"
#include "platform/forms/App.h"
#include "support/MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::int32_t colour(const char* hex) {
    return *colorcodes::ReadHashCode(QString::fromLatin1(hex));
}

class BeepCount final : public platform::Beeper {
public:
    void beep() override { ++beeps; }
    int beeps = 0;

private:
    platform::Seam<platform::Beeper>::Scope m_scope{*this};
};

class ColourPastes : public ::testing::Test {
protected:
    TestFolder folder;

    std::unique_ptr<frmHueloom> open() {
        auto form = std::make_unique<frmHueloom>();
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    static frmContrast& openContrast(frmHueloom& form) {
        probe(form).mnuContrast()->trigger();
        frmContrast* window = probe(form).contrast();
        EXPECT_TRUE(window && window->isVisible());
        return *window;
    }
    // The window takes the keyboard; the offscreen platform's activation comes a little later.
    static void activate(QWidget& window) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    }
};

// What developer tools hand out, pasted through the clipboard into the HTML box and into the
// contrast window's reference box: both take the same texts as the same colours (the browser's),
// and both refuse the same texts, keeping their colour, with a beep and the same reason in a tip.
TEST_F(ColourPastes, HtmlBoxAndReferenceBoxTakeTheSamePastes) {
    struct Case {
        const char* pasted;
        const char* color; // the browser's; nullptr: refused
        csscolor::Refusal why = csscolor::Refusal::None;
    };
    using R = csscolor::Refusal;
    const Case cases[] = {
        {"rgba(93, 29, 108, 0.68)", "#5D1D6C"},
        {"rgb(255 0 0 / 50%)", "#FF0000"},
        {"rgb(43, 103, 8, 0.55)", "#2B6708"},
        {"rgb(100% 50% 0%)", "#FF8000"},
        {"rgb(52.15% 167 123.3)", "#85A77B"},
        {"#9D32", "#99DD33"},
        {"#18FA4F0B", "#18FA4F"},
        {"hwb(431.7 -4% 86.627%)", "#1B2200"},
        {"color(display-p3 1 0 0)", "#FF0000"},
        {"color-mix(in oklch, red, blue)", "#BA00C2"},
        {"oklch(from #336699 calc(l + 0.1) c h)", "#5084B9"},
        {" lab(52.2345% 40.1645 59.9971) ", "#C65D06"},
        {"currentcolor", nullptr, R::CurrentColor},
        {"Canvas", nullptr, R::SystemColor},
        {"#12345", nullptr, R::HexLength},
        {"rgb(1 2)", nullptr, R::ComponentCount},
        {"rgb(50%, 0, 0)", nullptr, R::Unreadable},
        {"color(cmyk 0 0 0)", nullptr, R::UnknownSpace},
    };
    auto form = open();
    BeepCount bell;
    QLineEdit* html = probe(*form).txtColorHex;
    frmContrast& window = openContrast(*form);
    auto* referenceBox = window.findChild<QLineEdit*>(QStringLiteral("referenceCode"));
    ASSERT_TRUE(referenceBox);
    for (const Case& c : cases) {
        const QString pasted = QString::fromLatin1(c.pasted);
        QGuiApplication::clipboard()->setText(pasted);

        // The HTML box, over its whole text, as Ctrl+A and Ctrl+V do it.
        activate(*form);
        html->setFocus(Qt::MouseFocusReason);
        html->setText(QStringLiteral("123456"));
        int beeps = bell.beeps;
        QTest::keyClick(html, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(html, Qt::Key_V, Qt::ControlModifier);
        if (c.color) {
            EXPECT_EQ(u'#' + html->text(), QString::fromLatin1(c.color)) << c.pasted;
            EXPECT_EQ(bell.beeps, beeps) << c.pasted;
        } else {
            EXPECT_EQ(html->text(), QStringLiteral("123456")) << c.pasted;
            EXPECT_EQ(bell.beeps, beeps + 1) << c.pasted;
            EXPECT_EQ(QToolTip::text(), csscolor::RefusalText(c.why)) << c.pasted;
        }
        QToolTip::hideText();

        // The reference box: pasted over its text, taken with Return.
        window.SetReference(colour("#010203"));
        activate(window);
        referenceBox->setFocus(Qt::MouseFocusReason);
        beeps = bell.beeps;
        QTest::keyClick(referenceBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(referenceBox, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(referenceBox, Qt::Key_Return);
        if (c.color) {
            EXPECT_EQ(window.Reference(), colour(c.color)) << c.pasted;
            EXPECT_EQ(bell.beeps, beeps) << c.pasted;
        } else {
            EXPECT_EQ(window.Reference(), colour("#010203")) << c.pasted;
            EXPECT_EQ(bell.beeps, beeps + 1) << c.pasted;
            EXPECT_EQ(QToolTip::text(), csscolor::RefusalText(c.why)) << c.pasted;
        }
        QToolTip::hideText();
    }
}

} // namespace
