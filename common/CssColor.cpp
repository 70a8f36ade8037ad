/*
 * Converts sRGB triples to and from the spaces a style sheet names, and prints a colour value as
 * one of the copyable codes. The way to Lab or OKLab decodes the gamma, multiplies into XYZ at D65
 * and then applies that space's own non-linear step; the way back runs the same steps in reverse.
 * These conversions leave channels outside 0 to 1 as they are, and ClampedValue does the clipping
 * when a packed value is wanted. Code starts from that packed value, unpacks it with Channels
 * where a conversion is needed, and prints the components through decimal.
 */
#include "common/CssColor.h"

#include "common/ColorCodes.h"
#include "common/CssMatrices.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace csscolor {

namespace {

using namespace matrix;

// D50 from its four-figure CIE chromaticity.
constexpr Triple kD50White{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};

// OKLab: XYZ at D65 to the cone responses, their cube roots to L, a, b, and back.
constexpr Matrix kXyzToLms{{
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
}};
constexpr Matrix kLmsToOklab{{
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
}};
constexpr Matrix kOklabToLms{{
    {1.0000000000000000, 0.3963377773761749, 0.2158037573099136},
    {1.0000000000000000, -0.1055613458156586, -0.0638541728258133},
    {1.0000000000000000, -0.0894841775298119, -1.2914855480194092},
}};
constexpr Matrix kLmsToXyz{{
    {1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
    {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
    {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816},
}};

// CIE Lab's constants as the CIE now gives them, as fractions.
constexpr double kLabEpsilon = 216.0 / 24389;
// Times kLabEpsilon this is exactly 8 (24389/27 * 216/24389), the lightness at which the cube-root
// branch and the straight branch of Lab meet.
constexpr double kLabKappa = 24389.0 / 27;

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// fmod keeps the sign of its first argument, so a negative angle needs one more turn: -30 stays
// -30 and becomes 330, while 750 becomes 30.
double hueInRange(double degrees) {
    const double h = std::fmod(degrees, 360.0);
    return h < 0 ? h + 360.0 : h;
}

} // namespace

// The branch is chosen on the magnitude and the sign is put back afterwards, because pow of a
// negative base with a fractional exponent is NaN. So -0.5 gives about -0.214, the mirror of what
// 0.5 gives.
Triple SrgbToLinear(const Triple& rgb) {
    Triple out{};
    for (int i = 0; i < 3; ++i) {
        const double v = std::abs(rgb[i]);
        out[i] = v <= 0.04045 ? rgb[i] / 12.92
                              : std::copysign(std::pow((v + 0.055) / 1.055, 2.4), rgb[i]);
    }
    return out;
}

// The inverse of SrgbToLinear: the linear threshold 0.0031308 times 12.92 is about 0.04045, the
// encoded threshold there. Both must change together or a round trip would jump near black.
Triple LinearToSrgb(const Triple& linear) {
    Triple out{};
    for (int i = 0; i < 3; ++i) {
        const double v = std::abs(linear[i]);
        out[i] = v > 0.0031308 ? std::copysign(1.055 * std::pow(v, 1 / 2.4) - 0.055, linear[i])
                               : 12.92 * linear[i];
    }
    return out;
}

// The cone responses of a colour outside sRGB can be negative; cbrt takes them and keeps the sign,
// where pow with 1/3 would give NaN. OklabToSrgb undoes this step by cubing, which keeps the sign
// too.
Triple SrgbToOklab(const Triple& rgb) {
    Triple lms = Multiply(kXyzToLms, Multiply(kLinearSrgbToXyz, SrgbToLinear(rgb)));
    for (double& c : lms)
        c = std::cbrt(c);
    return Multiply(kLmsToOklab, lms);
}

Triple OklabToSrgb(const Triple& lab) {
    Triple lms = Multiply(kOklabToLms, lab);
    for (double& c : lms)
        c = c * c * c;
    return LinearToSrgb(Multiply(kXyzToLinearSrgb, Multiply(kLmsToXyz, lms)));
}

// Lab is relative to the D50 white, so XYZ is adapted from D65 before it is divided by that white.
// For sRGB white all three ratios come to about 1, which gives L 100 with a and b near 0.
Triple SrgbToLab(const Triple& rgb) {
    const Triple xyz = Multiply(kD65ToD50, Multiply(kLinearSrgbToXyz, SrgbToLinear(rgb)));
    Triple f{};
    for (int i = 0; i < 3; ++i) {
        const double v = xyz[i] / kD50White[i];
        f[i] = v > kLabEpsilon ? std::cbrt(v) : (kLabKappa * v + 16) / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

// The middle f comes from L alone and the outer two are offsets from it, so it has to be computed
// first. Y is tested on L itself, against 8, while X and Z are tested on the cubed value. For L
// 50, f1 is 66/116 = 0.569 and Y is its cube, about 0.184.
Triple LabToSrgb(const Triple& lab) {
    const double f1 = (lab[0] + 16) / 116;
    const double f0 = lab[1] / 500 + f1;
    const double f2 = f1 - lab[2] / 200;
    const auto cube = [](double f) { return f * f * f; };
    const Triple xyz{
        (cube(f0) > kLabEpsilon ? cube(f0) : (116 * f0 - 16) / kLabKappa) * kD50White[0],
        (lab[0] > kLabKappa * kLabEpsilon ? cube(f1) : lab[0] / kLabKappa) * kD50White[1],
        (cube(f2) > kLabEpsilon ? cube(f2) : (116 * f2 - 16) / kLabKappa) * kD50White[2],
    };
    return LinearToSrgb(Multiply(kXyzToLinearSrgb, Multiply(kD50ToD65, xyz)));
}

// atan2 answers from -180 to 180 degrees once scaled, hence the turn into range. With a and b both
// zero the hue is 0 rather than undefined.
Triple ToPolar(const Triple& lab) {
    return {lab[0], std::hypot(lab[1], lab[2]),
            hueInRange(std::atan2(lab[2], lab[1]) * kDegreesPerRadian)};
}

Triple FromPolar(const Triple& lch) {
    const double h = lch[2] / kDegreesPerRadian;
    return {lch[0], lch[1] * std::cos(h), lch[1] * std::sin(h)};
}

// Orange 1, 0.502, 0 has max 1, min 0 and lightness 0.5, so saturation is 0.5/0.5 = 100% and hue
// 0.502 * 60 = 30.1. Channels outside 0 to 1 can push the lightness below 0 or above 1, and then
// the saturation comes out negative.
Triple SrgbToHsl(const Triple& rgb) {
    const double max = std::max({rgb[0], rgb[1], rgb[2]});
    const double min = std::min({rgb[0], rgb[1], rgb[2]});
    const double d = max - min;
    const double light = (min + max) / 2;
    double hue = 0;
    double sat = 0;
    if (d != 0) {
        // With a spread above zero, lightness 0 or 1 needs channels outside the gamut; the divisor
        // would be 0 there.
        sat = (light == 0 || light == 1) ? 0 : (max - light) / std::min(light, 1 - light);
        if (max == rgb[0])
            hue = (rgb[1] - rgb[2]) / d + (rgb[1] < rgb[2] ? 6 : 0);
        else if (max == rgb[1])
            hue = (rgb[2] - rgb[0]) / d + 2;
        else
            hue = (rgb[0] - rgb[1]) / d + 4;
        hue *= 60;
    }
    return {hueInRange(hue), sat * 100, light * 100};
}

// One formula serves the three channels, shifted by 0, 8 and 4 twelfths of the circle. For hsl(120
// 100% 25%) a is 0.25 and k is 4, 0 and 8, which gives 0, 0.5, 0.
Triple HslToSrgb(const Triple& hsl) {
    const double hue = hueInRange(hsl[0]);
    const double sat = hsl[1] / 100;
    const double light = hsl[2] / 100;
    const double a = sat * std::min(light, 1 - light);
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        return light - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

Triple HwbToSrgb(const Triple& hwb) {
    const double white = hwb[1] / 100;
    const double black = hwb[2] / 100;
    // Whiteness and blackness that fill the colour leave no room for the hue, so their proportion
    // decides the grey: 80 and 40 give 0.8/1.2 = 0.667. Otherwise the pure hue is squeezed between
    // them.
    if (white + black >= 1) {
        const double grey = white / (white + black);
        return {grey, grey, grey};
    }
    Triple rgb = HslToSrgb({hwb[0], 100, 50});
    for (double& c : rgb)
        c = c * (1 - white - black) + white;
    return rgb;
}

std::int32_t ClampedValue(const Triple& rgb) {
    std::array<int, 3> channel{};
    for (int i = 0; i < 3; ++i) {
        // clamp hands a NaN through, and rounding it to an integer has no defined result, so it is
        // replaced first. A half rounds away from zero: 0.5 * 255 = 127.5 becomes 128.
        const double v = std::isnan(rgb[i]) ? 0.0 : std::clamp(rgb[i], 0.0, 1.0);
        channel[i] = int(std::lround(v * 255));
    }
    return colorcodes::ColorValue(channel[0], channel[1], channel[2]);
}

Triple Channels(std::int32_t color) {
    return {colorcodes::Red(color) / 255.0, colorcodes::Green(color) / 255.0,
            colorcodes::Blue(color) / 255.0};
}

namespace {

// A number as a style sheet would have it: at most `decimals` places, no trailing zeros, no "-0".
QString decimal(double value, int decimals) {
    QString s = QString::number(value, 'f', decimals);
    // Zeros may go only behind a decimal point; without this test a plain 100 would shrink to 1.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A tiny negative such as -0.000001 at five places prints as -0.00000 and is chopped down to
    // -0.
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

// The places printed: the fewest with which every 24-bit colour reads back as itself (the CSS codes
// benchmark reads all of them back). One place fewer in any OKLCH component, or none in HSL, loses
// thousands of colours.
constexpr int kOklchLightnessPlaces = 2; // of the percentage
constexpr int kOklchChromaPlaces = 5;
constexpr int kOklchHuePlaces = 2;
constexpr int kHslPlaces = 1;
constexpr int kP3Places = 5;

QString oklchCode(std::int32_t color) {
    // Rounding in the matrices leaves a grey with a minute chroma and an arbitrary hue. The hue is
    // therefore judged by the printed chroma, not by the exact one.
    const Triple lch = ToPolar(SrgbToOklab(Channels(color)));
    const QString chroma = decimal(lch[1], kOklchChromaPlaces);
    // A grey has no hue of its own: CSS calls it powerless, and 0 reads back the same.
    const QString hue =
        chroma == u"0" ? QStringLiteral("0") : decimal(hueInRange(lch[2]), kOklchHuePlaces);
    // A hue of 359.996 is in range but rounds to 360 at two places, so the printed text is
    // compared and written as 0.
    return QStringLiteral("oklch(%1% %2 %3)")
        .arg(decimal(lch[0] * 100, kOklchLightnessPlaces), chroma,
             hue == u"360" ? QStringLiteral("0") : hue);
}

QString p3Code(std::int32_t color) {
    const Triple p3 = SrgbToDisplayP3(Channels(color));
    return QStringLiteral("color(display-p3 %1 %2 %3)")
        .arg(decimal(p3[0], kP3Places), decimal(p3[1], kP3Places), decimal(p3[2], kP3Places));
}

QString hslCode(std::int32_t color) {
    const Triple hsl = SrgbToHsl(Channels(color));
    const QString hue = decimal(hsl[0], kHslPlaces);
    return QStringLiteral("hsl(%1 %2% %3%)")
        .arg(hue == u"360" ? QStringLiteral("0") : hue, decimal(hsl[1], kHslPlaces),
             decimal(hsl[2], kHslPlaces));
}

} // namespace

QString Code(CodeFormat format, std::int32_t color) {
    const int r = colorcodes::Red(color), g = colorcodes::Green(color), b = colorcodes::Blue(color);
    switch (format) {
    case CodeFormat::Html:
        return colorcodes::HashCode(color);
    case CodeFormat::Hex:
        return colorcodes::HtmlCode(r, g, b);
    case CodeFormat::Rgb:
        return QStringLiteral("rgb(%1 %2 %3)").arg(r).arg(g).arg(b);
    case CodeFormat::Hsl:
        return hslCode(color);
    case CodeFormat::Oklch:
        return oklchCode(color);
    case CodeFormat::Vb:
        return colorcodes::VbCode(r, g, b);
    case CodeFormat::P3:
        return p3Code(color);
    case CodeFormat::Lower:
        return colorcodes::HashCode(color).toLower();
    }
    return {};
}

QString FormatName(CodeFormat format) {
    switch (format) {
    case CodeFormat::Html:
        return QStringLiteral("html");
    case CodeFormat::Hex:
        return QStringLiteral("hex");
    case CodeFormat::Rgb:
        return QStringLiteral("rgb");
    case CodeFormat::Hsl:
        return QStringLiteral("hsl");
    case CodeFormat::Oklch:
        return QStringLiteral("oklch");
    case CodeFormat::Vb:
        return QStringLiteral("vb");
    case CodeFormat::P3:
        return QStringLiteral("p3");
    case CodeFormat::Lower:
        return QStringLiteral("lower");
    }
    return {};
}

// Names are matched exactly, case included. The search runs over kCodeFormats, so a format left
// out of that array could be printed but not found by its name.
std::optional<CodeFormat> FormatNamed(const QString& name) {
    for (CodeFormat format : kCodeFormats)
        if (FormatName(format) == name) return format;
    return std::nullopt;
}

} // namespace csscolor
