// The form-fit module's arithmetic: size-limit rounding, centring, work-area conversion, keys.
#include "formfit/basFromFit.h"

#include <gtest/gtest.h>

using basFromFit::SizeLimits;
using platform::MINMAXINFO;

namespace {

MINMAXINFO systemValues() {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = {1024, 768};
    mmi.ptMaxPosition = {-4, -4};
    mmi.ptMinTrackSize = {112, 27};
    mmi.ptMaxTrackSize = {1036, 780};
    return mmi;
}

struct LimitCase {
    const char* name;
    SizeLimits limits;
    double twipsPerPixel;
    platform::POINT min;
    platform::POINT max;
};

class SizeLimitRounding : public ::testing::TestWithParam<LimitCase> {};

TEST_P(SizeLimitRounding, TrackSizesAreTwipsOverTwipsPerPixelHalfToEven) {
    const LimitCase& c = GetParam();
    MINMAXINFO mmi = systemValues();
    basFromFit::sApplySizeLimits(mmi, c.limits, c.twipsPerPixel, c.twipsPerPixel);
    EXPECT_EQ(mmi.ptMinTrackSize.x, c.min.x);
    EXPECT_EQ(mmi.ptMinTrackSize.y, c.min.y);
    EXPECT_EQ(mmi.ptMaxTrackSize.x, c.max.x);
    EXPECT_EQ(mmi.ptMaxTrackSize.y, c.max.y);
    // The other fields are the system's.
    EXPECT_EQ(mmi.ptMaxSize.x, 1024);
    EXPECT_EQ(mmi.ptMaxPosition.y, -4);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SizeLimitRounding,
    ::testing::Values(
        // The main window: 11750 / 15 = 783.33.
        LimitCase{"MainWindow", {6000, 5100, 11750, 5100, true, true}, 15, {400, 340}, {783, 340}},
        // 90 / 12 = 7.5 and 78 / 12 = 6.5 go to the even neighbour.
        LimitCase{"HalfToEven", {90, 78, 90, 78, true, true}, 12, {8, 6}, {8, 6}},
        LimitCase{
            "OnlyMaximumFixed", {6000, 5100, 11750, 5100, false, true}, 15, {112, 27}, {783, 340}},
        LimitCase{"OnlyMinimumFixed",
                  {6000, 5100, 11750, 5100, true, false},
                  15,
                  {400, 340},
                  {1036, 780}},
        LimitCase{
            "NeitherFixed", {6000, 5100, 11750, 5100, false, false}, 15, {112, 27}, {1036, 780}}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(ScreenCenter, CentresAndTruncatesTowardZero) {
    const auto p = basFromFit::fScreenCenter(4000, 3000, 15360, 11520);
    EXPECT_EQ(p.left, 5680);
    EXPECT_EQ(p.top, 4260);
    // 7 twips wider than the screen: -7 \ 2 is -3, not -4.
    EXPECT_EQ(basFromFit::fScreenCenter(15367, 3000, 15360, 11520).left, -3);
    // The form's size is rounded half to even before the subtraction: 4000.5 -> 4000.
    EXPECT_EQ(basFromFit::fScreenCenter(4000.5, 3001.5, 15360, 11520).left, 5680);
    EXPECT_EQ(basFromFit::fScreenCenter(4000.5, 3001.5, 15360, 11520).top, 4259);
}

TEST(WorkArea, PixelsBecomeTwipsAndCentreWithin) {
    const platform::RECT twips = basFromFit::fWorkAreaTwips({0, 0, 1024, 738}, 15, 15);
    EXPECT_EQ(twips.left, 0);
    EXPECT_EQ(twips.top, 0);
    EXPECT_EQ(twips.right, 15360);
    EXPECT_EQ(twips.bottom, 11070);
    // A panel on the left: the centre is taken within the area, not the screen.
    const platform::RECT shifted = basFromFit::fWorkAreaTwips({48, 0, 1024, 738}, 15, 15);
    const auto p = basFromFit::fWorkAreaCenter(shifted, 6045, 5100);
    EXPECT_EQ(p.left, 720 + (14640 - 6045) / 2);
    EXPECT_EQ(p.top, (11070 - 5100) / 2);
    // A fractional scale rounds each corner half to even: 13.5 -> 14, 40.5 -> 40.
    const platform::RECT odd = basFromFit::fWorkAreaTwips({1, 1, 3, 3}, 13.5, 13.5);
    EXPECT_EQ(odd.left, 14);
    EXPECT_EQ(odd.right, 40);
}

TEST(FormFitKey, IsMyAndTheSignedHandle) {
    EXPECT_EQ(basFromFit::fFormFitKey(656116), QStringLiteral("My656116"));
    EXPECT_EQ(basFromFit::fFormFitKey(-42), QStringLiteral("My-42"));
    EXPECT_EQ(basFromFit::fFormFitKey(0), QStringLiteral("My0"));
}

} // namespace
