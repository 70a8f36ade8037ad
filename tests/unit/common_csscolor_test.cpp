#include "common/ColorCodes.h"
#include "common/CssColor.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int32_t rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

QString hash(std::optional<std::int32_t> color) {
    return color ? colorcodes::HashCode(*color) : QStringLiteral("(none)");
}

struct ReadCase {
    const char16_t* text;
    const char* color; // #RRGGBB, or nullptr when the text is no colour
};

class ColorFunctionReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ColorFunctionReading, Colour) {
    const ReadCase& c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(hash(csscolor::ReadColorFunction(text)),
              c.color ? QString::fromLatin1(c.color) : QStringLiteral("(none)"))
        << text.toStdString();
}

// CSS Color 4's own examples: each group names one colour in every space, given there as
// rgb() percentages (49.06% 13.87% 15.9% is #7D2329, and so on).
INSTANTIATE_TEST_SUITE_P(
    CssExamples, ColorFunctionReading,
    ::testing::Values(ReadCase{u"lab(29.2345% 39.3825 20.0664)", "#7D2329"},
                      ReadCase{u"lch(29.2345% 44.2 27)", "#7D2329"},
                      ReadCase{u"oklab(40.101% 0.1147 0.0453)", "#7D2329"},
                      ReadCase{u"oklch(40.101% 0.12332 21.555)", "#7D2329"},
                      ReadCase{u"lab(52.2345% 40.1645 59.9971)", "#C65D06"},
                      ReadCase{u"lch(52.2345% 72.2 56.2)", "#C65D06"},
                      ReadCase{u"oklch(59.686% 0.15619 49.7694)", "#C65D06"},
                      ReadCase{u"lab(60.2345 -5.3654 58.956)", "#9D9318"},
                      ReadCase{u"lch(60.2345 59.2 95.2)", "#9D9318"},
                      ReadCase{u"oklch(0.65125 0.13138 104.097)", "#9D9318"},
                      ReadCase{u"lab(62.2345% -34.9638 47.7721)", "#68A639"},
                      ReadCase{u"lch(62.2345% 59.2 126.2)", "#68A639"},
                      ReadCase{u"oklch(0.66016 0.15546 134.231)", "#68A639"},
                      ReadCase{u"lab(67.5345% -8.6911 -41.6019)", "#62ACEF"},
                      ReadCase{u"lch(67.5345% 42.5 258.2)", "#62ACEF"},
                      ReadCase{u"oklch(72.322% 0.12403 247.996)", "#62ACEF"},
                      // Chroma as a percentage of 0.4: color(srgb 0.501808 0.00257216 0.501403).
                      ReadCase{u"oklch(42.1% 48.25% 328.4)", "#800180"},
                      // The greens of the hsl() examples, and hwb() with whiteness and blackness
                      // adding up past 100%, a grey of their ratio.
                      ReadCase{u"hsl(120deg 100% 50%)", "#00FF00"},
                      ReadCase{u"hsl(120deg 100% 25%)", "#008000"},
                      ReadCase{u"hsl(120deg 100% 75%)", "#80FF80"},
                      ReadCase{u"hsl(120deg 75% 85%)", "#BCF5BC"},
                      ReadCase{u"hwb(0 60% 60%)", "#808080"}));

INSTANTIATE_TEST_SUITE_P(
    Syntax, ColorFunctionReading,
    ::testing::Values(
        // Angles in every unit, a hue past a turn or below zero, the older comma form, case,
        // blanks, an alpha that is read and left out, "none".
        ReadCase{u"hsl(0.5turn 50% 50%)", "#40BFBF"}, ReadCase{u"hsl(200grad 50% 50%)", "#40BFBF"},
        ReadCase{u"hsl(3.14159265rad 50% 50%)", "#40BFBF"},
        ReadCase{u"hsl(540 50% 50%)", "#40BFBF"}, ReadCase{u"hsl(-180 50% 50%)", "#40BFBF"},
        ReadCase{u"hsla(180, 50%, 50%, 0.3)", "#40BFBF"},
        ReadCase{u"HSL( 180 , 50% , 50% )", "#40BFBF"},
        ReadCase{u"  hsl(180 50 50 / 20%)\n", "#40BFBF"}, ReadCase{u"hsl(none 0% 100%)", "#FFFFFF"},
        ReadCase{u"hwb(60 0% 20%)", "#CCCC00"}, ReadCase{u"hwb(300 20% 0% / .5)", "#FF33FF"},
        ReadCase{u"hwb(0 0 0)", "#FF0000"}, ReadCase{u"oklab(1 0 0)", "#FFFFFF"},
        ReadCase{u"oklch(0 0 none)", "#000000"}, ReadCase{u"oklab(100% 0% 0%)", "#FFFFFF"},
        ReadCase{u"lab(50% 0 0)", "#777777"}, ReadCase{u"lch(50% 0 0)", "#777777"},
        ReadCase{u"oklch(.5e0 0 0)", "#636363"},
        // Outside sRGB: clipped channel by channel, lightness bounded first.
        ReadCase{u"hsl(0 200% 50%)", "#FF0000"}, ReadCase{u"lab(150 0 0)", "#FFFFFF"},
        ReadCase{u"lab(-10 0 0)", "#000000"}, ReadCase{u"oklch(1.5 0 0)", "#FFFFFF"},
        ReadCase{u"lch(50% -10 30)", "#777777"}, ReadCase{u"oklch(0.9 0.4 145)", "#00FF00"},
        ReadCase{u"oklab(0.628 0.5 0.2)", "#FF0000"},
        // Not colours.
        ReadCase{u"hsl(120 100%)", nullptr}, ReadCase{u"hsl(120 100% 50% 1)", nullptr},
        ReadCase{u"hsl(120, 100, 50)", nullptr}, ReadCase{u"hsl(120, 100%, 50% / 1)", nullptr},
        ReadCase{u"hsl(120, none, 50%)", nullptr}, ReadCase{u"hsl(120 100% 50% / )", nullptr},
        ReadCase{u"hsl(120 100% 50% / 1 / 1)", nullptr}, ReadCase{u"hsl(120 100% 50%", nullptr},
        ReadCase{u"hsl()", nullptr}, ReadCase{u"hsl(120px 100% 50%)", nullptr},
        ReadCase{u"hsl(120 100deg 50%)", nullptr}, ReadCase{u"hsl(1e999 100% 50%)", nullptr},
        ReadCase{u"hsl(1. 100% 50%)", nullptr}, ReadCase{u"hsl(- 100% 50%)", nullptr},
        ReadCase{u"hwb(0, 0%, 0%)", nullptr}, ReadCase{u"lab(50% 10deg 0)", nullptr},
        ReadCase{u"oklch(0.5 0.1 10deg 3)", nullptr}, ReadCase{u"oklch(0.5 0.1 10%)", nullptr},
        ReadCase{u"color(srgb 1 0 0)", nullptr}, ReadCase{u"rgb(1 2 3)", nullptr},
        ReadCase{u"(1 2 3)", nullptr}, ReadCase{u"hsl (120 100% 50%)", nullptr},
        ReadCase{u"orange", nullptr}));

// Codes worked out apart from the module: OKLCH through OKLab's original matrix from linear sRGB
// straight to the cone responses (red is L 0.62796 C 0.25768 h 29.23 there too), HSL by hand.
TEST(CssCodes, EveryFormat) {
    struct Case {
        std::int32_t color;
        const char* codes[6]; // html, hex, rgb, hsl, oklch, vb
    };
    const Case cases[] = {
        {rgb(255, 128, 0),
         {"#FF8000", "FF8000", "rgb(255 128 0)", "hsl(30.1 100% 50%)", "oklch(73.19% 0.1858 52.98)",
          "&H80FF&"}},
        {rgb(255, 0, 0),
         {"#FF0000", "FF0000", "rgb(255 0 0)", "hsl(0 100% 50%)", "oklch(62.8% 0.25768 29.23)",
          "&HFF&"}},
        {rgb(0, 255, 0),
         {"#00FF00", "00FF00", "rgb(0 255 0)", "hsl(120 100% 50%)", "oklch(86.64% 0.29483 142.5)",
          "&HFF00&"}},
        {rgb(0, 0, 255),
         {"#0000FF", "0000FF", "rgb(0 0 255)", "hsl(240 100% 50%)", "oklch(45.2% 0.31321 264.05)",
          "&HFF0000"}},
        {rgb(255, 255, 255),
         {"#FFFFFF", "FFFFFF", "rgb(255 255 255)", "hsl(0 0% 100%)", "oklch(100% 0 0)",
          "&HFFFFFF"}},
        {0, {"#000000", "000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0% 0 0)", "&H0&"}},
        {rgb(0x33, 0x66, 0x99),
         {"#336699", "336699", "rgb(51 102 153)", "hsl(210 50% 40%)",
          "oklch(49.93% 0.09866 250.43)", "&H996633"}},
        {rgb(0xC6, 0x5D, 0x06),
         {"#C65D06", "C65D06", "rgb(198 93 6)", "hsl(27.2 94.1% 40%)",
          "oklch(59.75% 0.15613 49.94)", "&H065DC6"}},
        {rgb(128, 128, 128),
         {"#808080", "808080", "rgb(128 128 128)", "hsl(0 0% 50.2%)", "oklch(59.99% 0 0)",
          "&H808080"}},
    };
    for (const Case& c : cases)
        for (std::size_t i = 0; i < csscolor::kCodeFormats.size(); ++i)
            EXPECT_EQ(csscolor::Code(csscolor::kCodeFormats[i], c.color),
                      QString::fromLatin1(c.codes[i]))
                << csscolor::FormatName(csscolor::kCodeFormats[i]).toStdString() << " of "
                << c.codes[0];
}

TEST(CssCodes, FormatNames) {
    for (csscolor::CodeFormat format : csscolor::kCodeFormats)
        EXPECT_EQ(csscolor::FormatNamed(csscolor::FormatName(format)), format);
    EXPECT_EQ(csscolor::FormatNamed(QStringLiteral("oklch")), csscolor::CodeFormat::Oklch);
    for (const char* name : {"", "HTML", "lab", "html ", "rgba"})
        EXPECT_FALSE(csscolor::FormatNamed(QString::fromLatin1(name))) << name;
}

// Reads a code back as the HTML box would; every colour of the sample must come back as itself.
void expectRoundTrip(csscolor::CodeFormat format, int step) {
    int wrong = 0;
    const auto check = [&](int r, int g, int b) {
        const std::int32_t color = rgb(r, g, b);
        const QString code = csscolor::Code(format, color);
        const std::optional<std::int32_t> back = csscolor::ReadColorFunction(code);
        if (back != color && ++wrong <= 5)
            ADD_FAILURE() << code.toStdString() << " of "
                          << colorcodes::HashCode(color).toStdString() << " reads back as "
                          << hash(back).toStdString();
    };
    // A lattice through the cube, each channel's ends and their neighbours, and every grey.
    std::vector<int> levels;
    for (int v = 0; v < 256; v += step)
        levels.push_back(v);
    for (int v : {1, 2, 253, 254, 255})
        levels.push_back(v);
    for (int r : levels)
        for (int g : levels)
            for (int b : levels)
                check(r, g, b);
    for (int v = 0; v < 256; ++v)
        check(v, v, v);
    EXPECT_EQ(wrong, 0);
}

TEST(CssCodes, OklchReadsBackExactly) {
    expectRoundTrip(csscolor::CodeFormat::Oklch, 3);
}
TEST(CssCodes, HslReadsBackExactly) {
    expectRoundTrip(csscolor::CodeFormat::Hsl, 3);
}

// The conversions each way agree with one another beyond the printed places: white is L 1 (100)
// in both Lab spaces with no chroma, and the trip through each space returns the channels.
TEST(CssConversions, WhiteAndTrips) {
    const csscolor::Triple white{1, 1, 1};
    const csscolor::Triple ok = csscolor::SrgbToOklab(white);
    EXPECT_NEAR(ok[0], 1.0, 1e-7);
    EXPECT_NEAR(std::hypot(ok[1], ok[2]), 0.0, 1e-7);
    const csscolor::Triple lab = csscolor::SrgbToLab(white);
    EXPECT_NEAR(lab[0], 100.0, 1e-6);
    EXPECT_NEAR(std::hypot(lab[1], lab[2]), 0.0, 1e-5);
    for (const csscolor::Triple& c :
         {csscolor::Triple{0.2, 0.5, 0.9}, csscolor::Triple{1, 0, 0},
          csscolor::Triple{0.01, 0.02, 0.0}, csscolor::Triple{0.6, 0.6, 0.6}}) {
        const auto near = [&](const csscolor::Triple& back, double tolerance, const char* space) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(back[i], c[i], tolerance) << space << " channel " << i;
        };
        near(csscolor::OklabToSrgb(csscolor::SrgbToOklab(c)), 1e-9, "oklab");
        near(csscolor::LabToSrgb(csscolor::SrgbToLab(c)), 1e-9, "lab");
        near(csscolor::HslToSrgb(csscolor::SrgbToHsl(c)), 1e-12, "hsl");
        near(
            csscolor::OklabToSrgb(csscolor::FromPolar(csscolor::ToPolar(csscolor::SrgbToOklab(c)))),
            1e-9, "oklch");
    }
}

} // namespace
