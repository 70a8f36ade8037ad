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
    EXPECT_EQ(hash(csscolor::ReadCssColor(text).color),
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
        ReadCase{u"hsl(120 100% 50% / 1 / 1)", nullptr}, ReadCase{u"hsl()", nullptr},
        ReadCase{u"hsl(120px 100% 50%)", nullptr}, ReadCase{u"hsl(120 100deg 50%)", nullptr},
        ReadCase{u"hsl(1. 100% 50%)", nullptr}, ReadCase{u"hsl(- 100% 50%)", nullptr},
        ReadCase{u"hwb(0, 0%, 0%)", nullptr}, ReadCase{u"lab(50% 10deg 0)", nullptr},
        ReadCase{u"oklch(0.5 0.1 10deg 3)", nullptr}, ReadCase{u"oklch(0.5 0.1 10%)", nullptr},
        ReadCase{u"(1 2 3)", nullptr}, ReadCase{u"hsl (120 100% 50%)", nullptr},
        // As a style sheet has them, and as the browser paints them: the end of the text closes
        // a function, a number too large for a double is the largest one.
        ReadCase{u"hsl(120 100% 50%", "#00FF00"}, ReadCase{u"hsl(1e999 100% 50%)", "#FF0000"}));

// Codes worked out apart from the module: OKLCH through OKLab's original matrix from linear sRGB
// straight to the cone responses (red is L 0.62796 C 0.25768 h 29.23 there too), HSL by hand,
// display-p3 with exact fractions through CSS Color 4's matrices.
TEST(CssCodes, EveryFormat) {
    struct Case {
        std::int32_t color;
        const char* codes[8]; // html, hex, rgb, hsl, oklch, vb, p3, lower
    };
    const Case cases[] = {
        {rgb(255, 128, 0),
         {"#FF8000", "FF8000", "rgb(255 128 0)", "hsl(30.1 100% 50%)", "oklch(73.19% 0.1858 52.98)",
          "&H80FF&", "color(display-p3 0.93612 0.52902 0.19873)", "#ff8000"}},
        {rgb(255, 0, 0),
         {"#FF0000", "FF0000", "rgb(255 0 0)", "hsl(0 100% 50%)", "oklch(62.8% 0.25768 29.23)",
          "&HFF&", "color(display-p3 0.91749 0.20029 0.13856)", "#ff0000"}},
        {rgb(0, 255, 0),
         {"#00FF00", "00FF00", "rgb(0 255 0)", "hsl(120 100% 50%)", "oklch(86.64% 0.29483 142.5)",
          "&HFF00&", "color(display-p3 0.4584 0.98526 0.29829)", "#00ff00"}},
        {rgb(0, 0, 255),
         {"#0000FF", "0000FF", "rgb(0 0 255)", "hsl(240 100% 50%)", "oklch(45.2% 0.31321 264.05)",
          "&HFF0000", "color(display-p3 0 0 0.95959)", "#0000ff"}},
        {rgb(255, 255, 255),
         {"#FFFFFF", "FFFFFF", "rgb(255 255 255)", "hsl(0 0% 100%)", "oklch(100% 0 0)", "&HFFFFFF",
          "color(display-p3 1 1 1)", "#ffffff"}},
        {0,
         {"#000000", "000000", "rgb(0 0 0)", "hsl(0 0% 0%)", "oklch(0% 0 0)", "&H0&",
          "color(display-p3 0 0 0)", "#000000"}},
        {rgb(0x33, 0x66, 0x99),
         {"#336699", "336699", "rgb(51 102 153)", "hsl(210 50% 40%)",
          "oklch(49.93% 0.09866 250.43)", "&H996633", "color(display-p3 0.24985 0.39524 0.58403)",
          "#336699"}},
        {rgb(0xC6, 0x5D, 0x06),
         {"#C65D06", "C65D06", "rgb(198 93 6)", "hsl(27.2 94.1% 40%)",
          "oklch(59.75% 0.15613 49.94)", "&H065DC6", "color(display-p3 0.72464 0.38794 0.14835)",
          "#c65d06"}},
        {rgb(128, 128, 128),
         {"#808080", "808080", "rgb(128 128 128)", "hsl(0 0% 50.2%)", "oklch(59.99% 0 0)",
          "&H808080", "color(display-p3 0.50196 0.50196 0.50196)", "#808080"}},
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
        const std::optional<std::int32_t> back = csscolor::ReadCssColor(code).color;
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
TEST(CssCodes, DisplayP3ReadsBackExactly) {
    expectRoundTrip(csscolor::CodeFormat::P3, 3);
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

namespace {

// Every form a browser reads, with the colour headless Chromium paints for it (the alpha left
// out): the pastes of developer tools that used to be refused or misread, each predefined space,
// mixes with their hue methods and weights, relative colours and math in the channels.
class BrowserReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(BrowserReading, SameColourAsTheBrowser) {
    const QString text = QString::fromUtf16(GetParam().text);
    EXPECT_EQ(hash(csscolor::ReadCssColor(text).color), QString::fromLatin1(GetParam().color))
        << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Forms, BrowserReading,
    ::testing::Values(
        ReadCase{u"rgba(93, 29, 108, 0.68)", "#5D1D6C"}, ReadCase{u"rgb(255 0 0 / 50%)", "#FF0000"},
        ReadCase{u"rgb(43, 103, 8, 0.55)", "#2B6708"}, ReadCase{u"rgb(100% 50% 0%)", "#FF8000"},
        ReadCase{u"rgb(52.15% 167 123.3)", "#85A77B"}, ReadCase{u"#9D32", "#99DD33"},
        ReadCase{u"#18FA4F0B", "#18FA4F"},
        // Negative whiteness is taken as 0, as the browser does; past 100% in sum, a grey.
        ReadCase{u"hwb(431.7 -4% 86.627%)", "#1B2200"}, ReadCase{u"hwb(0 70% 50%)", "#959595"},
        ReadCase{u"color(display-p3 1 0 0)", "#FF0000"},
        ReadCase{u"color(rec2020 0.5 0.3 0.2)", "#A3533D"},
        ReadCase{u"color(a98-rgb 0.2 0.6 0.4)", "#009A63"},
        ReadCase{u"color(prophoto-rgb 0.4 0.3 0.6)", "#7757B2"},
        ReadCase{u"color(xyz-d50 0.3 0.2 0.1)", "#C65660"},
        ReadCase{u"color(xyz 0.3 0.2 0.1)", "#CE5451"},
        ReadCase{u"color(srgb-linear 0.5 0.2 0.1)", "#BC7C59"},
        ReadCase{u"color-mix(in oklch, red, blue)", "#BA00C2"},
        ReadCase{u"color-mix(in hsl longer hue, red, blue)", "#00FF00"},
        ReadCase{u"color-mix(in lch decreasing hue, red 30%, blue)", "#CB00BB"},
        ReadCase{u"color-mix(in srgb, red 20%, blue 20%)", "#800080"},
        ReadCase{u"color-mix(red, blue)", "#8C53A2"},
        // Premultiplied: the translucent red weighs less.
        ReadCase{u"color-mix(in oklab, rgb(255 0 0 / 0.2), blue)", "#3B3DE1"},
        ReadCase{u"oklch(from #336699 calc(l + 0.1) c h)", "#5084B9"},
        ReadCase{u"rgb(from red calc(r / 2) g b)", "#800000"},
        ReadCase{u"hsl(from #336699 calc(h + 180) s l)", "#996633"},
        ReadCase{u"color(from red display-p3 r g b)", "#FF0000"},
        ReadCase{u"rgb(calc(100 + 55) min(10, 20) clamp(0, 300, 128))", "#9B0A80"},
        ReadCase{u"TRANSPARENT", "#000000"}, ReadCase{u"RebeccaPurple", "#663399"},
        ReadCase{u"rgb(/* c */ 10 20 30)", "#0A141E"}, ReadCase{u"rgb(10,20,30", "#0A141E"}));

struct RefusalCase {
    const char16_t* text;
    csscolor::Refusal why;
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NoColourAndTheReason) {
    const QString text = QString::fromUtf16(GetParam().text);
    const csscolor::Reading read = csscolor::ReadCssColor(text);
    EXPECT_EQ(read.color, std::nullopt) << text.toStdString();
    EXPECT_EQ(read.refusal, GetParam().why) << text.toStdString();
    EXPECT_FALSE(csscolor::RefusalText(read.refusal).isEmpty());
}

using R = csscolor::Refusal;
INSTANTIATE_TEST_SUITE_P(
    Texts, Refusals,
    ::testing::Values(
        RefusalCase{u"currentcolor", R::CurrentColor},
        RefusalCase{u"CurrentColor", R::CurrentColor},
        RefusalCase{u"color-mix(in srgb, currentcolor, red)", R::CurrentColor},
        RefusalCase{u"rgb(from currentColor r g b)", R::CurrentColor},
        RefusalCase{u"Canvas", R::SystemColor}, RefusalCase{u"ButtonFace", R::SystemColor},
        RefusalCase{u"#12345", R::HexLength}, RefusalCase{u"#1", R::HexLength},
        RefusalCase{u"rgb(1 2)", R::ComponentCount}, RefusalCase{u"rgb(1, 2)", R::ComponentCount},
        RefusalCase{u"rgb(1 2 3 4)", R::ComponentCount},
        RefusalCase{u"color(srgb 1 0)", R::ComponentCount},
        RefusalCase{u"lightblu", R::UnknownName},
        RefusalCase{u"color(cmyk 1 0 0)", R::UnknownSpace},
        RefusalCase{u"color-mix(in cmyk, red, blue)", R::UnknownSpace},
        RefusalCase{u"rgb(50%, 0, 0)", R::Unreadable}, RefusalCase{u"rgb(1 2 3) x", R::Unreadable},
        RefusalCase{u"rgb(calc(1 +2) 0 0)", R::Unreadable},
        RefusalCase{u"rgb(calc(50% + 10) 0 0)", R::Unreadable},
        RefusalCase{u"color-mix(in srgb, red -10%, blue)", R::Unreadable},
        RefusalCase{u"color-mix(in srgb longer hue, red, blue)", R::Unreadable},
        RefusalCase{u"hsl(from red calc(h + 30deg) s l)", R::Unreadable},
        RefusalCase{u"   ", R::Empty}));

// Hostile pastes: nesting far past any style sheet's is refused at a fixed depth, quickly and
// without running down the stack, and a long flat text is read in one pass.
TEST(HostileCss, DeepNestingIsRefused) {
    const int depth = 2000; // short of the longest text read, far past the depth
    const QString calcs =
        QStringLiteral("rgb(") + QStringLiteral("calc(").repeated(depth) + QStringLiteral("1");
    EXPECT_EQ(csscolor::ReadCssColor(calcs).refusal, csscolor::Refusal::TooDeep);
    const QString parens = QStringLiteral("rgb(calc(") + QStringLiteral("(").repeated(depth);
    EXPECT_EQ(csscolor::ReadCssColor(parens).refusal, csscolor::Refusal::TooDeep);
    const QString mixes = QStringLiteral("color-mix(in srgb, red, ").repeated(depth);
    EXPECT_EQ(csscolor::ReadCssColor(mixes).refusal, csscolor::Refusal::TooDeep);
    const QString origins = QStringLiteral("rgb(from ").repeated(depth);
    EXPECT_EQ(csscolor::ReadCssColor(origins).refusal, csscolor::Refusal::TooDeep);
    // Within the depth, it still reads.
    const QString fine = QStringLiteral("rgb(") + QStringLiteral("calc(").repeated(20) +
                         QStringLiteral("7") + QStringLiteral(")").repeated(20) +
                         QStringLiteral(" 0 0)");
    EXPECT_EQ(hash(csscolor::ReadCssColor(fine).color), QStringLiteral("#070000"));
}

TEST(HostileCss, LongSumsReadInLinearTime) {
    // 6,000 terms in one calc(), near the longest text read.
    const QString sum = QStringLiteral("rgb(calc(0") + QStringLiteral(" + 0.001").repeated(6000) +
                        QStringLiteral(") 0 0)");
    EXPECT_EQ(hash(csscolor::ReadCssColor(sum).color), QStringLiteral("#060000"));
}

} // namespace
