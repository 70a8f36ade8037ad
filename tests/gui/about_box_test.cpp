// The About box: its version text, its place over the main window and the four ways to close it.
#include "TestFolder.h"
#include "help/frmAbout.h"
#include "platform/forms/App.h"
#include "support/MainWindowProbe.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Version numbers with the text they must give. The minor number is padded to two digits and the
// revision to four, longer numbers stay whole, and a revision of 0 is left out with its dot: 2, 5,
// 12 gives 2.05.0012 and 1, 123, 0 gives 1.123.
struct VersionCase {
    int major, minor, revision;
    const char* text;
};

class AboutVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(AboutVersion, FollowsTheRule) {
    const VersionCase c = GetParam();
    EXPECT_EQ(frmAbout::fVersionText(c.major, c.minor, c.revision), QString::fromLatin1(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, AboutVersion,
    ::testing::Values(VersionCase{1, 0, 0, "1.00"}, VersionCase{1, 0, 1, "1.00.0001"},
                      VersionCase{2, 5, 12, "2.05.0012"}, VersionCase{1, 123, 0, "1.123"},
                      VersionCase{10, 7, 12345, "10.07.12345"}, VersionCase{0, 9, 0, "0.09"}),
    [](const ::testing::TestParamInfo<VersionCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so 1.00.0001
        // becomes v1_00_0001.
        std::string name = info.param.text;
        for (char& ch : name)
            if (ch == '.') ch = '_';
        return "v" + name;
    });

// Load has to fill the labels by itself, as the box is not shown here. The expected 1.00 is the
// program's own version and must change along with it.
TEST(AboutBox, LoadShowsTheProgramsVersionInBothTwins) {
    frmAbout about;
    about.Load();
    for (QLabel* label : about.lblVersionNo)
        EXPECT_EQ(label->text(), QStringLiteral("1.00"));
    // Each white text lies above its dark twin, 30 twips right and down.
    const auto twin = [](QLabel* white, QLabel* dark) {
        EXPECT_EQ(dark->pos() - white->pos(), QPoint(2, 2));
        // Qt paints siblings in the order of their parent's child list, so the later one lies on
        // top.
        const auto siblings = white->parentWidget()->children();
        EXPECT_GT(siblings.indexOf(white), siblings.indexOf(dark));
        EXPECT_EQ(white->palette().color(QPalette::WindowText), QColor(Qt::white));
    };
    // The version labels keep the white text at index 0 and the dark one at 1; lblAppName has the
    // dark one at 2 and the white one at 3.
    twin(about.lblVersionNo[0], about.lblVersionNo[1]);
    twin(about.lblVersionTitle[0], about.lblVersionTitle[1]);
    twin(about.lblAppName[3], about.lblAppName[2]);
    for (int i : {2, 3})
        EXPECT_EQ(about.lblAppName[i]->text(), QStringLiteral("for Linux"));
}

// Runs the About command of a shown main window; once the box is active, `act` closes it. A box
// still open after five seconds is hidden, so a broken close fails the test instead of hanging it.
class AboutCommand : public ::testing::Test {
protected:
    // What the box was like when it first appeared, copied at that moment because the box may be
    // gone once the command returns. The QPointer turns null when the box is deleted, which shows
    // the test whether it was released.
    struct Seen {
        QPointer<frmAbout> box;
        QRect frame;
        double left = 0, top = 0, width = 0, height = 0;
        bool modal = false;
        bool fixedSize = false;
        bool forced = false;
    };

    // The watch must be in place before trigger(), which does not return while the modal box is
    // open: whatever is to happen to the box is arranged from the watch's callback.
    Seen run(frmHueloom& form, std::function<void(frmAbout&)> act) {
        Seen seen;
        ActivationWatch watch([&](frmAbout& box) {
            // Showing and activating the box both lead here; the first call counts, so act and the
            // timer are set up once.
            if (seen.box) return;
            seen.box = &box;
            seen.left = box.Left();
            seen.top = box.Top();
            seen.width = box.Width();
            seen.height = box.Height();
            seen.modal = box.windowModality() == Qt::ApplicationModal;
            seen.fixedSize =
                box.minimumSize() == box.maximumSize() && box.size() == box.minimumSize();
            // Queued, so that act runs from the event loop and not in the middle of the event that
            // announced the box.
            QMetaObject::invokeMethod(
                &box, [&box, act] { act(box); }, Qt::QueuedConnection);
            // The box is the timer's context, so a box deleted in time takes the timer with it and
            // forced stays false.
            QTimer::singleShot(5000, &box, [&box, &seen] {
                seen.forced = true;
                box.Hide();
            });
        });
        probe(form).mnuHelp[3]->trigger();
        return seen;
    }

    // Takes twips, like Move. The window is moved only after it is exposed, and the caller owns
    // it.
    std::unique_ptr<frmHueloom> showMain(double left, double top) {
        auto form = std::make_unique<frmHueloom>();
        form->Show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->Move(left, top);
        return form;
    }

    // Sees the events of the whole application, since the box is created inside the command and
    // cannot be watched beforehand. Qt drops the filter when the watch is destroyed at the end of
    // run().
    class ActivationWatch : public QObject {
    public:
        explicit ActivationWatch(std::function<void(frmAbout&)> onActive)
            : m_onActive(std::move(onActive)) {
            qApp->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* e) override {
            if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
                if (auto* box = qobject_cast<frmAbout*>(watched); box && box->isVisible())
                    m_onActive(*box);
            // False lets every event go on to its receiver; the watch only looks.
            return false;
        }

    private:
        std::function<void(frmAbout&)> m_onActive;
    };

    TestFolder folder;
};

struct CloseCase {
    const char* name;
    std::function<void(frmAbout&)> close;
};

// AboutCommand is a plain fixture, so the parameter comes in through WithParamInterface. Three
// cases act on the OK button; CloseBox closes the underlying QWindow instead.
class AboutCloses : public AboutCommand, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(AboutCloses, EndTheModalShowAndReleaseTheBox) {
    auto form = showMain(1500, 1500);
    const Seen seen = run(*form, GetParam().close);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.fixedSize);
    EXPECT_FALSE(seen.forced) << "the box did not close";
    EXPECT_TRUE(seen.box.isNull()) << "the box outlived its command";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutCloses,
    ::testing::Values(CloseCase{"OK",
                                [](frmAbout& b) { QTest::mouseClick(b.cmdOK, Qt::LeftButton); }},
                      CloseCase{"Enter",
                                [](frmAbout& b) {
                                    QApplication::setActiveWindow(&b);
                                    b.cmdOK->setFocus();
                                    QTest::keyClick(b.cmdOK, Qt::Key_Return);
                                }},
                      CloseCase{"Esc",
                                [](frmAbout& b) {
                                    QApplication::setActiveWindow(&b);
                                    b.cmdOK->setFocus();
                                    QTest::keyClick(b.cmdOK, Qt::Key_Escape);
                                }},
                      CloseCase{"CloseBox", [](frmAbout& b) { b.windowHandle()->close(); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// NaN stands for an edge because the screen's size is read only in the test body. It never equals
// itself, hence the isnan checks.
struct PlaceCase {
    double left, top; // of the main window; NaN: at the screen's right or bottom edge
};

class AboutPlace : public AboutCommand, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(AboutPlace, IsCentredOnTheMainWindowEvenPartlyOffTheScreen) {
    const PlaceCase c = GetParam();
    const double left = std::isnan(c.left) ? platform::Screen::Width() - 1500 : c.left;
    const double top = std::isnan(c.top) ? platform::Screen::Height() - 600 : c.top;
    auto form = showMain(left, top);
    const Seen seen = run(*form, [](frmAbout& b) { b.cmdOK_Click(); });
    ASSERT_FALSE(seen.forced);
    const double tx = platform::Screen::TwipsPerPixelX(), ty = platform::Screen::TwipsPerPixelY();
    // With a main window 9000 twips wide at 1500 and a box 5000 wide, the box belongs at (9000 -
    // 5000) / 2 + 1500 = 3500. One pixel of tolerance covers the rounding of twips to pixels.
    EXPECT_NEAR(seen.left, (form->Width() - seen.width) / 2 + form->Left(), tx);
    EXPECT_NEAR(seen.top, (form->Height() - seen.height) / 2 + form->Top(), ty);
    // Makes sure that the main window stayed where it was put; had it been pulled back in, the
    // edge cases would prove nothing.
    EXPECT_NEAR(form->Left(), left, tx);
}

// The offscreen platform pulls windows off its left and top edges back in; the end-to-end test
// covers those edges under a real window manager.
INSTANTIATE_TEST_SUITE_P(Places, AboutPlace,
                         ::testing::Values(PlaceCase{1500, 1500},
                                           PlaceCase{std::nan(""), std::nan("")},
                                           PlaceCase{std::nan(""), 300}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             // Gives OnScreen, RightEdgeBottomEdge and RightEdge. Names must
                             // differ within a suite, so a second case with two plain numbers
                             // would need another scheme.
                             return std::string(std::isnan(info.param.left) ? "RightEdge"
                                                                            : "OnScreen") +
                                    (std::isnan(info.param.top) ? "BottomEdge" : "");
                         });

} // namespace
