// The main window's labels and code boxes show their whole text whatever the desktop's font, at
// any screen scale (the test runs again under QT_SCALE_FACTOR 1.5 and 2).
#include "TestFolder.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"
#include "support/LabelInk.h"
#include "support/MainWindowProbe.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// Width a line edit has for its text: its contents less the two-pixel margins Qt keeps each side.
qreal roomOf(const QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    return contents.width() - 2 * 2 - 1; // and the caret after the last character
}

// Device-pixel columns of an image row band where something is drawn on the background colour.
std::vector<int> inkColumns(const QImage& image, const QRect& band, QRgb background) {
    std::vector<int> columns;
    for (int x = band.left(); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qGray(p) - qGray(background)) > 30) { // disabled items' grey too
                columns.push_back(x);
                break;
            }
        }
    return columns;
}

// The width in device pixels that a text takes drawn alone in that font, access key underlined.
int inkWidth(const QString& text, const QFont& font, qreal dpr) {
    const QSize size = QFontMetrics(font).size(Qt::TextShowMnemonic, text) + QSize(20, 10);
    QImage canvas((QSizeF(size) * dpr).toSize(), QImage::Format_RGB32);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(QPointF(10, 5), QSizeF(size)),
                         Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop, text);
    }
    const std::vector<int> ink = inkColumns(canvas, canvas.rect(), qRgb(255, 255, 255));
    return ink.empty() ? 0 : ink.back() - ink.front() + 1;
}

// Every item of a shown menu shows its whole text: the ink of the text part of its row is as wide
// as the text drawn alone (an elided text is narrower by the letters "…" stands for).
void expectWholeTexts(QMenu& menu, const std::string& which) {
    const qreal dpr = menu.devicePixelRatioF();
    const QImage shot = menu.grab().toImage();
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        const QRect row = menu.actionGeometry(action);
        const QRect band((QPointF(row.topLeft()) * dpr).toPoint(),
                         (QSizeF(row.size()) * dpr).toSize());
        const QRgb background = shot.pixel(band.left() + 1, band.top() + 1);
        const std::vector<int> ink = inkColumns(shot, band.adjusted(2, 2, -2, -2), background);
        ASSERT_FALSE(ink.empty()) << which << ": " << action->text().toStdString();
        // The shortcut is the last run of ink; the text ends before the gap that precedes it.
        const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        int textEnd = ink.back();
        if (!shortcut.isEmpty()) {
            const int shortcutStart = ink.back() - inkWidth(shortcut, menu.font(), dpr) + 1;
            textEnd = ink.front();
            for (const int x : ink)
                if (x < shortcutStart - 2) textEnd = x;
        }
        const int drawn = textEnd - ink.front() + 1;
        const int whole = inkWidth(action->text(), menu.font(), dpr);
        EXPECT_GE(drawn, whole - 2)
            << which << ": \"" << action->text().toStdString() << "\" is drawn " << drawn
            << " device pixels wide, the whole text " << whole;
    }
}

class LayoutFont : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { QApplication::setFont(m_before); }
    // The desktop's font reaches the program as the application font, before its window is made
    // and again when a desktop changes it later.
    void openAtDesktopFont() {
        const QFont desktop(QStringLiteral("DejaVu Sans"), GetParam());
        QApplication::setFont(desktop);
        form = std::make_unique<frmHueloom>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QApplication::setFont(desktop);
        QApplication::processEvents();
    }
    QFont m_before = QApplication::font();
    TestFolder folder;
    std::unique_ptr<frmHueloom> form;
};

TEST_P(LayoutFont, NoTextIsCutAtAnyDesktopFont) {
    ASSERT_NO_FATAL_FAILURE(openAtDesktopFont());
    probe(*form).lblRGB_Click(1);
    probe(*form).txtColorHex->setText(QStringLiteral("FFFFFF"));
    probe(*form).txtColorVb->setText(QStringLiteral("&HFFFFFF"));
    for (QLabel* value : probe(*form).lblRGBValue)
        value->setText(QStringLiteral("255"));

    const MainWindowProbe w = probe(*form);
    const std::array<const QLabel*, 8> labels{w.lblCodeName[0], w.lblCodeName[1], w.lblRGB[0],
                                              w.lblRGB[1],      w.lblRGB[2],      w.lblRGBValue[0],
                                              w.lblRGBValue[1], w.lblRGBValue[2]};
    for (const QLabel* label : labels) {
        // Inside the label's border, where its text may go.
        const QRectF ink = inkOf(label).translated(label->contentsRect().topLeft());
        const QRectF room = label->rect().adjusted(label->frameWidth(), label->frameWidth(),
                                                   -label->frameWidth(), -label->frameWidth());
        const std::string what = label->text().toStdString();
        ASSERT_FALSE(ink.isEmpty()) << what;
        EXPECT_TRUE(room.contains(ink))
            << what << ": ink " << ink.left() << "," << ink.top() << " to " << ink.right() << ","
            << ink.bottom() << " in " << room.left() << "," << room.top() << " to " << room.right()
            << "," << room.bottom();
        // Neighbours keep apart: a label that grew would run under the next control.
        for (const QObject* o : label->parentWidget()->children()) {
            const auto* other = qobject_cast<const QWidget*>(o);
            if (other && other != label && other->isVisible()) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << what << " overlaps " << other->metaObject()->className() << " "
                    << other->objectName().toStdString();
            }
        }
    }
    for (const QLineEdit* box : {probe(*form).txtColorHex, probe(*form).txtColorVb})
        EXPECT_LE(QFontMetricsF(box->font()).horizontalAdvance(box->text()), roomOf(box))
            << box->text().toStdString();
    // The menus lie outside the fixed layout and follow the desktop.
    EXPECT_EQ(probe(*form).mnuHelps->font().pointSize(), GetParam());
}

// The menus follow the desktop's font, and each shows its items whole at every size: the three
// menus of the menu bar, opened by a click on their titles, and the grid's pop-up, opened by a
// right click on a cell.
TEST_P(LayoutFont, EveryMenuShowsItsItemsWhole) {
    ASSERT_NO_FATAL_FAILURE(openAtDesktopFont());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    QMenuBar* bar = form->menuBar();
    for (QMenu* menu : {probe(*form).mnuMain, probe(*form).mnuEdits, probe(*form).mnuViews(),
                        probe(*form).mnuHelps}) {
        const std::string which = menu->title().toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); })) << which;
        EXPECT_EQ(menu->font().pointSize(), GetParam()) << which;
        expectWholeTexts(*menu, which);
        menu->close();
        ASSERT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); })) << which;
    }

    // The pop-up runs its own event loop: it is looked at, and closed, from within.
    QPointer<QMenu> popUp;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        popUp = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popUp) return;
        look.stop();
        expectWholeTexts(*popUp, "pop-up");
        popUp->close();
    });
    look.start();
    platform::FlexGrid* grid = probe(*form).flxColor;
    QTest::mouseClick(grid, Qt::RightButton, {}, grid->cellRect(3, 4).center());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !look.isActive() && (!popUp || !popUp->isVisible()); }));
    EXPECT_FALSE(look.isActive()) << "the pop-up never showed";
}

INSTANTIATE_TEST_SUITE_P(DesktopPoints, LayoutFont, ::testing::Values(9, 10, 11, 12),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "pt";
                         });

} // namespace
