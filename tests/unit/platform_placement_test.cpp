#include "platform/forms/Placement.h"

#include <gtest/gtest.h>

namespace {

struct PlaceCase {
    const char* what;
    QRect owner;
    QRect area;
    QSize wanted;
    QRect frame; // expected frame rectangle
};

// A frame of 4 pixels left, right and below, 24 above, as a window manager draws it.
const QMargins kFrame(4, 24, 4, 4);

using Place = QRect (*)(const QRect&, const QRect&, QSize, const QMargins&);

// Each placement: its cases' frames, always inside the work area.
template <Place place> class Placed : public ::testing::TestWithParam<PlaceCase> {
protected:
    void check() {
        const PlaceCase& c = GetParam();
        const QRect placed = place(c.owner, c.area, c.wanted, kFrame);
        EXPECT_EQ(placed, c.frame) << c.what;
        EXPECT_TRUE(c.area.contains(placed)) << c.what;
    }
};

// A secondary window: over its owner.
using Placement = Placed<platform::PlaceOverOwner>;
TEST_P(Placement, OverTheOwnerAndInsideTheWorkArea) {
    check();
}

// A window that watches its owner: beside it where a side has room, else covering least of it.
using BesidePlacement = Placed<platform::PlaceBesideOwner>;
TEST_P(BesidePlacement, BesideTheOwnerAndInsideTheWorkArea) {
    check();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Placement,
    ::testing::Values(
        // 200 x 100 inside, 208 x 128 framed, centred on the owner's centre (500, 400).
        PlaceCase{"centred", QRect(300, 250, 400, 300), QRect(0, 0, 1280, 1024), QSize(200, 100),
                  QRect(396, 336, 208, 128)},
        PlaceCase{"pushed in from the top-left corner", QRect(-100, -50, 200, 100),
                  QRect(0, 0, 1280, 1024), QSize(400, 300), QRect(0, 0, 408, 328)},
        PlaceCase{"pushed in from the bottom-right", QRect(1200, 950, 200, 100),
                  QRect(0, 0, 1280, 1024), QSize(400, 300), QRect(872, 696, 408, 328)},
        // The help viewer at scale 2 on 1280 x 1024: 840 x 560 logical on a 640 x 512 screen.
        PlaceCase{"larger than the screen", QRect(120, 86, 400, 340), QRect(0, 0, 640, 512),
                  QSize(840, 560), QRect(0, 0, 640, 512)},
        PlaceCase{"work area short of a panel", QRect(100, 100, 400, 340), QRect(0, 30, 640, 482),
                  QSize(840, 560), QRect(0, 30, 640, 482)},
        PlaceCase{"second screen, kept off the first", QRect(1500, 200, 400, 340),
                  QRect(1280, 0, 1920, 1080), QSize(840, 560), QRect(1280, 76, 848, 588)}));

// 441 x 395 inside is 449 x 423 framed.
INSTANTIATE_TEST_SUITE_P(
    Windows, BesidePlacement,
    ::testing::Values(
        PlaceCase{"right of it", QRect(100, 100, 400, 340), QRect(0, 0, 1920, 1080),
                  QSize(441, 395), QRect(500, 100, 449, 423)},
        PlaceCase{"left where the right has no room", QRect(1400, 100, 400, 340),
                  QRect(0, 0, 1920, 1080), QSize(441, 395), QRect(951, 100, 449, 423)},
        PlaceCase{"below where neither side has room", QRect(300, 50, 700, 340),
                  QRect(0, 0, 1280, 1024), QSize(441, 395), QRect(300, 390, 449, 423)},
        PlaceCase{"level with the owner as far as the screen lets it", QRect(100, 700, 400, 300),
                  QRect(0, 0, 1280, 1024), QSize(441, 395), QRect(500, 601, 449, 423)},
        // 1280 x 900 with the main window centred: no side is free, and the least of it that a
        // window can cover is 11 x 143 at the right edge, top or bottom; the one nearer the
        // place right of it wins.
        PlaceCase{"covering least of a centred owner", QRect(440, 280, 400, 340),
                  QRect(0, 0, 1280, 900), QSize(443, 395), QRect(829, 477, 451, 423)},
        PlaceCase{"larger than the work area", QRect(100, 30, 400, 340), QRect(0, 0, 533, 400),
                  QSize(700, 600), QRect(0, 0, 533, 400)},
        PlaceCase{"second screen, kept off the first", QRect(1500, 200, 400, 340),
                  QRect(1280, 0, 1920, 1080), QSize(441, 395), QRect(1900, 200, 449, 423)}));

} // namespace
