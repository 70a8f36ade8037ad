// The View menu: the contrast window following the current colour, its reference colour from
// each of its sources, the exchange, the keyboard and the accessible texts; the colour-vision
// simulations drawn by the grid, the swatch and the samples while nothing held changes; and what
// the settings file keeps of them.
#include "TestFolder.h"
#include "common/ColorCodes.h"
#include "common/ColorVision.h"
#include "contrast/frmContrast.h"
#include "palette/ColorDragDrop.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"
#include "support/MainWindowProbe.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using colorvision::Vision;
using platform::FlexGrid;

// The parsed result is dereferenced unchecked, so pass only literals that ReadHashCode accepts.
std::int32_t colour(const char* hex) {
    return *colorcodes::ReadHashCode(QString::fromLatin1(hex));
}

class View : public ::testing::Test {
protected:
    TestFolder folder;

    // A test that calls this again gets a new form that reads the settings file afresh, so the old
    // form must have been unloaded first for its settings to be there. In `form = open()` the new
    // window is built and shown before the old object is destroyed.
    std::unique_ptr<frmHueloom> open() {
        auto form = std::make_unique<frmHueloom>();
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return form;
    }
    // Takes the first line that starts with the key and an equals sign, whatever its section. A
    // key present without a value gives an empty string, which stays distinct from "<missing>" for
    // an absent key or a file that cannot be opened.
    QString settingsValue(const QString& key) {
        QFile f(folder.file(QStringLiteral("hueloom.ini")));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (const QString l = QString::fromUtf8(line).trimmed(); l.startsWith(key + u'='))
                    return l.mid(key.size() + 1);
        return QStringLiteral("<missing>");
    }
    // The visibility check does not stop the test, so a null window would still be dereferenced on
    // return. After reopening the form, fetch the window again through here.
    static frmContrast& openContrast(frmHueloom& form) {
        probe(form).mnuContrast()->trigger();
        frmContrast* window = probe(form).contrast();
        EXPECT_TRUE(window && window->isVisible());
        return *window;
    }
    static QString ratio(frmContrast& w) {
        return w.findChild<QLabel*>(QStringLiteral("ratio"))->text();
    }
    static QString reference(frmContrast& w) {
        return w.findChild<QLineEdit*>(QStringLiteral("referenceCode"))->text();
    }
    // A click on the cell, as the mouse gives it.
    static void clickCell(frmHueloom& form, int row, int col) {
        // The order is row, then column, as in cellRect. The click goes through the grid's own
        // mouse handling, which is what makes the cell current and loads the editor with its
        // colour.
        FlexGrid& grid = *probe(form).flxColor;
        QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, grid.cellRect(row, col).center());
    }
    // Writes the cell by position and does not move the current cell. Tests therefore paint first
    // and click afterwards when they want the editor to hold the new colour.
    static void paint(frmHueloom& form, int row, int col, const char* hex) {
        probe(form).flxColor->SetCellBackColorAt(row, col, colour(hex));
    }
    // The window takes the keyboard; the offscreen platform's activation comes a little later.
    static void activate(QWidget& window) {
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        // Key events are sent to QApplication::focusWidget(), which is null until a window of the
        // program is active. A failed ASSERT leaves this helper alone, and the calling test goes
        // on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::focusWindow() == window.windowHandle(); }));
    }
    static QColor pixel(QWidget& w, QPoint at) {
        const QImage image = w.grab().toImage();
        // The grabbed image is measured in device pixels while the point is in the widget's
        // logical ones: at a ratio of 2, point (2, 2) is read at (4, 4).
        return image.pixelColor(at * image.devicePixelRatio());
    }
};

TEST_F(View, ContrastFollowsTheCurrentColourWhateverChangesIt) {
    auto form = open();
    paint(*form, 0, 1, "#777777");
    paint(*form, 0, 2, "#767676");
    frmContrast& window = openContrast(*form);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("コントラスト"));
    EXPECT_EQ(ratio(window),
              QStringLiteral("コントラスト比 1.00 : 1")); // white on the white reference

    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance. For #777777 on white
    // that is 1.05 / 0.2345 = 4.478, and the text cuts it to 4.47 instead of rounding to 4.48. It
    // misses the 4.5 of result0 and passes the 3 of result1.
    clickCell(*form, 0, 1);
    EXPECT_EQ(ratio(window), QStringLiteral("コントラスト比 4.47 : 1"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("result0"))->text(),
              QStringLiteral("✘ 不合格"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("result1"))->text(),
              QStringLiteral("✔ 合格"));
    // One step darker gives 1.05 / 0.2312 = 4.54, just over 4.5, so the two greys stand on either
    // side of the limit.
    clickCell(*form, 0, 2);
    EXPECT_EQ(ratio(window), QStringLiteral("コントラスト比 4.54 : 1"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("result0"))->text(),
              QStringLiteral("✔ 合格"));

    // A code typed into the HTML box, then a channel label.
    QLineEdit* box = probe(*form).txtColorHex;
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    box->setFocus();
    // With the old code selected, the first digit typed replaces it; without this the six digits
    // would be added to a box that is already full.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("000000"));
    EXPECT_EQ(ratio(window), QStringLiteral("コントラスト比 21.00 : 1"));
    probe(*form).lblRGB_Click(0); // pure red on white
    // Red has luminance 0.2126, so the ratio is 1.05 / 0.2626 = 3.998. It must read 3.99, as a
    // rounded 4.00 would claim more than the colours reach.
    EXPECT_EQ(ratio(window), QStringLiteral("コントラスト比 3.99 : 1"));
    EXPECT_EQ(window.Current(), colour("#FF0000"));
}

TEST_F(View, ReferenceFromThePopUpTheButtonATypedCodeAndADrop) {
    auto form = open();
    paint(*form, 4, 1, "#000000");
    paint(*form, 0, 3, "#767676");
    frmContrast& window = openContrast(*form);

    // The pop-up over a cell that is not the current one takes that cell's colour.
    FlexGrid& grid = *probe(*form).flxColor;
    // The real cursor is put on the same cell as the event's point, so the cell found is the same
    // whichever of the two is consulted.
    QCursor::setPos(grid.mapToGlobal(grid.cellRect(4, 1).center()));
    // Queued before the press, because a menu that runs its own event loop holds the press until
    // it closes; the queued call then runs inside that loop. If no pop-up is open nothing is
    // triggered, and the reference check below fails.
    QTimer::singleShot(0, form.get(), [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // The entry is looked up while the menu is still open, then triggered after the menu
            // has closed.
            QAction* entry = menu->findChild<QAction*>(QStringLiteral("mnuContrastReference"));
            menu->close();
            if (entry) entry->trigger();
        }
    });
    QTest::mousePress(&grid, Qt::RightButton, Qt::NoModifier, grid.cellRect(4, 1).center());
    QTest::mouseRelease(&grid, Qt::RightButton, Qt::NoModifier, grid.cellRect(4, 1).center());
    EXPECT_EQ(reference(window), QStringLiteral("#000000"));
    EXPECT_EQ(ratio(window), QStringLiteral("コントラスト比 21.00 : 1"));
    EXPECT_EQ(grid.Row(), 0); // the current cell stays

    clickCell(*form, 0, 3);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("takeCurrent")),
                      Qt::LeftButton);
    EXPECT_EQ(reference(window), QStringLiteral("#767676"));
    EXPECT_EQ(ratio(window), QStringLiteral("コントラスト比 1.00 : 1"));

    auto* typed = window.findChild<QLineEdit*>(QStringLiteral("referenceCode"));
    typed->setFocus();
    typed->selectAll();
    QTest::keyClicks(typed, QStringLiteral("rgb(255, 255, 255)"));
    // Return commits the typed text, and the box then shows it rewritten in the # form.
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(reference(window), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(ratio(window), QStringLiteral("コントラスト比 4.54 : 1"));

    // A colour dropped anywhere on the window, here over a sample.
    QWidget* sample = window.findChild<QWidget*>(QStringLiteral("sampleOnReference"));
    const std::unique_ptr<QMimeData> data = colordrag::MimeDataOf(colour("#0000FF"));
    // The events are sent straight to the window, so the sample's centre has to be given in the
    // window's coordinates.
    const QPointF at = sample->mapTo(&window, sample->rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    // sendEvent would deliver the drop even if the enter had been refused, whereas a real drag
    // would not. Acceptance therefore needs a check of its own. The events hold a bare pointer to
    // the data, which must outlive them both.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    EXPECT_EQ(reference(window), QStringLiteral("#0000FF"));

    // Kept for the next start, with the window's place.
    window.move(window.pos() + QPoint(37, 23));
    // Read after the move, so the comparison after the restart is with the moved place and not
    // with the one the window first opened at.
    const QPoint place = window.frameGeometry().topLeft();
    // Unload writes the settings, so it has to come before the file is read and before the second
    // form starts.
    ASSERT_TRUE(form->Unload());
    EXPECT_EQ(settingsValue(QStringLiteral("ContrastReference")), QStringLiteral("#0000FF"));
    form = open();
    frmContrast& again = openContrast(*form);
    EXPECT_EQ(reference(again), QStringLiteral("#0000FF"));
    EXPECT_EQ(again.frameGeometry().topLeft(), place);
}

TEST_F(View, ExchangeMakesTheReferenceCurrentAsOneUndoStep) {
    auto form = open();
    paint(*form, 0, 0, "#777777");
    clickCell(*form, 0, 0);
    frmContrast& window = openContrast(*form);
    // A reference unlike the current colour makes the swap visible on both sides; with equal
    // colours the checks below would hold without any exchange.
    window.SetReference(colour("#123456"));
    activate(window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200); // the access key clicks the button after a short press
    EXPECT_EQ(reference(window), QStringLiteral("#777777"));
    EXPECT_EQ(window.Current(), colour("#123456"));
    // The exchange has to reach the editor and the grid as well as the contrast window, since the
    // current colour is the one held by the current cell.
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("123456"));
    EXPECT_EQ(probe(*form).flxColor->CellBackColorAt(0, 0), colour("#123456"));
    ASSERT_TRUE(probe(*form).mnuUndo->isEnabled());
    // A single undo must bring back the cell's colour from before the exchange; an exchange
    // recorded in several steps could stop at a value in between.
    probe(*form).mnuUndo->trigger();
    EXPECT_EQ(probe(*form).flxColor->CellBackColorAt(0, 0), colour("#777777"));
}

TEST_F(View, KeyboardAloneAndEveryTextExposed) {
    auto form = open();
    paint(*form, 0, 0, "#777777");
    clickCell(*form, 0, 0);
    frmContrast& window = openContrast(*form);
    activate(window);

    // Tab reaches every control in order and comes round again.
    QStringList order;
    // Six rounds for five controls: the name is noted before Tab is sent, so the sixth entry is
    // the first control again and proves that the chain closes.
    for (int i = 0; i < 6; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        order << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("currentCode"), QStringLiteral("referenceCode"),
                                  QStringLiteral("takeCurrent"), QStringLiteral("exchange"),
                                  QStringLiteral("close"), QStringLiteral("currentCode")}));

    // Every label's text, the codes and the samples reach assistive technologies.
    QStringList names;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&window);
    ASSERT_TRUE(root);
    // Goes down the accessible tree and notes each node as "name|value", which lets the checks
    // below ask for a box's label and content together. It is a std::function because the lambda
    // has to call itself by name.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        names << node->text(QAccessible::Name) + u'|' + node->text(QAccessible::Value);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(root);
    const QString all = names.join(u'\n');
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // The results' marks are left out of their names (checked below).
        if (label->isVisible() && !label->objectName().startsWith(u"result")) {
            // The & in a label's text marks its access key and is not part of the accessible name,
            // so it is removed before the search.
            EXPECT_TRUE(all.contains(QString(label->text()).remove(u'&')))
                << label->text().toStdString();
        }
    }
    EXPECT_TRUE(all.contains(QStringLiteral("コントラスト比 4.47 : 1")));
    // A result's name joins the requirement with its verdict. At 4.47 the same pair of colours
    // fails 4.5 and passes 3, so both wordings appear at once.
    EXPECT_TRUE(all.contains(QStringLiteral("AA 通常の文字 (4.5 以上): 不合格")));
    EXPECT_TRUE(all.contains(QStringLiteral("AA 大きな文字 (3 以上): 合格")));
    EXPECT_TRUE(all.contains(QStringLiteral("見本: 文字 #777777、背景 #FFFFFF")));
    EXPECT_TRUE(all.contains(QStringLiteral("見本: 文字 #FFFFFF、背景 #777777")));
    EXPECT_TRUE(all.contains(QStringLiteral("基準色|#FFFFFF")));
    EXPECT_TRUE(all.contains(QStringLiteral("現在のカラー|#777777")));

    // Alt+R takes the current colour; Esc closes.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(reference(window), QStringLiteral("#777777"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

struct VisionCase {
    // Index into mnuVision(), where 0 is normal vision; the simulations therefore start at 1.
    int menuIndex;
    Vision vision;
    const char16_t* caption;
    // Both the value stored under Vision in the settings file and the name of the test case, so it
    // must be unique and made of letters, digits or underscores.
    const char* key;
};

class Simulation : public View, public ::testing::WithParamInterface<VisionCase> {};

// Drawn as that vision sees it, pixel for pixel, while the cells, the codes, the scroll bars and
// the ratio keep the colours themselves; the caption names the simulation, the settings keep it.
TEST_P(Simulation, DrawsTheGridTheSwatchAndTheSamplesOnly) {
    const VisionCase& c = GetParam();
    auto form = open();
    const std::array<const char*, 4> colours{"#FF0000", "#00FF00", "#0000FF", "#FF8000"};
    for (int i = 0; i < 4; ++i)
        paint(*form, 1, i, colours[static_cast<std::size_t>(i)]);
    // Makes #FF8000 the current colour. The reference set below differs from it, so the two
    // samples cannot be mistaken for one another.
    clickCell(*form, 1, 3);
    frmContrast& window = openContrast(*form);
    window.SetReference(colour("#3366CC"));
    const QString ratioBefore = ratio(window);

    probe(*form).mnuVision()[static_cast<std::size_t>(c.menuIndex)]->trigger();
    FlexGrid& grid = *probe(*form).flxColor;
    for (int i = 0; i < 4; ++i) {
        const std::int32_t held = colour(colours[static_cast<std::size_t>(i)]);
        EXPECT_EQ(pixel(grid, grid.cellRect(1, i).center()),
                  platform::toQColor(colorvision::Simulate(c.vision, held)))
            << colours[static_cast<std::size_t>(i)];
        EXPECT_EQ(grid.CellBackColorAt(1, i), held);
    }
    // A cell nobody painted is simulated too: its white goes through the same conversion as the
    // painted colours.
    EXPECT_EQ(pixel(grid, grid.cellRect(5, 5).center()),
              platform::toQColor(colorvision::Simulate(c.vision, colorcodes::kWhite)));
    platform::PictureBox& swatch = *probe(*form).picColor;
    EXPECT_EQ(pixel(swatch, swatch.rect().center()),
              platform::toQColor(colorvision::Simulate(c.vision, colour("#FF8000"))));
    EXPECT_EQ(swatch.BackColor(), colour("#FF8000"));
    QWidget& sample = *window.findChild<QWidget*>(QStringLiteral("sampleOnReference"));
    // A point close to the corner, clear of the sample's text, so the pixel read is the
    // background.
    EXPECT_EQ(pixel(sample, QPoint(2, 2)),
              platform::toQColor(colorvision::Simulate(c.vision, colour("#3366CC"))));
    QWidget& other = *window.findChild<QWidget*>(QStringLiteral("sampleOnCurrent"));
    EXPECT_EQ(pixel(other, QPoint(2, 2)),
              platform::toQColor(colorvision::Simulate(c.vision, colour("#FF8000"))));
    EXPECT_EQ(probe(*form).txtColorHex->text(), QStringLiteral("FF8000"));
    // The middle channel of FF8000 is 0x80, which shows that the bar holds the colour itself and
    // not its simulated form.
    EXPECT_EQ(probe(*form).scbRGB[1]->value(), 0x80);
    EXPECT_EQ(ratio(window), ratioBefore);
    EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf16(c.caption)))
        << form->windowTitle().toStdString();

    ASSERT_TRUE(form->Unload());
    EXPECT_EQ(settingsValue(QStringLiteral("Vision")), QString::fromLatin1(c.key));
    form = open();
    EXPECT_TRUE(probe(*form).mnuVision()[static_cast<std::size_t>(c.menuIndex)]->isChecked());
    EXPECT_TRUE(form->windowTitle().endsWith(QString::fromUtf16(c.caption)));

    // Back to normal vision: the colours themselves, and the caption of the file alone.
    paint(*form, 1, 0, "#FF0000"); // the palette itself was not saved
    probe(*form).mnuVision()[0]->trigger();
    FlexGrid& reopened = *probe(*form).flxColor;
    EXPECT_EQ(pixel(reopened, reopened.cellRect(1, 0).center()), QColor(255, 0, 0));
    // Ending in the bare file name proves that the suffix of the simulation is gone.
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("hueloom.hlm")));
}

INSTANTIATE_TEST_SUITE_P(Visions, Simulation,
                         ::testing::Values(VisionCase{1, Vision::Protan, u" [1型色覚]", "Protan"},
                                           VisionCase{2, Vision::Deutan, u" [2型色覚]", "Deutan"},
                                           VisionCase{3, Vision::Tritan, u" [3型色覚]", "Tritan"},
                                           VisionCase{4, Vision::Achromat, u" [1色覚]",
                                                      "Achromat"}),
                         [](const auto& info) { return std::string(info.param.key); });

} // namespace
