// The eyedropper from the main window, over a synthetic screen picture: what a pick applies, what
// Esc, a click on the magnifier and a failed capture leave alone, and the toolbar button.
#include "TestFolder.h"
#include "common/ColorVision.h"
#include "eyedropper/CapturePicture.h"
#include "eyedropper/frmCapture.h"
#include "eyedropper/frmPreview.h"
#include "eyedropper_fakes.h"
#include "platform/forms/App.h"
#include "platform/forms/Controls.h"
#include "platform/grid/FlexGrid.h"
#include "platform/screen/ScreenSource.h"
#include "support/GridCells.h"
#include "support/MainWindowProbe.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {

class Eyedropper : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(screen.shots.size(), 1u);
        form = std::make_unique<frmHueloom>();
        form->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // A block from column 3, row 2 to column 5, row 4, chosen from its far corner.
        grid().SetCol(5);
        grid().SetRow(4);
        grid().SetColSel(3);
        grid().SetRowSel(2);
        probe(*form).markSaved();
    }

    platform::FlexGrid& grid() { return *probe(*form).flxColor; }
    std::int32_t cell(int col, int row) {
        return gridcells::ValueAt(probe(*form).palette(), col, row);
    }
    // What the editor shows, as one comparable text.
    QString editor() {
        return QStringLiteral("%1 %2,%3,%4 %5 %6")
            .arg(probe(*form).picColor->BackColor())
            .arg(probe(*form).scbRGB[0]->value())
            .arg(probe(*form).scbRGB[1]->value())
            .arg(probe(*form).scbRGB[2]->value())
            .arg(probe(*form).txtColorHex->text(), probe(*form).txtColorVb->text());
    }
    // Runs the eyedropper command; `during` acts on the capture window while the pick runs.
    bool run(std::function<void(frmCapture&)> during) {
        WhenShown watch(std::move(during));
        form->sColorCapture();
        return watch.shown;
    }
    void moveTo(frmCapture& capture, QPoint at) { pointAt(pointer, capture, at); }

    TestFolder folder;
    FakeScreens screen;
    FakePointer pointer;
    BeepCounter beeper;
    std::unique_ptr<frmHueloom> form;
};

TEST_F(Eyedropper, ClickAppliesTheColourUnderTheCrosshair) {
    const QPoint at(300, 200);
    bool magnifierFollowed = false;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        EXPECT_TRUE(capture.isVisible());
        EXPECT_EQ(capture.geometry(), screen.shots[0].geometry); // the whole screen
        // Task switchers and the window manager name it after the program.
        EXPECT_EQ(capture.windowTitle(), platform::App::Title());
        moveTo(capture, QPoint(10, 10));
        moveTo(capture, at);
        magnifierFollowed = capture.mfrmPreview && capture.mfrmPreview->lblPosX->text() == u"300";
        QTest::mouseClick(capture.picCapture, Qt::LeftButton, {}, at);
    }));
    EXPECT_TRUE(magnifierFollowed);
    const std::int32_t picked = desktopValue(300, 200);
    const QRgb c = desktopColour(300, 200);
    EXPECT_EQ(probe(*form).picColor->BackColor(), picked);
    EXPECT_EQ(probe(*form).scbRGB[0]->value(), qRed(c));
    EXPECT_EQ(probe(*form).scbRGB[1]->value(), qGreen(c));
    EXPECT_EQ(probe(*form).scbRGB[2]->value(), qBlue(c));
    EXPECT_EQ(probe(*form).txtColorHex->text(), probe(*form).fGetHtmlCode());
    EXPECT_EQ(probe(*form).txtColorHex->selectedText(), probe(*form).txtColorHex->text());
    EXPECT_EQ(probe(*form).txtColorVb->text(), probe(*form).fGetVbCode());
    EXPECT_EQ(probe(*form).txtColorVb->selectedText(), probe(*form).txtColorVb->text());
    EXPECT_TRUE(probe(*form).changed());
    EXPECT_EQ(beeper.beeps, 0);
    // The current cell and the selection stay; every cell of the block takes the colour.
    EXPECT_EQ(grid().Col(), 5);
    EXPECT_EQ(grid().Row(), 4);
    EXPECT_EQ(grid().ColSel(), 3);
    EXPECT_EQ(grid().RowSel(), 2);
    for (int col = 2; col <= 6; ++col)
        for (int row = 1; row <= 5; ++row) {
            const bool inBlock = col >= 3 && col <= 5 && row >= 2 && row <= 4;
            EXPECT_EQ(cell(col, row), inBlock ? picked : 16777215) << col << "," << row;
        }
}

TEST_F(Eyedropper, EveryButtonAndCharacterKeyEndsThePick) {
    struct Ending {
        const char* name;
        Qt::MouseButton button; // NoButton: the key
        Qt::Key key;
    };
    const Ending endings[] = {
        {"left button", Qt::LeftButton, Qt::Key_unknown},
        {"right button", Qt::RightButton, Qt::Key_unknown},
        {"middle button", Qt::MiddleButton, Qt::Key_unknown},
        {"letter", Qt::NoButton, Qt::Key_A},
        {"digit", Qt::NoButton, Qt::Key_7},
        {"Enter", Qt::NoButton, Qt::Key_Return},
        {"Space", Qt::NoButton, Qt::Key_Space},
        {"Backspace", Qt::NoButton, Qt::Key_Backspace},
    };
    int x = 20;
    for (const Ending& ending : endings) {
        const QPoint at(x, 30);
        x += 37;
        probe(*form).markSaved();
        bool endedAtOnce = false;
        ASSERT_TRUE(run([&](frmCapture& capture) {
            moveTo(capture, at);
            if (ending.button != Qt::NoButton) {
                QTest::mousePress(capture.picCapture, ending.button, {}, at);
                endedAtOnce = !capture.isVisible(); // on the press, before any release
                QTest::mouseRelease(capture.picCapture, ending.button, {}, at);
            } else {
                QTest::keyPress(capture.picCapture, ending.key);
                endedAtOnce = !capture.isVisible();
                QTest::keyRelease(capture.picCapture, ending.key);
            }
            if (!endedAtOnce) capture.cmdCancel->click(); // leave the loop even when the case fails
        })) << ending.name;
        EXPECT_TRUE(endedAtOnce) << ending.name;
        EXPECT_EQ(probe(*form).picColor->BackColor(), desktopValue(at.x(), at.y())) << ending.name;
        EXPECT_TRUE(probe(*form).changed()) << ending.name;
    }
}

// Keys that type nothing keep the pick going: Tab does not move the focus off the picture and
// Delete deletes nothing; the arrows move the pointer instead.
TEST_F(Eyedropper, KeysThatTypeNothingDoNotEndThePick) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Tab", Qt::Key_Tab, {}},       {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
                {"Delete", Qt::Key_Delete, {}}, {"F1", Qt::Key_F1, {}},
                {"Shift", Qt::Key_Shift, {}},   {"Home", Qt::Key_Home, {}},
                {"Left", Qt::Key_Left, {}}};
    const QPoint at(90, 70);
    std::vector<const char*> ended;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&capture));
        moveTo(capture, at);
        for (const auto& k : keys) {
            QTest::keyClick(capture.picCapture, k.key, k.modifiers);
            if (!capture.isVisible()) {
                ended.push_back(k.name);
                break;
            }
        }
        EXPECT_TRUE(capture.picCapture->hasFocus());
        pointer.at = at; // back where Left took it from
        QTest::keyClick(capture.picCapture, Qt::Key_Space);
        if (capture.isVisible()) capture.cmdCancel->click();
    }));
    EXPECT_TRUE(ended.empty()) << ended.front();
    EXPECT_EQ(probe(*form).picColor->BackColor(), desktopValue(at.x(), at.y()));
}

// The arrows move the pointer by one device pixel, ten with Shift, and the magnifier follows
// without another movement; Enter then picks the pixel reached.
TEST_F(Eyedropper, ArrowKeysNudgeThePointer) {
    const QPoint at(200, 150);
    QString shownX, shownY;
    QPoint afterShift;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&capture));
        moveTo(capture, at);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(capture.picCapture, key);
        shownX = capture.mfrmPreview->lblPosX->text();
        shownY = capture.mfrmPreview->lblPosY->text();
        QTest::keyClick(capture.picCapture, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(capture.picCapture, Qt::Key_Up, Qt::ShiftModifier);
        afterShift = pointer.at.value_or(QPoint());
        QTest::keyClick(capture.picCapture, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(capture.picCapture, Qt::Key_Down, Qt::ShiftModifier);
        EXPECT_TRUE(capture.isVisible());
        QTest::keyClick(capture.picCapture, Qt::Key_Return);
        if (capture.isVisible()) capture.cmdCancel->click();
    }));
    EXPECT_EQ(shownX, QStringLiteral("203"));
    EXPECT_EQ(shownY, QStringLiteral("151"));
    EXPECT_EQ(afterShift, QPoint(193, 141));
    EXPECT_EQ(probe(*form).picColor->BackColor(), desktopValue(203, 151));
}

// Where the program cannot move the pointer, the crosshair drawn in the picture moves instead and
// the pick takes its pixel; the next movement of the pointer gives the crosshair back to it.
TEST_F(Eyedropper, ArrowKeysMoveADrawnCrosshairWhereThePointerCannotMove) {
    pointer.warps = false;
    std::optional<QPoint> drawn, afterMovement, afterSecondNudge;
    Qt::CursorShape whileDrawn = Qt::ArrowCursor, afterwards = Qt::ArrowCursor;
    QString shownX;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&capture));
        CapturePicture& picture = *capture.picCapture;
        moveTo(capture, QPoint(200, 150));
        EXPECT_EQ(picture.Crosshair(), std::nullopt);
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            QTest::keyClick(&picture, key);
        drawn = picture.Crosshair();
        whileDrawn = picture.cursor().shape();
        shownX = capture.mfrmPreview->lblPosX->text();
        moveTo(capture, QPoint(120, 90));
        afterMovement = picture.Crosshair();
        afterwards = picture.cursor().shape();
        QTest::keyClick(&picture, Qt::Key_Left, Qt::ShiftModifier);
        afterSecondNudge = picture.Crosshair();
        QTest::keyClick(&picture, Qt::Key_Return);
        if (capture.isVisible()) capture.cmdCancel->click();
    }));
    EXPECT_EQ(drawn, QPoint(203, 151));
    EXPECT_EQ(whileDrawn, Qt::BlankCursor);
    EXPECT_EQ(shownX, QStringLiteral("203"));
    EXPECT_EQ(afterMovement, std::nullopt);
    EXPECT_EQ(afterwards, Qt::BitmapCursor);
    EXPECT_EQ(afterSecondNudge, QPoint(110, 90));
    EXPECT_EQ(probe(*form).picColor->BackColor(), desktopValue(110, 90));
}

TEST_F(Eyedropper, ClickBeforeAnyMovementTakesThePixelUnderThePointer) {
    pointer.at = QPoint(250, 120);
    ASSERT_TRUE(
        run([](frmCapture& capture) { QTest::keyClick(capture.picCapture, Qt::Key_Space); }));
    EXPECT_EQ(probe(*form).picColor->BackColor(), desktopValue(250, 120));
}

// Where only the pointer's entry into the capture or a move over it tells its place (Wayland), the
// place the last pick left says nothing of where it is now.
TEST_F(Eyedropper, AKeyPicksNothingUntilThePointersPlaceIsKnown) {
    pointer.forgetful = true;
    pointer.warps = false;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        moveTo(capture, QPoint(700, 80));
        QTest::keyClick(capture.picCapture, Qt::Key_Return);
    }));
    ASSERT_EQ(probe(*form).picColor->BackColor(), desktopValue(700, 80));

    // The pointer rests elsewhere now; the compositor reports nothing until it enters the capture.
    QString shownX = QStringLiteral("unread"), shownY = shownX, shownVb = shownX,
            shownHtml = shownX;
    bool openAfterKey = false;
    int beepsAfterKey = -1;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        shownX = capture.mfrmPreview->lblPosX->text();
        shownY = capture.mfrmPreview->lblPosY->text();
        shownVb = capture.mfrmPreview->lblColorCode[0]->text();
        shownHtml = capture.mfrmPreview->lblColorCode[1]->text();
        QTest::keyClick(capture.picCapture, Qt::Key_Return);
        openAfterKey = capture.isVisible();
        beepsAfterKey = beeper.beeps;
        moveTo(capture, QPoint(300, 500));
        QTest::keyClick(capture.picCapture, Qt::Key_Return);
    }));
    EXPECT_EQ(shownX, QString()) << "coordinates shown before the pointer's place was known";
    EXPECT_EQ(shownY, QString());
    EXPECT_EQ(shownVb, QString()) << "a code shown before any pixel was under the pointer";
    EXPECT_EQ(shownHtml, QString());
    EXPECT_TRUE(openAfterKey) << "the key ended the pick";
    EXPECT_EQ(beepsAfterKey, 1);
    EXPECT_EQ(probe(*form).picColor->BackColor(), desktopValue(300, 500));
}

TEST_F(Eyedropper, EscAppliesNothing) {
    const QString before = editor();
    ASSERT_TRUE(run([&](frmCapture& capture) {
        moveTo(capture, QPoint(120, 80));
        capture.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&capture));
        QTest::keyClick(capture.picCapture, Qt::Key_Escape);
        EXPECT_FALSE(capture.isVisible());
        EXPECT_TRUE(capture.Cancel());
        if (capture.isVisible()) capture.cmdCancel->click();
    }));
    EXPECT_EQ(editor(), before);
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(cell(4, 3), 16777215);
}

// Runs once when the object it watches is hidden.
class OnHide final : public QObject {
public:
    explicit OnHide(std::function<void()> run) : m_run(std::move(run)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide && m_run) std::exchange(m_run, nullptr)();
        return false;
    }

private:
    std::function<void()> m_run;
};

// Under a simulation the window hands the window system the cells' own colours for the frozen
// pictures, and is drawn through the simulation again while the pictures still cover it: once
// they go, the colours themselves never show.
TEST_F(Eyedropper, ASimulationStandsAsideWhileThePicturesCoverTheWindow) {
    const std::int32_t red = 0x0000FF;
    grid().SetCellBackColorAt(0, 0, red);
    probe(*form).mnuVision()[1]->trigger();
    const QColor drawn =
        platform::toQColor(colorvision::Simulate(colorvision::Vision::Protan, red));
    const QPoint at = grid().mapTo(form.get(), grid().cellRect(0, 0).center());
    const auto shown = [&] {
        const QImage image = form->screen()->grabWindow(form->winId()).toImage();
        return image.pixelColor(at * image.devicePixelRatio());
    };
    ASSERT_EQ(shown(), drawn);
    QColor whilePicking;
    QColor asUncovered;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        whilePicking = shown();
        OnHide onHide([&] { asUncovered = shown(); });
        capture.installEventFilter(&onHide);
        capture.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&capture));
        QTest::keyClick(capture.picCapture, Qt::Key_Escape);
        if (capture.isVisible()) capture.cmdCancel->click();
    }));
    EXPECT_EQ(whilePicking, QColor(0xFF, 0, 0));
    EXPECT_EQ(asUncovered, drawn);
    EXPECT_EQ(shown(), drawn);
    EXPECT_EQ(cell(0, 0), red);
}

TEST_F(Eyedropper, ClickOnTheMagnifierDoesNotEndThePick) {
    bool stillPicking = false;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        moveTo(capture, QPoint(40, 40));
        frmPreview* magnifier = capture.mfrmPreview;
        ASSERT_NE(magnifier, nullptr);
        ASSERT_TRUE(magnifier->isVisible());
        // Lies inside the picture, opposite the pointer.
        EXPECT_EQ(magnifier->parentWidget(), capture.picCapture);
        EXPECT_GT(magnifier->x(), 40);
        QTest::mouseClick(magnifier->picPreview, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseClick(magnifier->lblPosX, Qt::RightButton);
        QTest::mouseClick(magnifier, Qt::LeftButton, {}, QPoint(5, 5)); // its caption bar
        stillPicking = capture.isVisible();
        QTest::mouseClick(capture.picCapture, Qt::LeftButton, {}, QPoint(40, 40));
    }));
    EXPECT_TRUE(stillPicking);
    EXPECT_EQ(probe(*form).picColor->BackColor(), desktopValue(40, 40));
}

// A pointer that jumps onto the magnifier sends it to the quarter opposite its new place; a
// click there still picks the pixel under it.
TEST_F(Eyedropper, APointerLandingOnTheMagnifierMovesIt) {
    QPoint target;
    bool stillOver = true;
    QString shownX;
    ASSERT_TRUE(run([&](frmCapture& capture) {
        moveTo(capture, QPoint(40, 40));
        frmPreview* magnifier = capture.mfrmPreview;
        const QRect before = magnifier->geometry();
        target = before.center();
        pointer.at = target;
        QTest::mouseMove(magnifier->picPreview,
                         magnifier->picPreview->mapFrom(capture.picCapture, target));
        stillOver = magnifier->geometry().contains(target);
        shownX = magnifier->lblPosX->text();
        QTest::mouseClick(capture.picCapture, Qt::LeftButton, {}, target);
    }));
    EXPECT_FALSE(stillOver);
    EXPECT_EQ(shownX, QString::number(target.x()));
    EXPECT_EQ(probe(*form).picColor->BackColor(), desktopValue(target.x(), target.y()));
}

TEST_F(Eyedropper, FailedCaptureBeepsTwiceAndChangesNothing) {
    const QString before = editor();
    const std::vector<platform::ScreenShot> good = screen.shots;
    screen.shots.clear(); // nothing can be read
    EXPECT_FALSE(run([](frmCapture&) {}));
    EXPECT_EQ(beeper.beeps, 2);
    EXPECT_EQ(screen.grabs, 10);
    // A picture of another size (a single window) fails at once.
    screen.grabs = 0;
    screen.shots = {{QImage(320, 200, QImage::Format_RGB32), good[0].geometry}};
    EXPECT_FALSE(run([](frmCapture&) {}));
    EXPECT_EQ(beeper.beeps, 4);
    EXPECT_EQ(screen.grabs, 1);
    // A source that waits for its own answer is not asked again: that would ask the user again.
    screen.grabs = 0;
    screen.shots.clear();
    screen.retry = false;
    EXPECT_FALSE(run([](frmCapture&) {}));
    EXPECT_EQ(beeper.beeps, 6);
    EXPECT_EQ(screen.grabs, 1);
    EXPECT_EQ(editor(), before);
    EXPECT_FALSE(probe(*form).changed());
    EXPECT_EQ(cell(4, 3), 16777215);
    EXPECT_EQ(platform::Screen::MousePointer(), 0);
}

// Between the user's movements nothing runs: no timer of the capture window or its magnifier.
TEST_F(Eyedropper, NothingRunsWhileThePointerRests) {
    struct TimerCount : QObject {
        QPointer<QWidget> capture;
        int timers = 0;
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::Timer && capture && watched->isWidgetType() &&
                (watched == capture || capture->isAncestorOf(static_cast<QWidget*>(watched))))
                ++timers;
            return false;
        }
    } count;
    qApp->installEventFilter(&count);
    ASSERT_TRUE(run([&](frmCapture& capture) {
        count.capture = &capture;
        moveTo(capture, QPoint(70, 90));
        QTest::qWait(300);
        QTest::keyClick(capture.picCapture, Qt::Key_Space);
    }));
    qApp->removeEventFilter(&count);
    EXPECT_EQ(count.timers, 0);
}

TEST_F(Eyedropper, ToolbarButtonIsPressedOnlyWhileThePickRuns) {
    QAction* button = probe(*form).tbrButton(QStringLiteral("ColorCapture"));
    ASSERT_NE(button, nullptr);
    QWidget* tool = probe(*form).tbrNative->widgetForAction(button);
    ASSERT_NE(tool, nullptr);
    bool pressedDuring = false;
    WhenShown watch([&](frmCapture& capture) {
        pressedDuring = button->isChecked();
        moveTo(capture, QPoint(60, 60));
        QTest::keyClick(capture.picCapture, Qt::Key_Escape);
        if (capture.isVisible()) capture.cmdCancel->click();
    });
    QTest::mouseClick(tool, Qt::LeftButton);
    EXPECT_TRUE(watch.shown);
    EXPECT_TRUE(pressedDuring);
    EXPECT_FALSE(button->isChecked());
}

} // namespace
