// Contrast ratios and colour-vision simulations against values worked out apart from the program:
// with Python's decimal arithmetic at 40 digits from the published formulas and matrices.
#include "common/ColorCodes.h"
#include "common/ColorVision.h"

#include <gtest/gtest.h>

namespace {

using colorvision::Criterion;
using colorvision::Vision;

// Reads a code of the tables. The optional is taken without a check, so hex must be a text that
// ReadHashCode accepts.
std::int32_t colour(const char* hex) {
    return *colorcodes::ReadHashCode(QString::fromLatin1(hex));
}

struct RatioCase {
    const char* text;
    const char* back;
    // The ratio cut to two decimals: 4.49624 shows as 4.49, because 4.50 would suggest a limit
    // that the pair misses.
    const char* shown;
    // AA normal, AA large, AAA normal, AAA large, non-text
    std::array<bool, 5> passes;
};

class Ratios : public ::testing::TestWithParam<RatioCase> {};

// Red on black by hand: luminance 0.2126 for red and 0 for black give (0.2126 + 0.05) / (0 + 0.05)
// = 5.252, shown as 5.25. That is above 4.5 and 3 but below 7, so only AAA for normal text fails.
TEST_P(Ratios, ShownRoundedDownAndJudgedOnTheExactRatio) {
    const RatioCase& c = GetParam();
    const double ratio = colorvision::ContrastRatio(colour(c.text), colour(c.back));
    EXPECT_EQ(colorvision::RatioText(ratio), QString::fromLatin1(c.shown));
    // Text and background may change places: the lighter colour is the numerator either way, so
    // the two results must be exactly equal.
    EXPECT_EQ(colorvision::ContrastRatio(colour(c.back), colour(c.text)), ratio);
    // passes holds five values in the order of kCriteria, so a criterion added there needs its
    // value in each case here, or the loop reads past the array.
    for (std::size_t i = 0; i < colorvision::kCriteria.size(); ++i)
        EXPECT_EQ(colorvision::Passes(ratio, colorvision::kCriteria[i]), c.passes[i])
            << "criterion " << i;
}

// The exact ratios: 21; 4.4781; 4.5422; 4.49624 (rounds to 4.50); 6.99899; 7.00473; 2.99979;
// 2.99535 (rounds to 3.00); 3.03347; 1; 5.252; 8.00164.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Ratios,
    ::testing::Values(RatioCase{"#000000", "#FFFFFF", "21.00", {true, true, true, true, true}},
                      RatioCase{"#777777", "#FFFFFF", "4.47", {false, true, false, false, true}},
                      RatioCase{"#767676", "#FFFFFF", "4.54", {true, true, false, true, true}},
                      RatioCase{"#038466", "#000000", "4.49", {false, true, false, false, true}},
                      RatioCase{"#116366", "#FFFFFF", "6.99", {true, true, false, true, true}},
                      RatioCase{"#595959", "#FFFFFF", "7.00", {true, true, true, true, true}},
                      RatioCase{"#0099FF", "#FFFFFF", "2.99", {false, false, false, false, false}},
                      RatioCase{"#959595", "#FFFFFF", "2.99", {false, false, false, false, false}},
                      RatioCase{"#949494", "#FFFFFF", "3.03", {false, true, false, false, true}},
                      RatioCase{"#FFFFFF", "#FFFFFF", "1.00", {false, false, false, false, false}},
                      RatioCase{"#FF0000", "#000000", "5.25", {true, true, false, true, true}},
                      RatioCase{"#0000FF", "#FFFF00", "8.00", {true, true, true, true, true}}));

TEST(RatioText, HundredthsAreCutNotRounded) {
    const struct {
        double ratio;
        const char* shown;
    } cases[] = {{4.499999, "4.49"}, {4.5, "4.50"},          {2.999, "2.99"},  {6.9999, "6.99"},
                 {1.0, "1.00"},      {1.05 / 0.05, "21.00"}, {10.009, "10.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(colorvision::RatioText(c.ratio), QString::fromLatin1(c.shown)) << c.ratio;
}

// One colour and the code expected for it under each simulated vision; Normal has no field because
// it must give the colour itself.
struct SimulationCase {
    const char* color;
    const char* protan;
    const char* deutan;
    const char* tritan;
    // The grey with the colour's luminance: pure red has 0.2126 in linear light, which sRGB
    // encodes as about 0.4985, and 0.4985 * 255 is about 127, or 7F.
    const char* achromat;
};

class Simulations : public ::testing::TestWithParam<SimulationCase> {};

TEST_P(Simulations, EachVision) {
    const SimulationCase& c = GetParam();
    const std::int32_t value = colour(c.color);
    // Comparing the codes as texts lets a failure show which channel is off.
    EXPECT_EQ(colorcodes::HashCode(colorvision::Simulate(Vision::Normal, value)),
              QString::fromLatin1(c.color));
    EXPECT_EQ(colorcodes::HashCode(colorvision::Simulate(Vision::Protan, value)),
              QString::fromLatin1(c.protan));
    EXPECT_EQ(colorcodes::HashCode(colorvision::Simulate(Vision::Deutan, value)),
              QString::fromLatin1(c.deutan));
    EXPECT_EQ(colorcodes::HashCode(colorvision::Simulate(Vision::Tritan, value)),
              QString::fromLatin1(c.tritan));
    EXPECT_EQ(colorcodes::HashCode(colorvision::Simulate(Vision::Achromat, value)),
              QString::fromLatin1(c.achromat));
}

// A matrix applied to the codes instead of linear light, or a row or channel swapped, moves every
// one of the primaries and mixtures; greys stay themselves under each vision.
INSTANTIATE_TEST_SUITE_P(
    PrimariesAndGreys, Simulations,
    ::testing::Values(SimulationCase{"#FF0000", "#6D5F00", "#A39000", "#FF000F", "#7F7F7F"},
                      SimulationCase{"#00FF00", "#FFE500", "#EFD63A", "#00F7D9", "#DCDCDC"},
                      SimulationCase{"#0000FF", "#0059FF", "#003DFB", "#006B96", "#4C4C4C"},
                      SimulationCase{"#FFFF00", "#FFF400", "#FFFA31", "#FFEED9", "#F7F7F7"},
                      SimulationCase{"#00FFFF", "#EDF2FF", "#D0DDFF", "#00FFFE", "#E5E5E5"},
                      SimulationCase{"#FF00FF", "#007FFF", "#689BFA", "#FF4A97", "#919191"},
                      SimulationCase{"#FF8000", "#A69100", "#C4AE00", "#FF626D", "#A3A3A3"},
                      SimulationCase{"#3366CC", "#2872D0", "#0064CA", "#007E8F", "#6B6B6B"},
                      SimulationCase{"#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF", "#FFFFFF"},
                      SimulationCase{"#000000", "#000000", "#000000", "#000000", "#000000"},
                      SimulationCase{"#808080", "#808080", "#808080", "#808080", "#808080"},
                      SimulationCase{"#777777", "#777777", "#777777", "#777777", "#777777"},
                      SimulationCase{"#0A0A0A", "#0A0A0A", "#0A0A0A", "#0A0A0A", "#0A0A0A"}));

// Every grey of the codes, the dark ones below sRGB's linear threshold included, comes back as
// itself: the decoding and the encoding are each other's inverse to the last step.
TEST(Simulation, EveryGreyStaysItself) {
    // Codes 0 to 10 lie on the linear part of the sRGB curve: 10 / 255 = 0.0392 is below its limit
    // of 0.04045, and 11 / 255 = 0.0431 is above it.
    for (int v = 0; v < 256; ++v) {
        const std::int32_t grey = colorcodes::ColorValue(v, v, v);
        // The cast needs the values of Vision to run from 0 to kVisionCount - 1 without a gap.
        for (int i = 0; i < colorvision::kVisionCount; ++i)
            EXPECT_EQ(colorvision::Simulate(static_cast<Vision>(i), grey), grey)
                << "grey " << v << " vision " << i;
    }
}

} // namespace
