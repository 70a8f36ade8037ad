/*
 * Converts colours between sRGB and the CSS colour spaces, prints a colour value as code text and
 * reads CSS colour functions back into colour values. The conversions to and from the Lab spaces
 * pass through linear light and XYZ at D65, with an adaptation step for CIE Lab, whose white is
 * D50. Printing goes from a colour value through Channels to the target space and then to trimmed
 * decimals. Reading goes the other way: split cuts the text into a name and three parts, values
 * turns these into numbers by the slots the function expects, and ClampedValue clips the converted
 * result to whole channels. No state is kept between calls.
 */
#include "common/CssColor.h"

#include "common/ColorCodes.h"

#include <QStringView>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace csscolor {

namespace {

using Matrix = std::array<Triple, 3>;

Triple multiply(const Matrix& m, const Triple& v) {
    Triple out{};
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
    return out;
}

// The matrices as CSS Color 4 publishes them. Linear sRGB to XYZ at D65, and back, in their exact
// rational form.
constexpr Matrix kLinearSrgbToXyz{{
    {506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
    {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
    {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270},
}};
constexpr Matrix kXyzToLinearSrgb{{
    {12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
    {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
    {705.0 / 12673, -2585.0 / 12673, 705.0 / 667},
}};

// Bradford adaptation between the D65 white of sRGB and the D50 white of CIE Lab.
constexpr Matrix kD65ToD50{{
    {1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
    {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
    {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371},
}};
constexpr Matrix kD50ToD65{{
    {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
    {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
    {0.012314014864481998, -0.020507649298898964, 1.330365926242124},
}};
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
constexpr double kLabKappa = 24389.0 / 27;

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

// fmod keeps the sign of its first argument, so a negative remainder is lifted by a full turn: -30
// gives 330 and 750 gives 30.
double hueInRange(double degrees) {
    const double h = std::fmod(degrees, 360.0);
    return h < 0 ? h + 360.0 : h;
}

} // namespace

Triple SrgbToLinear(const Triple& rgb) {
    Triple out{};
    for (int i = 0; i < 3; ++i) {
        const double v = std::abs(rgb[i]);
        // The power is taken of the magnitude and the sign put back afterwards, because pow of a
        // negative base with a fractional exponent is NaN. The straight part near zero keeps the
        // sign by itself.
        out[i] = v <= 0.04045 ? rgb[i] / 12.92
                              : std::copysign(std::pow((v + 0.055) / 1.055, 2.4), rgb[i]);
    }
    return out;
}

Triple LinearToSrgb(const Triple& linear) {
    Triple out{};
    for (int i = 0; i < 3; ++i) {
        const double v = std::abs(linear[i]);
        // The inverse of SrgbToLinear. The threshold is that function's 0.04045 seen from the
        // linear side: 0.0031308 * 12.92 is about 0.04045, so both directions switch formula at
        // the same colour.
        out[i] = v > 0.0031308 ? std::copysign(1.055 * std::pow(v, 1 / 2.4) - 0.055, linear[i])
                               : 12.92 * linear[i];
    }
    return out;
}

Triple SrgbToOklab(const Triple& rgb) {
    Triple lms = multiply(kXyzToLms, multiply(kLinearSrgbToXyz, SrgbToLinear(rgb)));
    // cbrt takes negative numbers, which colours outside sRGB can produce here; pow with an
    // exponent of 1/3 would return NaN for them.
    for (double& c : lms)
        c = std::cbrt(c);
    return multiply(kLmsToOklab, lms);
}

Triple OklabToSrgb(const Triple& lab) {
    Triple lms = multiply(kOklabToLms, lab);
    // Cubing undoes the cube root of SrgbToOklab and keeps the sign, so no separate case for
    // negative responses is needed.
    for (double& c : lms)
        c = c * c * c;
    return LinearToSrgb(multiply(kXyzToLinearSrgb, multiply(kLmsToXyz, lms)));
}

Triple SrgbToLab(const Triple& rgb) {
    // The adaptation to D50 must come before the division by the D50 white below. Only then does
    // sRGB white give about 1 on each axis, and so L near 100 with a and b near 0.
    const Triple xyz = multiply(kD65ToD50, multiply(kLinearSrgbToXyz, SrgbToLinear(rgb)));
    Triple f{};
    for (int i = 0; i < 3; ++i) {
        const double v = xyz[i] / kD50White[i];
        // Near black a straight line replaces the cube root, whose slope grows without limit
        // there. The two meet at kLabEpsilon: its cube root is 6/29, and the line gives (8 + 16) /
        // 116, the same number.
        f[i] = v > kLabEpsilon ? std::cbrt(v) : (kLabKappa * v + 16) / 116;
    }
    return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

Triple LabToSrgb(const Triple& lab) {
    // Solves the three sums at the end of SrgbToLab backwards: f1 comes from the lightness alone,
    // so it has to be known before f0 and f2.
    const double f1 = (lab[0] + 16) / 116;
    const double f0 = lab[1] / 500 + f1;
    const double f2 = f1 - lab[2] / 200;
    const auto cube = [](double f) { return f * f * f; };
    // Each axis chooses between cube and straight line as SrgbToLab did. The middle one can test
    // the lightness itself: kLabKappa * kLabEpsilon is 8, so an L of 8 or less is on the line.
    const Triple xyz{
        (cube(f0) > kLabEpsilon ? cube(f0) : (116 * f0 - 16) / kLabKappa) * kD50White[0],
        (lab[0] > kLabKappa * kLabEpsilon ? cube(f1) : lab[0] / kLabKappa) * kD50White[1],
        (cube(f2) > kLabEpsilon ? cube(f2) : (116 * f2 - 16) / kLabKappa) * kD50White[2],
    };
    return LinearToSrgb(multiply(kXyzToLinearSrgb, multiply(kD50ToD65, xyz)));
}

Triple ToPolar(const Triple& lab) {
    // atan2 answers from -180 to 180 degrees once converted, so a negative b needs hueInRange: a =
    // 0 and b = -1 give -90, which becomes 270.
    return {lab[0], std::hypot(lab[1], lab[2]),
            hueInRange(std::atan2(lab[2], lab[1]) * kDegreesPerRadian)};
}

Triple FromPolar(const Triple& lch) {
    // The hue needs no reduction to one turn first, since sine and cosine repeat; -90 and 270 lead
    // to the same a and b.
    const double h = lch[2] / kDegreesPerRadian;
    return {lch[0], lch[1] * std::cos(h), lch[1] * std::sin(h)};
}

Triple SrgbToHsl(const Triple& rgb) {
    const double max = std::max({rgb[0], rgb[1], rgb[2]});
    const double min = std::min({rgb[0], rgb[1], rgb[2]});
    const double d = max - min;
    const double light = (min + max) / 2;
    double hue = 0;
    double sat = 0;
    if (d != 0) {
        // Channels outside 0 to 1 can differ and still average to exactly 0 or 1, for example -0.5
        // and 0.5, and the divisor would then be zero.
        sat = (light == 0 || light == 1) ? 0 : (max - light) / std::min(light, 1 - light);
        // The hue is counted in sixths of a turn from the largest channel: red at 0, green at 2,
        // blue at 4. The 6 added when green is below blue keeps it positive: (1, 0, 0.5) gives
        // -0.5 + 6 = 5.5, or 330 degrees.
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

Triple HslToSrgb(const Triple& hsl) {
    const double hue = hueInRange(hsl[0]);
    const double sat = hsl[1] / 100;
    const double light = hsl[2] / 100;
    const double a = sat * std::min(light, 1 - light);
    // One curve serves all three channels, read at offsets a third of a turn apart; k counts
    // twelfths of a turn. For hsl(0 100% 50%), a is 0.5: f(0) has k = 0 and gives 1, while f(8)
    // and f(4) give 0, which is pure red. The hue must already be non-negative, or fmod would
    // return a negative k.
    const auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        return light - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

Triple HwbToSrgb(const Triple& hwb) {
    const double white = hwb[1] / 100;
    const double black = hwb[2] / 100;
    // When white and black fill the whole colour, no hue is left and only their proportion counts:
    // 60% and 60% give a grey of 0.5. Without this case the factor in the loop below would turn
    // negative.
    if (white + black >= 1) {
        const double grey = white / (white + black);
        return {grey, grey, grey};
    }
    // The pure hue is squeezed into the room that white and black leave: hwb(0 20% 20%) scales red
    // by 0.6 and adds 0.2, giving 0.8, 0.2, 0.2.
    Triple rgb = HslToSrgb({hwb[0], 100, 50});
    for (double& c : rgb)
        c = c * (1 - white - black) + white;
    return rgb;
}

std::int32_t ClampedValue(const Triple& rgb) {
    std::array<int, 3> channel{};
    for (int i = 0; i < 3; ++i) {
        // clamp would pass a NaN through, and rounding one to an integer has no defined result, so
        // it becomes 0 first.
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
    if (s.contains(u'.')) {
        // Zeros are cut only behind a decimal point; otherwise 100 printed without places would
        // shrink to 1.
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A small negative such as -0.001 prints as -0.00 with two places, and the trimming leaves -0.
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

QString oklchCode(std::int32_t color) {
    const Triple lch = ToPolar(SrgbToOklab(Channels(color)));
    // The grey test below uses this printed text, not the number, because the conversion can leave
    // a grey with a tiny chroma. Whatever rounds to 0 at five places counts as grey, and the
    // meaningless hue of such a remainder is never printed.
    const QString chroma = decimal(lch[1], kOklchChromaPlaces);
    // A grey has no hue of its own: CSS calls it powerless, and 0 reads back the same.
    const QString hue =
        chroma == u"0" ? QStringLiteral("0") : decimal(hueInRange(lch[2]), kOklchHuePlaces);
    // A hue just under a full turn can round up: 359.996 prints as 360 with two places and is
    // written as 0, the same angle.
    return QStringLiteral("oklch(%1% %2 %3)")
        .arg(decimal(lch[0] * 100, kOklchLightnessPlaces), chroma,
             hue == u"360" ? QStringLiteral("0") : hue);
}

QString hslCode(std::int32_t color) {
    const Triple hsl = SrgbToHsl(Channels(color));
    // With one place, a hue from about 359.95 upwards prints as 360, which the line below writes
    // as 0.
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
    }
    // Reached only by a value outside the enumeration. With no default label, a compiler can warn
    // when a new format has no case here.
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
    }
    return {};
}

// Compares with what FormatName returns, so the names stand in one place. The match is exact, so
// HTML in capitals is not found, and a new format can be looked up only once kCodeFormats lists
// it.
std::optional<CodeFormat> FormatNamed(const QString& name) {
    for (CodeFormat format : kCodeFormats)
        if (FormatName(format) == name) return format;
    return std::nullopt;
}

namespace {

// One component of a colour function: a number, perhaps with a unit, or "none".
struct Component {
    // The defaults make an empty Component the keyword none with value 0. A percentage keeps the
    // figure as written, 50 for 50%; slotValue does the scaling.
    enum class Kind { Number, Percentage, Angle, None } kind = Kind::None;
    double value = 0; // an angle in degrees
};

std::optional<Component> component(QStringView token) {
    if (token.compare(u"none", Qt::CaseInsensitive) == 0) return Component{};
    // The CSS number: sign, digits with an optional fraction (or a fraction alone), exponent.
    qsizetype i = 0;
    // Moves i past a run of ASCII digits and tells whether there was at least one.
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < token.size() && token[i] >= u'0' && token[i] <= u'9')
            ++i;
        return i > from;
    };
    if (i < token.size() && (token[i] == u'+' || token[i] == u'-')) ++i;
    const bool whole = digits();
    bool fraction = false;
    if (i < token.size() && token[i] == u'.') {
        ++i;
        // A point must be followed by a digit: .5 is a number, but 5. is refused.
        if (!(fraction = digits())) return std::nullopt;
    }
    if (!whole && !fraction) return std::nullopt;
    // A character has to follow the e, so that looking for a sign stays inside the token. 1e3 is
    // read as 1000; for 2em the position goes back to the e, and em is then refused as an unknown
    // unit.
    if (i + 1 < token.size() && (token[i] == u'e' || token[i] == u'E')) {
        const qsizetype mark = i++;
        if (token[i] == u'+' || token[i] == u'-') ++i;
        if (!digits()) i = mark; // "e" begins a unit, as in 1em
    }
    bool ok = false;
    const double value = token.first(i).toDouble(&ok);
    // Refuses a number too large for a double, such as 1e999, so that no infinity reaches the
    // conversions.
    if (!ok || !std::isfinite(value)) return std::nullopt;
    // Everything after the number must be exactly one known unit, so stray characters in a token
    // make the whole component invalid.
    const QString unit = token.sliced(i).toString().toLower();
    if (unit.isEmpty()) return Component{Component::Kind::Number, value};
    if (unit == u"%") return Component{Component::Kind::Percentage, value};
    if (unit == u"deg") return Component{Component::Kind::Angle, value};
    // A turn has 400 grads, so 100grad is 90 degrees.
    if (unit == u"grad") return Component{Component::Kind::Angle, value * 0.9};
    if (unit == u"rad") return Component{Component::Kind::Angle, value * kDegreesPerRadian};
    if (unit == u"turn") return Component{Component::Kind::Angle, value * 360};
    return std::nullopt;
}

// What each component of a function may be: a hue, or a value where 100% is `percentScale`.
struct Slot {
    bool hue = false;
    double percentScale = 0; // 0: a percentage is not allowed
    bool numberAllowed = true;
};

// Applies the rules of one slot to a parsed component. A plain number is taken as it stands, which
// for a hue means degrees, and a percentage is scaled: 50% in a slot with percentScale 125 is
// 62.5. An angle fits a hue slot only.
std::optional<double> slotValue(const Component& c, const Slot& slot) {
    switch (c.kind) {
    case Component::Kind::None:
        return 0.0;
    case Component::Kind::Number:
        if (!slot.numberAllowed) return std::nullopt;
        return c.value;
    case Component::Kind::Angle:
        if (!slot.hue) return std::nullopt;
        return c.value;
    case Component::Kind::Percentage:
        if (slot.percentScale == 0) return std::nullopt;
        return c.value / 100 * slot.percentScale;
    }
    return std::nullopt;
}

// Callers test only whether a value is present, so an alpha of 0 or none is accepted too. Its
// range is not checked.
std::optional<double> alphaValue(QStringView token) {
    const std::optional<Component> c = component(token);
    if (!c || c->kind == Component::Kind::Angle) return std::nullopt;
    return c->value;
}

struct Function {
    QString name;
    // Views into the storage string passed to split, which must stay alive and unchanged for as
    // long as these are used.
    std::array<QStringView, 3> parts;
    bool legacy = false; // commas between the components
};

// Splits "name(a b c / alpha)" or "name(a, b, c, alpha)"; the alpha is checked and dropped.
std::optional<Function> split(const QString& text, QString& storage) {
    storage = text.trimmed();
    const qsizetype open = storage.indexOf(u'(');
    // Position 0 would mean an empty name, and -1 no parenthesis at all. A blank between name and
    // parenthesis stays in the name, which then matches no function.
    if (open <= 0 || !storage.endsWith(u')')) return std::nullopt;
    Function f;
    f.name = storage.left(open).toLower();
    // The length cannot be negative: the text ends in a closing parenthesis, which therefore
    // stands after the opening one.
    const QStringView inside = QStringView(storage).sliced(open + 1, storage.size() - open - 2);
    QList<QStringView> parts;
    // A single comma selects the older form for the whole text. Empty pieces are kept by this
    // split, so hsl(1,,2%) arrives as three parts and is refused below for the empty one.
    if (inside.contains(u',')) {
        f.legacy = true;
        for (QStringView p : inside.split(u','))
            parts.append(p.trimmed());
        if (parts.size() == 4) {
            if (!alphaValue(parts.back())) return std::nullopt;
            parts.removeLast();
        }
    } else {
        const QList<QStringView> halves = inside.split(u'/');
        if (halves.size() > 2) return std::nullopt;
        if (halves.size() == 2 && !alphaValue(halves[1].trimmed())) return std::nullopt;
        // Blanks, tabs and newlines all separate components, and runs of them count once because
        // empty pieces are skipped. split returns at least one piece, so halves[0] exists even
        // when the parentheses are empty.
        for (QStringView p : halves[0].split(u' ', Qt::SkipEmptyParts))
            for (QStringView q : p.split(u'\t', Qt::SkipEmptyParts))
                for (QStringView r : q.split(u'\n', Qt::SkipEmptyParts))
                    parts.append(r);
    }
    if (parts.size() != 3) return std::nullopt;
    for (int i = 0; i < 3; ++i) {
        if (parts[i].isEmpty()) return std::nullopt;
        f.parts[i] = parts[i];
    }
    return f;
}

std::optional<Triple> values(const Function& f, const std::array<Slot, 3>& expected) {
    Triple out{};
    for (int i = 0; i < 3; ++i) {
        const std::optional<Component> c = component(f.parts[i]);
        // The keyword none belongs to the newer syntax, so it is refused between commas. One bad
        // component rejects the whole function.
        if (!c || (f.legacy && c->kind == Component::Kind::None)) return std::nullopt;
        const std::optional<double> v = slotValue(*c, expected[i]);
        if (!v) return std::nullopt;
        out[i] = *v;
    }
    return out;
}

constexpr Slot kHue{true, 0, true};

} // namespace

std::optional<std::int32_t> ReadColorFunction(const QString& text) {
    // Declared before f and kept to the end of the function, because the parts of f point into it.
    QString storage;
    const std::optional<Function> f = split(text, storage);
    if (!f) return std::nullopt;
    const QString& name = f->name;
    if (name == u"hsl" || name == u"hsla") {
        // The older comma form takes percentages only; the newer one plain numbers too.
        const Slot part{false, 100, !f->legacy};
        const auto v = values(*f, {kHue, part, part});
        if (!v) return std::nullopt;
        // A negative saturation would turn the colour into its opposite hue, so it is raised to 0.
        // Values above 100 go through and are clipped as channels by ClampedValue.
        return ClampedValue(HslToSrgb({(*v)[0], std::max(0.0, (*v)[1]), (*v)[2]}));
    }
    // Only hsl and hsla have a comma form; the functions below are refused with commas.
    if (f->legacy) return std::nullopt;
    if (name == u"hwb") {
        const Slot part{false, 100, true};
        const auto v = values(*f, {kHue, part, part});
        if (!v) return std::nullopt;
        return ClampedValue(HwbToSrgb({(*v)[0], std::max(0.0, (*v)[1]), std::max(0.0, (*v)[2])}));
    }
    if (name == u"lab" || name == u"lch") {
        const bool polar = name == u"lch";
        const Slot lightness{false, 100, true};
        // Full scale for a percentage is 150 for the chroma of lch and 125 for a and b of lab.
        // Plain numbers are not scaled.
        const Slot axis{false, polar ? 150.0 : 125.0, true};
        const auto v = values(*f, {lightness, axis, polar ? kHue : axis});
        if (!v) return std::nullopt;
        Triple lab{std::clamp((*v)[0], 0.0, 100.0), (*v)[1], (*v)[2]};
        // A negative chroma would point to the opposite hue, so it counts as 0.
        if (polar) lab = FromPolar({lab[0], std::max(0.0, lab[1]), lab[2]});
        return ClampedValue(LabToSrgb(lab));
    }
    if (name == u"oklab" || name == u"oklch") {
        const bool polar = name == u"oklch";
        // Lightness runs from 0 to 1 here, not to 100 as in lab, so 70% and 0.7 mean the same.
        const Slot lightness{false, 1, true};
        const Slot axis{false, 0.4, true};
        const auto v = values(*f, {lightness, axis, polar ? kHue : axis});
        if (!v) return std::nullopt;
        Triple lab{std::clamp((*v)[0], 0.0, 1.0), (*v)[1], (*v)[2]};
        if (polar) lab = FromPolar({lab[0], std::max(0.0, lab[1]), lab[2]});
        return ClampedValue(OklabToSrgb(lab));
    }
    return std::nullopt;
}

} // namespace csscolor
