// The reader of CSS colour values: one tokenizer and one recursive-descent parser for every form a
// style sheet may write, from #RGB to color-mix() and relative colours with calc().
#include "common/CssColor.h"

#include "common/ColorCodes.h"
#include "common/CssMatrices.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace csscolor {

namespace {

// ---------------------------------------------------------------------------------------------
// Colour spaces beyond the ones CssColor.cpp converts, all through XYZ relative to D65.

using namespace matrix;

// The transposed cofactors over the determinant. There is no test for a determinant of zero, so
// the matrix passed in must be invertible.
Matrix inverse(const Matrix& m) {
    const double a = m[0][0], b = m[0][1], c = m[0][2];
    const double d = m[1][0], e = m[1][1], f = m[1][2];
    const double g = m[2][0], h = m[2][1], i = m[2][2];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {{
        {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det},
        {(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det},
        {(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det},
    }};
}

// Each RGB space's linear channels to XYZ at its own white, as CSS Color 4 publishes them; the
// other direction is the inverse.
constexpr Matrix kP3ToXyz{{
    {608311.0 / 1250200, 189793.0 / 714400, 198249.0 / 1000160},
    {35783.0 / 156275, 247089.0 / 357200, 198249.0 / 2500400},
    {0.0, 32229.0 / 714400, 5220557.0 / 5000800},
}};
constexpr Matrix kA98ToXyz{{
    {573536.0 / 994567, 263643.0 / 1420810, 187206.0 / 994567},
    {591459.0 / 1989134, 6239551.0 / 9945670, 374412.0 / 4972835},
    {53769.0 / 1989134, 351524.0 / 4972835, 4929758.0 / 4972835},
}};
// This one leads to XYZ at D50, unlike its neighbours, so ProPhoto colours need the Bradford step
// before or after it to meet the D65 hub.
constexpr Matrix kProphotoToXyzD50{{
    {0.7977666449006423, 0.13518129740053308, 0.0313477341283922},
    {0.2880748288194013, 0.711835234241873, 0.00008993693872564},
    {0.0, 0.0, 0.8251046025104602},
}};
constexpr Matrix kRec2020ToXyz{{
    {63426534.0 / 99577255, 20160776.0 / 139408157, 47086771.0 / 278816314},
    {26158966.0 / 99577255, 472592308.0 / 697040785, 8267143.0 / 139408157},
    {0.0, 19567812.0 / 697040785, 295819943.0 / 278816314},
}};
// The way back is computed from the matrices above rather than typed in, so a forward matrix and
// its inverse cannot drift apart.
struct Matrices {
    Matrix xyzToP3 = inverse(kP3ToXyz);
    Matrix xyzToA98 = inverse(kA98ToXyz);
    Matrix xyzD50ToProphoto = inverse(kProphotoToXyzD50);
    Matrix xyzToRec2020 = inverse(kRec2020ToXyz);
};

// Built on the first call and shared from then on; the language makes the initialisation of a
// local static happen once even when threads race to it.
const Matrices& matrices() {
    static const Matrices m;
    return m;
}

// Transfer functions, odd around zero so that colours outside the gamut keep their sign.
double signedPow(double v, double e) {
    // pow of a negative base with a fractional exponent is NaN, so the power is taken of the
    // magnitude and the sign restored.
    return std::copysign(std::pow(std::abs(v), e), v);
}
Triple each(const Triple& t, double (*f)(double)) {
    return {f(t[0]), f(t[1]), f(t[2])};
}
double a98ToLinear(double v) {
    return signedPow(v, 563.0 / 256);
}
double a98FromLinear(double v) {
    return signedPow(v, 256.0 / 563);
}
// The straight part ends at 16/512 = 1/32 encoded, and there both branches give 1/512: (1/32)/16,
// and (1/32) to the power 1.8, which is 2 to the -9. That is the threshold prophotoFromLinear
// uses, so the two undo each other.
double prophotoToLinear(double v) {
    return std::abs(v) <= 16.0 / 512 ? v / 16 : signedPow(v, 1.8);
}
double prophotoFromLinear(double v) {
    return std::abs(v) >= 1.0 / 512 ? signedPow(v, 1 / 1.8) : 16 * v;
}
constexpr double kRec2020Alpha = 1.09929682680944;
constexpr double kRec2020Beta = 0.018053968510807;
// Encoded values are compared with beta times 4.5, about 0.0812, since beta itself is a linear
// value. rec2020FromLinear compares with beta directly; mixing up the two would break the round
// trip near black.
double rec2020ToLinear(double v) {
    return std::abs(v) < kRec2020Beta * 4.5
               ? v / 4.5
               : std::copysign(
                     std::pow((std::abs(v) + kRec2020Alpha - 1) / kRec2020Alpha, 1 / 0.45), v);
}
double rec2020FromLinear(double v) {
    return std::abs(v) < kRec2020Beta
               ? 4.5 * v
               : std::copysign(kRec2020Alpha * std::pow(std::abs(v), 0.45) - (kRec2020Alpha - 1),
                               v);
}

// The spaces a colour may be given in or mixed in. The legacy functions and the named colours are
// sRGB; hsl and hwb are sRGB's cylinders.
enum class Space {
    Srgb,
    SrgbLinear,
    DisplayP3,
    A98,
    Prophoto,
    Rec2020,
    XyzD50,
    XyzD65,
    Lab,
    Lch,
    Oklab,
    Oklch,
    Hsl,
    Hwb,
};

// The component that carries the hue, or -1.
int hueIndex(Space s) {
    switch (s) {
    case Space::Lch:
    case Space::Oklch:
        return 2;
    case Space::Hsl:
    case Space::Hwb:
        return 0;
    // The callers compare this with a component index from 0 to 2, so -1 matches none of them, and
    // colorMix takes it as a sign that a hue method makes no sense.
    default:
        return -1;
    }
}

Triple hslFromSrgb(const Triple& rgb) {
    Triple hsl = SrgbToHsl(rgb);
    // Out-of-gamut input may give a negative saturation; CSS turns the hue round instead.
    if (hsl[1] < 0) {
        // A negative saturation points to the opposite side of the colour circle: hue 300 with
        // saturation -50 is the same colour as hue 120 with saturation 50.
        hsl[1] = -hsl[1];
        hsl[0] = std::fmod(hsl[0] + 180, 360);
    }
    return hsl;
}

Triple hwbFromSrgb(const Triple& rgb) {
    // The hue as it comes, without hslFromSrgb's turn: what the browser does out of gamut.
    const Triple hsl = SrgbToHsl(rgb);
    // Outside the gamut either figure may be negative: channels 1.2, 0.5, -0.1 give whiteness -10
    // and blackness -20. They are kept as they come.
    const double white = std::min({rgb[0], rgb[1], rgb[2]});
    const double black = 1 - std::max({rgb[0], rgb[1], rgb[2]});
    return {hsl[0], white * 100, black * 100};
}

Triple labFromXyzD65(const Triple& xyz) {
    // SrgbToLab takes gamma-encoded sRGB; go there without clipping.
    return SrgbToLab(LinearToSrgb(Multiply(kXyzToLinearSrgb, xyz)));
}

// XYZ at D65 is the hub between the spaces: each space knows the way in here and the way out in
// fromXyzD65, so no pair of spaces needs a conversion of its own. A new space has to be added to
// both switches. Components must be in the units Color keeps, and missing ones already replaced.
Triple toXyzD65(Space s, const Triple& c) {
    switch (s) {
    case Space::Srgb:
        return Multiply(kLinearSrgbToXyz, SrgbToLinear(c));
    case Space::SrgbLinear:
        return Multiply(kLinearSrgbToXyz, c);
    case Space::DisplayP3:
        // Display P3 shares the transfer function of sRGB and differs from it in the matrix alone.
        return Multiply(kP3ToXyz, SrgbToLinear(c));
    case Space::A98:
        return Multiply(kA98ToXyz, each(c, a98ToLinear));
    case Space::Prophoto:
        // Order matters: the gamma is undone first, the result is XYZ at D50, and only then can it
        // be adapted to D65.
        return Multiply(kD50ToD65, Multiply(kProphotoToXyzD50, each(c, prophotoToLinear)));
    case Space::Rec2020:
        return Multiply(kRec2020ToXyz, each(c, rec2020ToLinear));
    case Space::XyzD50:
        return Multiply(kD50ToD65, c);
    case Space::XyzD65:
        return c;
    case Space::Lab:
        // The Lab spaces go by way of gamma-encoded sRGB because CssColor.cpp offers them in that
        // form. Nothing is clipped on the way, so a colour outside sRGB survives the detour.
        return Multiply(kLinearSrgbToXyz, SrgbToLinear(LabToSrgb(c)));
    case Space::Lch:
        return toXyzD65(Space::Lab, FromPolar(c));
    case Space::Oklab:
        return Multiply(kLinearSrgbToXyz, SrgbToLinear(OklabToSrgb(c)));
    case Space::Oklch:
        return toXyzD65(Space::Oklab, FromPolar(c));
    case Space::Hsl:
        return toXyzD65(Space::Srgb, HslToSrgb(c));
    case Space::Hwb:
        return toXyzD65(Space::Srgb, HwbToSrgb(c));
    }
    return c;
}

// The mirror of toXyzD65, with each chain of steps reversed. Results may lie outside the range of
// the target space; nothing is clipped here.
Triple fromXyzD65(Space s, const Triple& xyz) {
    const Matrices& m = matrices();
    switch (s) {
    case Space::Srgb:
        return LinearToSrgb(Multiply(kXyzToLinearSrgb, xyz));
    case Space::SrgbLinear:
        return Multiply(kXyzToLinearSrgb, xyz);
    case Space::DisplayP3:
        return LinearToSrgb(Multiply(m.xyzToP3, xyz));
    case Space::A98:
        return each(Multiply(m.xyzToA98, xyz), a98FromLinear);
    case Space::Prophoto:
        return each(Multiply(m.xyzD50ToProphoto, Multiply(kD65ToD50, xyz)), prophotoFromLinear);
    case Space::Rec2020:
        return each(Multiply(m.xyzToRec2020, xyz), rec2020FromLinear);
    case Space::XyzD50:
        return Multiply(kD65ToD50, xyz);
    case Space::XyzD65:
        return xyz;
    case Space::Lab:
        return labFromXyzD65(xyz);
    case Space::Lch:
        return ToPolar(labFromXyzD65(xyz));
    case Space::Oklab:
        return SrgbToOklab(LinearToSrgb(Multiply(kXyzToLinearSrgb, xyz)));
    case Space::Oklch:
        return ToPolar(SrgbToOklab(LinearToSrgb(Multiply(kXyzToLinearSrgb, xyz))));
    case Space::Hsl:
        return hslFromSrgb(LinearToSrgb(Multiply(kXyzToLinearSrgb, xyz)));
    case Space::Hwb:
        return hwbFromSrgb(LinearToSrgb(Multiply(kXyzToLinearSrgb, xyz)));
    }
    return xyz;
}

// A colour as read: its space, three components and alpha, each perhaps missing ("none").
struct Color {
    // The units follow the space: RGB channels from 0 to 1, hue in degrees, saturation, lightness,
    // whiteness and blackness of HSL and HWB from 0 to 100. In rgb() the step from 0..255 to 0..1
    // is taken in clampAtParse.
    Space space = Space::Srgb;
    std::array<double, 4> c{}; // the three components, then alpha
    // Where a flag is set, the number in c must not be used by itself; components() reads it as 0,
    // and mix() may take the other colour's instead.
    std::array<bool, 4> missing{};
};

// Which components of two spaces mean the same, so that a missing one stays missing when a
// colour is converted for mixing.
enum class Kind { Red, Green, Blue, Lightness, Colorfulness, Hue, OpponentA, OpponentB, Other };

// The index is that of a colour component, 0 to 2; alpha has no kind, and a 3 would read past the
// array. The three XYZ axes count as red, green and blue, so a missing x is carried into a missing
// r.
Kind kindOf(Space s, int i) {
    switch (s) {
    case Space::Srgb:
    case Space::SrgbLinear:
    case Space::DisplayP3:
    case Space::A98:
    case Space::Prophoto:
    case Space::Rec2020:
    case Space::XyzD50:
    case Space::XyzD65:
        return std::array{Kind::Red, Kind::Green, Kind::Blue}[i];
    case Space::Lab:
    case Space::Oklab:
        return std::array{Kind::Lightness, Kind::OpponentA, Kind::OpponentB}[i];
    case Space::Lch:
    case Space::Oklch:
        return std::array{Kind::Lightness, Kind::Colorfulness, Kind::Hue}[i];
    case Space::Hsl:
        return std::array{Kind::Hue, Kind::Colorfulness, Kind::Lightness}[i];
    case Space::Hwb:
        return std::array{Kind::Hue, Kind::Other, Kind::Other}[i];
    }
    return Kind::Other;
}

// Conversions and the final sRGB value need a number for each component, and "none" stands for 0
// there: rgb(none 255 0) comes out as 0 255 0.
Triple components(const Color& c) {
    return {c.missing[0] ? 0 : c.c[0], c.missing[1] ? 0 : c.c[1], c.missing[2] ? 0 : c.c[2]};
}

// When a colour is converted into a cylinder for mixing, its hue is taken as missing where it
// has no meaning: a chroma below 0.02 in LCH and OKLCH alike (the browser's threshold, on either
// scale), no saturation in HSL, whiteness and blackness filling HWB. A colour given in the
// cylinder keeps its hue.
constexpr double kAchromaticChroma = 0.02;
constexpr double kAchromaticPercent = 1e-4;

// Expects values already converted into the space it is asked about. The small percentage
// allowance absorbs the rounding a grey picks up on its way through XYZ.
bool hueIsPowerless(Space s, const Triple& c) {
    switch (s) {
    case Space::Lch:
    case Space::Oklch:
        return c[1] < kAchromaticChroma;
    case Space::Hsl:
        return c[1] <= kAchromaticPercent;
    case Space::Hwb:
        return c[1] + c[2] >= 100 - kAchromaticPercent;
    default:
        return false;
    }
}

// Prepares one side of a mixture. Alpha belongs to no space and is copied with its flag. A missing
// hue of hsl() stays missing when the target is oklch, although it moves from index 0 to index 2,
// because kindOf matches them by meaning.
Color convert(const Color& from, Space to) {
    Color out;
    out.space = to;
    out.c[3] = from.c[3];
    out.missing[3] = from.missing[3];
    // Within the same space the numbers are taken over untouched, which spares them the rounding
    // of a trip through XYZ.
    const Triple value = from.space == to ? components(from)
                                          : fromXyzD65(to, toXyzD65(from.space, components(from)));
    for (int i = 0; i < 3; ++i) {
        out.c[i] = value[i];
        if (from.space == to) {
            out.missing[i] = from.missing[i];
            continue;
        }
        // Whiteness and blackness are both of kind Other, and that kind is excluded, so neither is
        // mistaken for the other or carried into another space.
        for (int j = 0; j < 3; ++j)
            if (from.missing[j] && kindOf(from.space, j) == kindOf(to, i) &&
                kindOf(to, i) != Kind::Other)
                out.missing[i] = true;
    }
    const int hue = hueIndex(to);
    // Only a hue that the conversion produced can be dropped as meaningless; one written in the
    // target space by the author of the colour stays.
    if (hue >= 0 && from.space != to && hueIsPowerless(to, value)) out.missing[hue] = true;
    return out;
}

double hueInRange(double degrees) {
    // fmod of an infinity is NaN, which would spread through the whole colour, so a hue that is
    // not finite becomes 0.
    if (!std::isfinite(degrees)) return 0;
    const double h = std::fmod(degrees, 360.0);
    return h < 0 ? h + 360.0 : h;
}

// Gamma-encoded sRGB, straight where a space has its own conversion, so that a half level stays
// a half (hsl(120 100% 25%) is 0 128 0, as in the browser) and is not lost through XYZ.
Triple toSrgb(Space s, const Triple& value) {
    switch (s) {
    case Space::Srgb:
        return value;
    case Space::Hsl:
        return HslToSrgb(value);
    case Space::Hwb:
        return HwbToSrgb(value);
    case Space::Lab:
        return LabToSrgb(value);
    case Space::Lch:
        return LabToSrgb(FromPolar(value));
    case Space::Oklab:
        return OklabToSrgb(value);
    case Space::Oklch:
        return OklabToSrgb(FromPolar(value));
    // The remaining RGB spaces and the two XYZ forms have no direct way to sRGB and go through the
    // hub.
    default:
        return fromXyzD65(Space::Srgb, toXyzD65(s, value));
    }
}

// The colour's sRGB value, each channel clipped into the gamut.
std::int32_t srgbValue(const Color& c) {
    Triple value = components(c);
    // HslToSrgb works out each channel from the hue, so a hue that is not finite would spoil all
    // three; the version of hueInRange in this file turns it into 0 first.
    if (c.space == Space::Hsl) value[0] = hueInRange(value[0]);
    Triple rgb = toSrgb(c.space, value);
    for (double& v : rgb)
        if (std::isnan(v)) v = 0;
    return ClampedValue(rgb);
}

// ---------------------------------------------------------------------------------------------
// Tokens, as the CSS syntax cuts a text.

struct Token {
    // A list of tokens ends with End or Bad, and neither appears before the last place. Space is a
    // token of its own because some rules demand a blank, such as around + and - in calc().
    enum class Type {
        Ident,
        Function, // an ident and its "("
        Number,
        Percentage,
        Dimension,
        Hash,
        Comma,
        Delim,
        Open,  // "(" without a name
        Close, // ")"
        Space,
        End,
        Bad,
    } type = Type::End;
    QString text; // ident, function name, unit, hash digits: lower case
    double value = 0;
    QChar delim;
};

Token token(Token::Type type, const QString& text = {}) {
    Token t;
    t.type = type;
    t.text = text;
    return t;
}

// Any character from 0x80 up may start a name, as in CSS. Such a word is cut as a whole and then
// refused as an unknown name, instead of falling apart into single characters.
bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_' || c.unicode() >= 0x80;
}
bool isNameChar(QChar c) {
    return isNameStart(c) || c.isDigit() || c == u'-';
}
// ASCII digits alone: QChar::isDigit also accepts those of other scripts, and hash() finds a
// digit's value by subtracting the character 0.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Cuts the text from left to right without looking back further than the current position. It
// holds a view, so the characters must outlive it, while the tokens it hands out own their text.
class Tokenizer {
public:
    explicit Tokenizer(QStringView text) : m_text(text) {}

    // The result is never empty and its last token is End or Bad, which Parser::peek relies on.
    // Cutting stops at the first Bad token, so the text behind it is never looked at.
    std::vector<Token> all() {
        std::vector<Token> tokens;
        for (;;) {
            tokens.push_back(next());
            if (tokens.back().type == Token::Type::End || tokens.back().type == Token::Type::Bad)
                return tokens;
        }
    }

private:
    // Past the end this gives a null character, which is neither digit, letter nor blank. That
    // lets the tests below look one or two places ahead without checking the length.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }

    // A sign counts only when a digit, or a point and a digit, follows: "-.5" starts a number,
    // while "- 5" gives a lone minus that calc() can use as an operator.
    bool startsNumber(qsizetype i) const {
        QChar c = at(i);
        if (c == u'+' || c == u'-') c = at(++i);
        if (isDigit(c)) return true;
        return c == u'.' && isDigit(at(i + 1));
    }
    // A hyphen may begin a name when a letter or a second hyphen follows. This is what makes
    // "-infinity" and "-webkit-link" single idents instead of a minus and a word.
    bool startsName(qsizetype i) const {
        if (at(i) == u'-') return isNameStart(at(i + 1)) || at(i + 1) == u'-';
        return isNameStart(at(i));
    }

    // Hyphens and digits belong to the name, so "r-10" is one ident and no subtraction. Everything
    // is made lower case here, which is why the parser can compare with lower-case words
    // throughout.
    QString name() {
        const qsizetype from = m_pos;
        while (m_pos < m_text.size() && isNameChar(m_text[m_pos]))
            ++m_pos;
        return m_text.sliced(from, m_pos - from).toString().toLower();
    }

    Token next() {
        // Comments count as nothing; blanks of every kind as one.
        bool blank = false;
        for (;;) {
            if (at(m_pos) == u'/' && at(m_pos + 1) == u'*') {
                const qsizetype end = m_text.indexOf(u"*/", m_pos + 2);
                // A comment that is never closed swallows the rest, as in a style sheet, so the
                // text simply ends here.
                if (end < 0) return token(Token::Type::End);
                m_pos = end + 2;
            } else if (at(m_pos) == u' ' || at(m_pos) == u'\t' || at(m_pos) == u'\n' ||
                       at(m_pos) == u'\r' || at(m_pos) == u'\f') {
                ++m_pos;
                blank = true;
            } else {
                break;
            }
        }
        if (blank) return token(Token::Type::Space);
        if (m_pos >= m_text.size()) return token(Token::Type::End);
        const QChar c = m_text[m_pos];
        if (startsNumber(m_pos)) return number();
        if (startsName(m_pos)) {
            Token t = token(Token::Type::Ident, name());
            // The parenthesis must touch the name. "rgb (" gives an ident, a blank and an Open
            // token, and is then looked up as a colour name.
            if (at(m_pos) == u'(') {
                ++m_pos;
                t.type = Token::Type::Function;
            }
            return t;
        }
        ++m_pos;
        if (c == u'#') {
            Token t = token(Token::Type::Hash);
            // Any name characters are taken here, hex or not, and judged in hash(). A lone "#"
            // leaves the text empty, which is refused there.
            if (isNameChar(at(m_pos))) t.text = name();
            return t;
        }
        if (c == u',') return token(Token::Type::Comma);
        if (c == u'(') return token(Token::Type::Open);
        if (c == u')') return token(Token::Type::Close);
        // Escapes, strings and the like have no place in a colour.
        if (c == u'\\' || c == u'"' || c == u'\'' || c.isNull()) return token(Token::Type::Bad);
        // The operators + - * and /, as well as the slash before an alpha, arrive in the parser
        // this way.
        Token t = token(Token::Type::Delim);
        t.delim = c;
        return t;
    }

    Token number() {
        const qsizetype from = m_pos;
        if (at(m_pos) == u'+' || at(m_pos) == u'-') ++m_pos;
        while (isDigit(at(m_pos)))
            ++m_pos;
        // The point belongs to the number only when a digit follows, so "1." gives the number 1
        // and a Delim for the point.
        if (at(m_pos) == u'.' && isDigit(at(m_pos + 1))) {
            ++m_pos;
            while (isDigit(at(m_pos)))
                ++m_pos;
        }
        // Without a digit behind it the "e" begins a unit: "1e3" is 1000, while "2em" is 2 with
        // the unit em. The two places skipped are the "e" and either the sign or the first digit.
        if ((at(m_pos) == u'e' || at(m_pos) == u'E') &&
            (isDigit(at(m_pos + 1)) ||
             ((at(m_pos + 1) == u'+' || at(m_pos + 1) == u'-') && isDigit(at(m_pos + 2))))) {
            m_pos += 2;
            while (isDigit(at(m_pos)))
                ++m_pos;
        }
        Token t = token(Token::Type::Number);
        t.value = m_text.sliced(from, m_pos - from).toDouble();
        // A percent sign or a unit counts only when it touches the number. An unknown unit is
        // still cut as a Dimension and refused later by angle().
        if (at(m_pos) == u'%') {
            ++m_pos;
            t.type = Token::Type::Percentage;
        } else if (startsName(m_pos)) {
            t.type = Token::Type::Dimension;
            t.text = name();
        }
        return t;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// ---------------------------------------------------------------------------------------------
// Values of components: a number, a percentage or an angle (in degrees), as calc() types them.

struct Value {
    // The type travels through calc() and decides at the end whether a slot accepts the result: 2
    // * 30deg is an angle and fits a hue, but not a lightness.
    enum class Type { Number, Percentage, Angle } type = Type::Number;
    double v = 0;
    bool none = false;
};

// The channel keywords of a relative colour, with the numbers the origin colour gives them.
struct Keywords {
    // Names and values run in parallel: the three components in the order of the space, then
    // alpha. While active is false the names are empty and keyword() finds nothing.
    std::array<QString, 4> names;
    std::array<double, 4> values{};
    bool active = false;
};

// How deep functions may nest (calc() in calc(), colours in color-mix()): far beyond what a style
// sheet writes, and far from the stack's end.
constexpr int kMaxDepth = 32;

// Recursive descent over the token list, with one token of lookahead and a step back in sum() and
// product(). A method that fails returns no value; it either records a reason through fail() or
// leaves that to its caller. Position, depth and refusal are not reset, so an object reads a
// single colour.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    Reading read() {
        skipSpace();
        const std::optional<Color> c = color();
        skipSpace();
        // A complete colour followed by anything but blanks is no colour: "red blue" is refused
        // here.
        if (c && peek().type != Token::Type::End) fail(Refusal::Unreadable);
        // Some failures return without a reason of their own; they are reported as Unreadable.
        if (!c || m_refusal != Refusal::None)
            return {std::nullopt, m_refusal == Refusal::None ? Refusal::Unreadable : m_refusal};
        return {srgbValue(*c), Refusal::None};
    }

private:
    // At the end the last token is repeated without limit, so no caller has to test the position.
    // The list must hold at least one token, or the subtraction would wrap round.
    const Token& peek() const { return m_t[std::min(m_i, m_t.size() - 1)]; }
    // Hands out a copy and never moves beyond the last token, so loops that look for a closing
    // token meet End again and again and stop.
    Token take() {
        const Token t = peek();
        if (m_i < m_t.size() - 1) ++m_i;
        return t;
    }
    bool skipSpace() {
        bool any = false;
        while (peek().type == Token::Type::Space) {
            take();
            any = true;
        }
        return any;
    }
    bool isDelim(char16_t c) const {
        return peek().type == Token::Type::Delim && peek().delim == c;
    }
    bool isIdent(const char16_t* name) const {
        return peek().type == Token::Type::Ident && peek().text == QStringView(name);
    }
    // Returning nullopt_t lets every method write "return fail(...)", whatever kind of optional it
    // yields.
    std::nullopt_t fail(Refusal why) {
        // The first reason found is the one told.
        if (m_refusal == Refusal::None) m_refusal = why;
        return std::nullopt;
    }
    // A function's ")"; the end of the text closes every function still open, as in a style
    // sheet.
    bool closes() {
        skipSpace();
        if (peek().type == Token::Type::End) return true;
        if (peek().type != Token::Type::Close) return false;
        take();
        return true;
    }

    // Counts a level on construction and gives it back on destruction, so each early return leaves
    // the counter right. Colours, math functions and bare parentheses share the one counter, which
    // bounds the recursion however they are mixed.
    struct Depth {
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
        int& depth;
    };

    // ---- colours

    std::optional<Color> color() {
        const Depth guard(m_depth);
        if (m_depth > kMaxDepth) return fail(Refusal::TooDeep);
        // A Function token already includes its opening parenthesis, so function() begins at the
        // first argument.
        const Token t = take();
        switch (t.type) {
        case Token::Type::Hash:
            return hash(t.text);
        case Token::Type::Ident:
            return named(t.text);
        case Token::Type::Function:
            return function(t.text);
        default:
            return fail(Refusal::Unreadable);
        }
    }

    std::optional<Color> hash(const QString& digits) {
        const bool hex = std::all_of(digits.begin(), digits.end(), [](QChar c) {
            return isDigit(c) || (c >= u'a' && c <= u'f');
        });
        // The digits are judged before their number, so "#12345g" is unreadable while "#12345" is
        // told its length is wrong. Only lower-case letters are tested, since the tokenizer has
        // lowered them.
        if (!hex || digits.isEmpty()) return fail(Refusal::Unreadable);
        const qsizetype n = digits.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return fail(Refusal::HexLength);
        const auto digit = [&](qsizetype i) {
            return isDigit(digits[i]) ? digits[i].unicode() - u'0'
                                      : digits[i].unicode() - u'a' + 10;
        };
        Color c;
        const bool shortForm = n <= 4;
        for (int i = 0; i < 4; ++i) {
            // Three or four channels in either form; with three, the loop fills in an alpha of 1.
            const int channels = int(n) / (shortForm ? 1 : 2);
            if (i >= channels) {
                c.c[i] = 1;
                continue;
            }
            // A short digit stands for itself twice, and d * 16 + d is d * 17: f gives 15 * 17 =
            // 255, and 8 gives 136, the same as 88.
            const int v = shortForm ? digit(i) * 17 : digit(2 * i) * 16 + digit(2 * i + 1);
            c.c[i] = v / 255.0;
        }
        return c;
    }

    std::optional<Color> named(const QString& name) {
        if (name == u"currentcolor") return fail(Refusal::CurrentColor);
        // These words are told apart from unknown ones so that the user learns why a perfectly
        // good CSS word is not taken.
        if (isSystemColor(name)) return fail(Refusal::SystemColor);
        Color c;
        if (name == u"transparent") {
            c.c = {0, 0, 0, 0};
            return c;
        }
        // QColor is asked only about plain words of a to z; a word with a digit, a hyphen or a
        // foreign letter is refused without it.
        const bool letters = std::all_of(name.begin(), name.end(),
                                         [](QChar ch) { return ch >= u'a' && ch <= u'z'; });
        // CSS added this name after the SVG list that QColor's names follow, so its value is given
        // here.
        if (name == u"rebeccapurple") {
            c.c = {0x66 / 255.0, 0x33 / 255.0, 0x99 / 255.0, 1};
            return c;
        }
        if (!letters || !QColor::isValidColorName(name)) return fail(Refusal::UnknownName);
        const QColor q = QColor::fromString(name);
        c.c = {q.red() / 255.0, q.green() / 255.0, q.blue() / 255.0, 1};
        return c;
    }

    // Written in lower case because the tokenizer lowers names. The strings are compared whole, so
    // a new entry has to be lower case as well or it would never match.
    static bool isSystemColor(const QString& name) {
        static const QStringList kNames{
            u"accentcolor"_qs,
            u"accentcolortext"_qs,
            u"activetext"_qs,
            u"buttonborder"_qs,
            u"buttonface"_qs,
            u"buttontext"_qs,
            u"canvas"_qs,
            u"canvastext"_qs,
            u"field"_qs,
            u"fieldtext"_qs,
            u"graytext"_qs,
            u"highlight"_qs,
            u"highlighttext"_qs,
            u"linktext"_qs,
            u"mark"_qs,
            u"marktext"_qs,
            u"selecteditem"_qs,
            u"selecteditemtext"_qs,
            u"visitedtext"_qs,
            u"activeborder"_qs,
            u"activecaption"_qs,
            u"appworkspace"_qs,
            u"background"_qs,
            u"buttonhighlight"_qs,
            u"buttonshadow"_qs,
            u"captiontext"_qs,
            u"inactiveborder"_qs,
            u"inactivecaption"_qs,
            u"inactivecaptiontext"_qs,
            u"infobackground"_qs,
            u"infotext"_qs,
            u"menu"_qs,
            u"menutext"_qs,
            u"scrollbar"_qs,
            u"threeddarkshadow"_qs,
            u"threedface"_qs,
            u"threedhighlight"_qs,
            u"threedlightshadow"_qs,
            u"threedshadow"_qs,
            u"window"_qs,
            u"windowframe"_qs,
            u"windowtext"_qs,
            u"-webkit-link"_qs,
            u"-webkit-activelink"_qs,
            u"-webkit-focus-ring-color"_qs,
        };
        return kNames.contains(name);
    }

    // The flag says whether the comma form exists: rgb() and hsl() have it, the later functions do
    // not. The names ending in "a" are plain synonyms, and an alpha is optional in either
    // spelling.
    std::optional<Color> function(const QString& name) {
        if (name == u"rgb" || name == u"rgba") return spaceFunction(Space::Srgb, true);
        if (name == u"hsl" || name == u"hsla") return spaceFunction(Space::Hsl, true);
        if (name == u"hwb") return spaceFunction(Space::Hwb, false);
        if (name == u"lab") return spaceFunction(Space::Lab, false);
        if (name == u"lch") return spaceFunction(Space::Lch, false);
        if (name == u"oklab") return spaceFunction(Space::Oklab, false);
        if (name == u"oklch") return spaceFunction(Space::Oklch, false);
        if (name == u"color") return colorFunction();
        if (name == u"color-mix") return colorMix();
        return fail(Refusal::Unreadable);
    }

    // What 100% means in each component of a space, and whether the component is a hue.
    struct Slot {
        double percent = 0; // 0: no percentage
        bool hue = false;
        // False where a bare number is refused, which is the case for saturation and lightness in
        // the comma form of hsl().
        bool number = true;
    };
    // Gives what a percentage is scaled by: 50% is 62.5 for a in lab(), 0.2 for the chroma in
    // oklch() and 127.5 in rgb(), but 0.5 in color(srgb ...), which is what `bytes` distinguishes.
    static std::array<Slot, 3> slotsOf(Space s, bool legacy, bool bytes) {
        switch (s) {
        case Space::Srgb:
            if (!bytes) return {Slot{1}, Slot{1}, Slot{1}};
            return {Slot{255}, Slot{255}, Slot{255}};
        case Space::Hsl:
            // hsl(120, 100, 50) is refused while hsl(120 100 50) is read, because only the blank
            // form takes numbers in place of percentages.
            return {Slot{0, true}, Slot{100, false, !legacy}, Slot{100, false, !legacy}};
        case Space::Hwb:
            return {Slot{0, true}, Slot{100}, Slot{100}};
        case Space::Lab:
            return {Slot{100}, Slot{125}, Slot{125}};
        case Space::Lch:
            return {Slot{100}, Slot{150}, Slot{0, true}};
        case Space::Oklab:
            return {Slot{1}, Slot{0.4}, Slot{0.4}};
        case Space::Oklch:
            return {Slot{1}, Slot{0.4}, Slot{0, true}};
        default:
            return {Slot{1}, Slot{1}, Slot{1}};
        }
    }

    // The names by which a relative colour refers to its origin's components.
    static std::array<QString, 4> keywordNames(Space s) {
        // The order matches that of the components, since keywordsOf pairs names and values by
        // index. The same letter can mean different things: b is blue in the RGB spaces, blackness
        // in HWB and an opponent axis in Lab.
        switch (s) {
        case Space::Srgb:
        case Space::SrgbLinear:
        case Space::DisplayP3:
        case Space::A98:
        case Space::Prophoto:
        case Space::Rec2020:
            return {u"r"_qs, u"g"_qs, u"b"_qs, u"alpha"_qs};
        case Space::XyzD50:
        case Space::XyzD65:
            return {u"x"_qs, u"y"_qs, u"z"_qs, u"alpha"_qs};
        case Space::Hsl:
            return {u"h"_qs, u"s"_qs, u"l"_qs, u"alpha"_qs};
        case Space::Hwb:
            return {u"h"_qs, u"w"_qs, u"b"_qs, u"alpha"_qs};
        case Space::Lab:
        case Space::Oklab:
            return {u"l"_qs, u"a"_qs, u"b"_qs, u"alpha"_qs};
        case Space::Lch:
        case Space::Oklch:
            return {u"l"_qs, u"c"_qs, u"h"_qs, u"alpha"_qs};
        }
        return {};
    }

    // "from <colour>" of a relative colour: the origin in the function's space, its components
    // named for the channels.
    // Whether the function is a relative one; a refused origin is left in m_refusal.
    bool relativeOrigin(Space s, Keywords& keywords) {
        skipSpace();
        if (!isIdent(u"from")) return false;
        take();
        // A blank must part "from" and its colour. The return value still says "relative", and the
        // caller tells success from failure by m_refusal.
        if (!skipSpace()) {
            fail(Refusal::Unreadable);
            return true;
        }
        // The origin may be any colour, itself relative or mixed, so this recurses and counts
        // towards the depth limit.
        const std::optional<Color> origin = color();
        if (!origin) return true;
        // rgb()'s channels run 0..255.
        keywords = keywordsOf(*origin, s, s == Space::Srgb ? 255 : 1);
        return true;
    }

    // A relative colour's origin in the function's space: a missing component counts as 0 and
    // the converted values stand, whatever the components mean.
    static Color originIn(const Color& origin, Space s) {
        if (origin.space == s) return origin;
        Color out;
        out.space = s;
        // Unlike convert(), this neither carries missing flags over to the new space nor drops a
        // meaningless hue; only the flag of alpha is kept.
        const Triple v = fromXyzD65(s, toXyzD65(origin.space, components(origin)));
        out.c = {v[0], v[1], v[2], origin.c[3]};
        out.missing[3] = origin.missing[3];
        return out;
    }

    // The channel keywords of a relative colour in space `s`, each component times `scale`.
    static Keywords keywordsOf(const Color& origin, Space s, double scale) {
        // In rgb(from red calc(r / 2) g b) the origin's red is 1, the scale 255 makes the keyword
        // r 255, and calc() gives 127.5. The channel ends as 128.
        const Color inSpace = originIn(origin, s);
        const Triple value = components(inSpace);
        Keywords keywords;
        keywords.names = keywordNames(s);
        for (int i = 0; i < 3; ++i)
            keywords.values[i] = std::isfinite(value[i]) ? value[i] * scale : 0;
        // Alpha is not scaled: it runs from 0 to 1 in every space, and a missing one reads as 0.
        keywords.values[3] = inSpace.missing[3] ? 0 : inSpace.c[3];
        keywords.active = true;
        return keywords;
    }

    // rgb(), hsl(), hwb(), lab(), lch(), oklab(), oklch(), with or without "from".
    std::optional<Color> spaceFunction(Space s, bool legacyAllowed) {
        Keywords keywords;
        const bool relative = relativeOrigin(s, keywords);
        // A refused origin must stop the reading here. Otherwise the keywords would be inactive
        // and the names of the channels would be refused for a less telling reason.
        if (m_refusal != Refusal::None) return std::nullopt;
        std::array<Value, 3> v;
        std::optional<Value> alpha;
        bool legacy = false;
        // Used only to know which component may be an angle. Whether the comma form is in use
        // shows after the first component, so the final slots are chosen in makeColor.
        const std::array<Slot, 3> any = slotsOf(s, false, true);
        for (int i = 0; i < 3; ++i) {
            skipSpace();
            // A comma after the first component decides for the comma form, and from then on each
            // gap needs one. A relative colour never takes this form, so a comma in it leads to a
            // refusal.
            if (i == 1 && !relative && legacyAllowed && peek().type == Token::Type::Comma)
                legacy = true;
            if (i > 0 && legacy) {
                // Mixing the two forms, as in "rgb(1, 2 3)", ends here.
                if (peek().type != Token::Type::Comma) return fail(Refusal::ComponentCount);
                take();
                skipSpace();
            }
            // component() leaves a token it cannot use in place, so what stands there tells the
            // reasons apart: a parenthesis in "rgb(1 2)" means too few components, anything else
            // is unreadable.
            const std::optional<Value> value = component(keywords, any[i].hue);
            if (!value)
                return fail(peek().type == Token::Type::Close ? Refusal::ComponentCount
                                                              : Refusal::Unreadable);
            v[i] = *value;
        }
        skipSpace();
        // The alpha follows a fourth comma-separated place in the old form and a slash in the new
        // one; the wrong separator is left for closes() to refuse.
        if (legacy ? peek().type == Token::Type::Comma : isDelim(u'/')) {
            take();
            skipSpace();
            alpha = component(keywords, false);
            if (!alpha) return fail(Refusal::Unreadable);
        }
        if (!closes()) {
            // What is left before the parenthesis tells the reason: a further value, as in "rgb(1
            // 2 3 4)", counts as too many components, while a stray sign makes the text
            // unreadable.
            const Token::Type next = peek().type;
            return fail(next == Token::Type::End || next == Token::Type::Bad ? Refusal::Unreadable
                        : next == Token::Type::Comma || next == Token::Type::Number ||
                                next == Token::Type::Percentage || next == Token::Type::Ident
                            ? Refusal::ComponentCount
                            : Refusal::Unreadable);
        }
        return makeColor(s, v, alpha, legacy, s == Space::Srgb, relative);
    }

    // `bytes`: rgb()'s channels, 0..255 rather than color(srgb)'s 0..1.
    std::optional<Color> makeColor(Space s, const std::array<Value, 3>& v,
                                   const std::optional<Value>& alpha, bool legacy, bool bytes,
                                   bool relative) {
        // From here the form is known, so the percentage rules of the old hsl() can apply.
        const std::array<Slot, 3> slot = slotsOf(s, legacy, bytes);
        Color c;
        c.space = s;
        // The legacy comma form takes no "none" and, in rgb(), numbers or percentages throughout.
        if (legacy) {
            for (const Value& x : v)
                if (x.none) return fail(Refusal::Unreadable);
            if (alpha && alpha->none) return fail(Refusal::Unreadable);
            if (s == Space::Srgb &&
                !(std::all_of(v.begin(), v.end(),
                              [](const Value& x) { return x.type == Value::Type::Number; }) ||
                  std::all_of(v.begin(), v.end(),
                              [](const Value& x) { return x.type == Value::Type::Percentage; })))
                return fail(Refusal::Unreadable);
        }
        for (int i = 0; i < 3; ++i) {
            if (v[i].none) {
                c.missing[i] = true;
                // The number stays 0 and the flag carries the meaning; no slot check is needed, as
                // "none" fits any component.
                continue;
            }
            const std::optional<double> x = slotValue(v[i], slot[i]);
            if (!x) return fail(Refusal::Unreadable);
            c.c[i] = *x;
        }
        // A colour without an alpha is opaque. A given one may be a number or a percentage and is
        // held to 0..1, so 150% is 1; an angle is refused.
        c.c[3] = 1;
        if (alpha) {
            if (alpha->none) {
                c.missing[3] = true;
            } else if (alpha->type == Value::Type::Angle) {
                return fail(Refusal::Unreadable);
            } else {
                const double a = alpha->type == Value::Type::Percentage ? alpha->v / 100 : alpha->v;
                c.c[3] = std::isnan(a) ? 0 : std::clamp(a, 0.0, 1.0);
            }
        }
        // A cylinder with a missing component stays a colour of its own space in the browser,
        // unclamped, like a relative one.
        const bool anyMissing =
            std::find(c.missing.begin(), c.missing.end(), true) != c.missing.end();
        // The flags include alpha, so hsl(0 120% 50% / none) takes the unclamped path as well and
        // keeps its saturation of 120. The next line still lifts a negative saturation to 0 unless
        // the colour is relative.
        clampAtParse(c, bytes, relative || (anyMissing && s == Space::Hsl));
        if (anyMissing && s == Space::Hsl && !relative) c.c[1] = std::max(0.0, c.c[1]);
        return c;
    }

    // Turns a typed value into the units of its component, or refuses it: a number where
    // percentages are required, a percentage for a hue, an angle for anything but a hue. 50% in a
    // slot of 125 is 50 / 100 * 125 = 62.5.
    static std::optional<double> slotValue(const Value& v, const Slot& slot) {
        switch (v.type) {
        case Value::Type::Number:
            if (!slot.number) return std::nullopt;
            return v.v;
        case Value::Type::Percentage:
            if (slot.percent == 0) return std::nullopt;
            return v.v / 100 * slot.percent;
        case Value::Type::Angle:
            if (!slot.hue) return std::nullopt;
            return v.v;
        }
        return std::nullopt;
    }

    // The ranges CSS clamps when the value is read; what is left outside sRGB is clipped at the
    // end.
    // A relative colour's sRGB cylinders are not clamped: the browser keeps what calc() made.
    static void clampAtParse(Color& c, bool bytes, bool relative) {
        // The NaN test comes first because clamp returns a NaN unchanged.
        const auto finite = [](double& x, double lo, double hi) {
            x = std::isnan(x) ? 0 : std::clamp(x, lo, hi);
        };
        switch (c.space) {
        case Space::Srgb:
            // color(srgb ...) and mixtures are already in 0..1 and may go beyond it; they are
            // clipped only in srgbValue, after any mixing.
            if (!bytes) break;
            for (int i = 0; i < 3; ++i) {
                if (!relative) finite(c.c[i], 0, 255);
                // Clamping precedes the division: rgb(300 0 0) becomes 255 and then 1. In a
                // relative colour 300 stays and gives 1.18, which a mixture or a further relative
                // colour can still see.
                c.c[i] /= 255;
            }
            break;
        case Space::Hsl:
            // Saturation and lightness are held to 0..100%. An infinite hue is 0 in the sRGB
            // cylinders (the Lab ones take the largest number's remainder).
            if (std::abs(c.c[0]) == std::numeric_limits<double>::max()) c.c[0] = 0;
            c.c[0] = hueInRange(c.c[0]);
            if (relative) break;
            for (int i = 1; i < 3; ++i)
                finite(c.c[i], 0, 100);
            break;
        case Space::Hwb:
            // Whiteness and blackness lose only their negative part: CSS Color 4 now leaves them
            // unclamped, the browser does not, and the browser is followed.
            if (std::abs(c.c[0]) == std::numeric_limits<double>::max()) c.c[0] = 0;
            c.c[0] = hueInRange(c.c[0]);
            if (relative) break;
            for (int i = 1; i < 3; ++i)
                finite(c.c[i], 0, std::numeric_limits<double>::max());
            break;
        case Space::Lab:
        case Space::Lch:
        case Space::Oklab:
        case Space::Oklch: {
            // Lightness runs to 100 in CIE Lab and to 1 in OKLab; chroma has no upper bound.
            const bool cie = c.space == Space::Lab || c.space == Space::Lch;
            finite(c.c[0], 0, cie ? 100 : 1);
            if (c.space == Space::Lch || c.space == Space::Oklch) {
                finite(c.c[1], 0, std::numeric_limits<double>::max());
                // An infinite angle from calc() arrives as the largest double, which has a finite
                // remainder, so it gives some fixed hue here and not 0.
                c.c[2] = hueInRange(c.c[2]);
            }
            break;
        }
        default:
            break;
        }
        // The last pass holds for each space: NaN becomes 0 and an infinity a huge finite number
        // of the same sign, so no component leaves this method unbounded.
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(c.c[i]))
                c.c[i] = std::isnan(c.c[i]) ? 0 : std::copysign(1e300, c.c[i]);
    }

    // A space by its CSS name: color() takes the predefined ones, color-mix() the cylinders and
    // the Lab spaces too.
    static std::optional<Space> spaceNamed(const QString& name, bool predefinedOnly) {
        struct Named {
            const char16_t* name;
            Space space;
            bool predefined;
        };
        // "xyz" is another name for "xyz-d65". The third field marks what color() accepts; asking
        // it for "hsl" or "oklab" finds nothing and is reported as an unknown space.
        static const std::array<Named, 15> kSpaces{{
            {u"srgb", Space::Srgb, true},
            {u"srgb-linear", Space::SrgbLinear, true},
            {u"display-p3", Space::DisplayP3, true},
            {u"a98-rgb", Space::A98, true},
            {u"prophoto-rgb", Space::Prophoto, true},
            {u"rec2020", Space::Rec2020, true},
            {u"xyz", Space::XyzD65, true},
            {u"xyz-d50", Space::XyzD50, true},
            {u"xyz-d65", Space::XyzD65, true},
            {u"hsl", Space::Hsl, false},
            {u"hwb", Space::Hwb, false},
            {u"lab", Space::Lab, false},
            {u"lch", Space::Lch, false},
            {u"oklab", Space::Oklab, false},
            {u"oklch", Space::Oklch, false},
        }};
        for (const Named& n : kSpaces)
            if (name == QStringView(n.name) && (n.predefined || !predefinedOnly)) return n.space;
        return std::nullopt;
    }

    // color([from <colour>] <space> c1 c2 c3 [/ alpha])
    std::optional<Color> colorFunction() {
        skipSpace();
        std::optional<Color> origin;
        if (isIdent(u"from")) {
            take();
            if (!skipSpace()) return fail(Refusal::Unreadable);
            origin = color();
            if (!origin) return std::nullopt;
            // A blank is required between the origin and the space's name too, even when the
            // origin ends in a parenthesis.
            if (!skipSpace()) return fail(Refusal::Unreadable);
        }
        if (peek().type != Token::Type::Ident) return fail(Refusal::Unreadable);
        const std::optional<Space> s = spaceNamed(take().text, true);
        if (!s) return fail(Refusal::UnknownSpace);
        // The scale is 1 even for srgb, because the channels of color() run from 0 to 1, not to
        // 255 as in rgb().
        const Keywords keywords = origin ? keywordsOf(*origin, *s, 1) : Keywords{};
        std::array<Value, 3> v;
        for (int i = 0; i < 3; ++i) {
            const bool blank = skipSpace();
            // Asked before the blank, since "color(srgb 1 0)" has none in front of its parenthesis
            // and would otherwise be called unreadable instead of short of a component.
            if (peek().type == Token::Type::Close) return fail(Refusal::ComponentCount);
            if (!blank && i > 0) return fail(Refusal::Unreadable);
            const std::optional<Value> value = component(keywords, false);
            if (!value)
                return fail(peek().type == Token::Type::Close ? Refusal::ComponentCount
                                                              : Refusal::Unreadable);
            v[i] = *value;
        }
        skipSpace();
        std::optional<Value> alpha;
        if (isDelim(u'/')) {
            take();
            skipSpace();
            alpha = component(keywords, false);
            if (!alpha) return fail(Refusal::Unreadable);
        }
        // A fourth component, as in "color(srgb 1 0 0 1)", leaves a number in front of the
        // parenthesis and is reported as a wrong count.
        if (!closes()) return fail(Refusal::ComponentCount);
        return makeColor(*s, v, alpha, false, false, origin.has_value());
    }

    // color-mix(in <space> [<hue method> hue], <colour> [p%], <colour> [p%])
    std::optional<Color> colorMix() {
        skipSpace();
        // Without "in <space>" the mix is in oklab.
        QString spaceName = u"oklab"_qs;
        const bool named = isIdent(u"in");
        if (named) {
            take();
            if (!skipSpace() || peek().type != Token::Type::Ident) return fail(Refusal::Unreadable);
            spaceName = take().text;
        }
        const std::optional<Space> s = spaceNamed(spaceName, false);
        if (!s) return fail(Refusal::UnknownSpace);
        HueMethod method = HueMethod::Shorter;
        skipSpace();
        // A word here can only be a hue method, which makes sense only in a space with a hue; "in
        // srgb longer hue" is refused. Left out, the shorter way round is taken.
        if (named && peek().type == Token::Type::Ident) {
            if (hueIndex(*s) < 0) return fail(Refusal::Unreadable);
            const QString m = take().text;
            if (m == u"shorter")
                method = HueMethod::Shorter;
            else if (m == u"longer")
                method = HueMethod::Longer;
            else if (m == u"increasing")
                method = HueMethod::Increasing;
            else if (m == u"decreasing")
                method = HueMethod::Decreasing;
            else
                return fail(Refusal::Unreadable);
            if (!skipSpace() || !isIdent(u"hue")) return fail(Refusal::Unreadable);
            take();
            skipSpace();
        }
        std::array<Color, 2> colors;
        std::array<std::optional<double>, 2> weights;
        for (int i = 0; i < 2; ++i) {
            // Without "in <space>" the first colour follows the parenthesis directly, so there is
            // no comma to expect before it.
            if (i > 0 || named) {
                if (peek().type != Token::Type::Comma) return fail(Refusal::Unreadable);
                take();
                skipSpace();
            }
            // The percentage may come before or after its colour.
            weights[i] = mixWeight();
            // No weight and a refused weight both come back empty; m_refusal tells them apart.
            if (m_refusal != Refusal::None) return std::nullopt;
            const std::optional<Color> c = color();
            if (!c) return std::nullopt;
            colors[i] = *c;
            skipSpace();
            // The place behind the colour is tried only when none stood before it, and a second
            // percentage for the same colour is refused.
            if (!weights[i]) {
                weights[i] = mixWeight();
                if (m_refusal != Refusal::None) return std::nullopt;
            } else if (peek().type == Token::Type::Percentage) {
                return fail(Refusal::Unreadable);
            }
        }
        if (!closes()) return fail(Refusal::Unreadable);
        // The -1 marks an absent weight and is replaced below: with both absent each is 50, with
        // one absent it is the rest to 100. A single weight of 120% would leave -20 for the other
        // and is refused by the range check.
        double p1 = weights[0].value_or(-1), p2 = weights[1].value_or(-1);
        if (!weights[0] && !weights[1])
            p1 = p2 = 50;
        else if (!weights[0])
            p1 = 100 - p2;
        else if (!weights[1])
            p2 = 100 - p1;
        if (p1 < 0 || p2 < 0 || p1 > 100 || p2 > 100) return fail(Refusal::Unreadable);
        // Weights summing to 0 mix half and half into a transparent colour, as browsers do.
        const double sum = p1 + p2;
        // The position of the mixture is the second colour's share of the sum, and a sum below 100
        // makes the result more transparent. 20% and 30% give 30/50 = 0.6 and an alpha scale of
        // 0.5; 80% and 80% give 0.5 and a scale of 1.
        return mix(convert(colors[0], *s), convert(colors[1], *s), sum == 0 ? 0.5 : p2 / sum,
                   method, std::min(sum, 100.0) / 100);
    }

    std::optional<double> mixWeight() {
        if (peek().type != Token::Type::Percentage && peek().type != Token::Type::Function)
            return std::nullopt;
        // A colour function is also a Function token; component() declines it without moving on,
        // so the caller can go on to read it as the colour. calc(20% + 5%) is read as a weight.
        const std::optional<Value> v = component(Keywords{}, false);
        if (!v) return std::nullopt;
        if (v->type != Value::Type::Percentage) return fail(Refusal::Unreadable);
        skipSpace();
        return v->v;
    }

    enum class HueMethod { Shorter, Longer, Increasing, Decreasing };

    // Both colours must already be in the same space, which colorMix sees to with convert(). They
    // are taken by value because the gaps in each are filled from the other. t is 0 for all of a
    // and 1 for all of b.
    static Color mix(Color a, Color b, double t, HueMethod method, double alphaScale) {
        Color out;
        out.space = a.space;
        // A missing component takes the other colour's.
        for (int i = 0; i < 4; ++i) {
            // The flags are cleared along with the filling, so after both lines a component is
            // still missing only when neither colour had it.
            if (a.missing[i] && !b.missing[i]) a.c[i] = b.c[i], a.missing[i] = false;
            if (b.missing[i] && !a.missing[i]) b.c[i] = a.c[i], b.missing[i] = false;
            out.missing[i] = a.missing[i] && b.missing[i];
        }
        const double alphaA = a.missing[3] ? 1 : a.c[3];
        const double alphaB = b.missing[3] ? 1 : b.c[3];
        // Red mixed half and half with a transparent colour in srgb has alpha 0.5 and a
        // premultiplied red of 0.5; dividing one by the other gives red 1 again, not a darkened
        // red.
        const double alpha = alphaA + (alphaB - alphaA) * t;
        const int hue = hueIndex(out.space);
        for (int i = 0; i < 3; ++i) {
            if (out.missing[i]) continue;
            double x = a.c[i], y = b.c[i];
            if (i == hue) {
                // Both hues are brought into one turn first, since the tests below compare their
                // plain difference.
                x = hueInRange(x);
                y = hueInRange(y);
                const double d = y - x;
                // One end is moved by a full turn so that the straight line between them runs the
                // wanted way. From 350 to 10, shorter moves the second to 370 and the middle is 0;
                // from 30 to 60, longer moves the first to 390 and the middle is 225.
                switch (method) {
                case HueMethod::Shorter:
                    if (d > 180)
                        x += 360;
                    else if (d < -180)
                        y += 360;
                    break;
                case HueMethod::Longer:
                    if (d > 0 && d < 180)
                        x += 360;
                    else if (d > -180 && d <= 0)
                        y += 360;
                    break;
                case HueMethod::Increasing:
                    if (d < 0) y += 360;
                    break;
                case HueMethod::Decreasing:
                    if (d > 0) x += 360;
                    break;
                }
                // The hue is an angle, so it is not weighted by alpha; moving an end may have
                // pushed the result past 360.
                out.c[i] = hueInRange(x + (y - x) * t);
                continue;
            }
            // Premultiplied by alpha, so that a transparent colour gives no colour of its own.
            const double v = x * alphaA + (y * alphaB - x * alphaA) * t;
            // At alpha 0 the premultiplied value cannot be divided back, and 0 is used.
            out.c[i] = alpha == 0 ? 0 : v / alpha;
        }
        // The scale is applied after the division by alpha, so weights that do not fill 100%
        // change the transparency and leave the colour alone.
        out.c[3] = alpha * alphaScale;
        // A mixture in the Lab cylinders keeps to their lightness and chroma as a colour given
        // in them would; the sRGB ones are left as they are.
        if (hueIndex(out.space) != 0) clampAtParse(out, false, false);
        return out;
    }

    // ---- components and calc()

    // A component: a number, a percentage, an angle, "none", a channel keyword or a math
    // function.
    std::optional<Value> component(const Keywords& keywords, bool hue) {
        // Returns nothing, and leaves the token unread, when it is not a component. Callers rely
        // on that to choose their reason or, in mixWeight, to try something else.
        const Token& t = peek();
        switch (t.type) {
        case Token::Type::Ident:
            if (t.text == u"none") {
                take();
                // "none" is known only here, at the top of a component; inside calc() it is
                // refused, as term() has no such word.
                return Value{Value::Type::Number, 0, true};
            }
            // A channel keyword is a plain number whatever its component, so the h of a relative
            // hsl() is degrees without a unit and can be used in sums with numbers, not with
            // angles.
            if (const std::optional<double> k = keyword(keywords, t.text)) {
                take();
                return Value{Value::Type::Number, *k};
            }
            return std::nullopt;
        case Token::Type::Function:
            if (!isMathFunction(t.text)) return std::nullopt;
            return calcValue(keywords);
        default:
            return numeric(hue);
        }
    }

    static std::optional<double> keyword(const Keywords& keywords, const QString& name) {
        if (!keywords.active) return std::nullopt;
        for (int i = 0; i < 4; ++i)
            if (keywords.names[i] == name) return keywords.values[i];
        return std::nullopt;
    }

    std::optional<Value> numeric(bool hueAngles) {
        const Token t = peek();
        if (t.type == Token::Type::Number) {
            take();
            return Value{Value::Type::Number, t.value};
        }
        if (t.type == Token::Type::Percentage) {
            take();
            return Value{Value::Type::Percentage, t.value};
        }
        if (t.type == Token::Type::Dimension) {
            const std::optional<double> degrees = angle(t);
            // A unit that is no angle, or an angle where no hue is expected, is left unread and
            // refused by the caller.
            if (!degrees || !hueAngles) return std::nullopt;
            take();
            return Value{Value::Type::Angle, *degrees};
        }
        return std::nullopt;
    }

    // Everything is brought to degrees: 100grad is 90, 0.5turn is 180.
    static std::optional<double> angle(const Token& t) {
        if (t.text == u"deg") return t.value;
        if (t.text == u"grad") return t.value * 0.9;
        if (t.text == u"rad") return t.value * 180 / std::numbers::pi;
        if (t.text == u"turn") return t.value * 360;
        return std::nullopt;
    }

    // Must keep step with apply(): a name listed only here is parsed and then refused, and a
    // function added only there is never reached.
    static bool isMathFunction(const QString& name) {
        static const QStringList kNames{
            u"calc"_qs, u"min"_qs,  u"max"_qs,   u"clamp"_qs, u"round"_qs, u"mod"_qs,  u"rem"_qs,
            u"sin"_qs,  u"cos"_qs,  u"tan"_qs,   u"asin"_qs,  u"acos"_qs,  u"atan"_qs, u"atan2"_qs,
            u"pow"_qs,  u"sqrt"_qs, u"hypot"_qs, u"log"_qs,   u"exp"_qs,   u"abs"_qs,  u"sign"_qs,
        };
        return kNames.contains(name);
    }

    // A math function at the top of a component; NaN counts as 0 there, infinities as the
    // largest values.
    std::optional<Value> calcValue(const Keywords& keywords) {
        // NaN and infinity are resolved here and not in the nested functions, so they can still
        // take part in the arithmetic: calc(1 / infinity) is 0, and calc(1 / 0) ends as the
        // largest double and is then held to the range of its component.
        std::optional<Value> v = mathFunction(keywords);
        if (!v) return fail(m_refusal == Refusal::None ? Refusal::Unreadable : m_refusal);
        if (std::isnan(v->v)) v->v = 0;
        if (std::isinf(v->v)) v->v = std::copysign(std::numeric_limits<double>::max(), v->v);
        return v;
    }

    // Reads the arguments up to the closing parenthesis and computes the result at once; no tree
    // is built. An empty list fails in sum(), so apply() gets at least one argument.
    std::optional<Value> mathFunction(const Keywords& keywords) {
        const Depth guard(m_depth);
        if (m_depth > kMaxDepth) return fail(Refusal::TooDeep);
        const QString name = take().text;
        std::vector<Value> args;
        for (;;) {
            skipSpace();
            const std::optional<Value> a = sum(keywords);
            if (!a) return std::nullopt;
            args.push_back(*a);
            skipSpace();
            if (peek().type == Token::Type::Comma) {
                take();
                continue;
            }
            if (!closes()) return std::nullopt;
            break;
        }
        return apply(name, args);
    }

    // Reads the first argument, so the list must not be empty. Number, percentage and angle are
    // never converted into one another.
    static bool sameType(const std::vector<Value>& args) {
        return std::all_of(args.begin(), args.end(),
                           [&](const Value& a) { return a.type == args[0].type; });
    }

    // Yields no value for a wrong number or type of arguments. The list is not const, since
    // round() adds its default step to it and abs() works in place.
    static std::optional<Value> apply(const QString& name, std::vector<Value>& args) {
        const std::size_t n = args.size();
        const auto number = [](double v) { return Value{Value::Type::Number, v}; };
        const auto allNumbers = [&] {
            return std::all_of(args.begin(), args.end(),
                               [](const Value& a) { return a.type == Value::Type::Number; });
        };
        if (name == u"calc") {
            if (n != 1) return std::nullopt;
            return args[0];
        }
        if (name == u"min" || name == u"max" || name == u"hypot") {
            if (!sameType(args)) return std::nullopt;
            Value out = args[0];
            if (name == u"hypot") {
                double s = 0;
                for (const Value& a : args)
                    s += a.v * a.v;
                out.v = std::sqrt(s);
                return out;
            }
            for (const Value& a : args) {
                // A NaN among the arguments makes the result NaN and keeps it so; std::min and
                // std::max would keep or lose it depending on the order.
                if (std::isnan(a.v))
                    out.v = a.v;
                else if (!std::isnan(out.v))
                    out.v = name == u"min" ? std::min(out.v, a.v) : std::max(out.v, a.v);
            }
            return out;
        }
        if (name == u"clamp") {
            if (n != 3 || !sameType(args)) return std::nullopt;
            Value out = args[1];
            // The lower bound is applied last and wins when the bounds cross: clamp(10, 5, 2) is
            // max(10, min(5, 2)) = 10.
            out.v = std::max(args[0].v, std::min(args[1].v, args[2].v));
            return out;
        }
        if (name == u"abs" || name == u"sign") {
            if (n != 1) return std::nullopt;
            if (name == u"abs") {
                args[0].v = std::abs(args[0].v);
                return args[0];
            }
            const double v = args[0].v;
            // The result is a plain number whatever the argument's type; zero and NaN are handed
            // through, so a zero keeps its sign.
            return number(v > 0 ? 1 : v < 0 ? -1 : v);
        }
        if (name == u"mod" || name == u"rem") {
            if (n != 2 || !sameType(args)) return std::nullopt;
            const double a = args[0].v, b = args[1].v;
            Value out = args[0];
            if (b == 0 || std::isinf(a)) {
                out.v = std::nan("");
            } else if (std::isinf(b)) {
                // With an infinite divisor rem() gives the dividend back, and mod() does so only
                // when both have the same sign.
                out.v = name == u"rem" || (a >= 0) == (b > 0) ? a : std::nan("");
            } else {
                // fmod takes the sign of the dividend, which is what rem() wants. mod() follows
                // the divisor: for -7 and 3 the remainder -1 has the other sign, so 3 is added and
                // the result is 2.
                out.v = std::fmod(a, b);
                if (name == u"mod" && out.v != 0 && (out.v < 0) != (b < 0)) out.v += b;
            }
            return out;
        }
        if (name == u"round") {
            // Rounded to the nearest step; the step is 1 when left out (numbers only).
            if (n == 1) {
                if (args[0].type != Value::Type::Number) return std::nullopt;
                args.push_back(number(1));
            }
            // The size is asked again because n was taken before the default step was added.
            if (args.size() != 2 || !sameType(args)) return std::nullopt;
            // Halves go upwards, also below zero: round(-2.5) is floor(-2.5 + 0.5) = -2, and
            // round(7.5, 5) is floor(2) * 5 = 10. The sign of the step has no effect, and an
            // infinite step brings a finite value to a zero of its own sign.
            const double a = args[0].v, b = args[1].v;
            Value out = args[0];
            if (b == 0)
                out.v = std::nan("");
            else if (std::isinf(b))
                out.v = std::isinf(a) ? std::nan("") : (a < 0 ? -0.0 : 0.0);
            else
                out.v = std::floor(a / std::abs(b) + 0.5) * std::abs(b);
            return out;
        }
        if (name == u"sin" || name == u"cos" || name == u"tan") {
            // A plain number is taken as radians and an angle as degrees; a percentage has no
            // meaning here.
            if (n != 1 || args[0].type == Value::Type::Percentage) return std::nullopt;
            const double r =
                args[0].type == Value::Type::Angle ? args[0].v * std::numbers::pi / 180 : args[0].v;
            return number(name == u"sin"   ? std::sin(r)
                          : name == u"cos" ? std::cos(r)
                                           : std::tan(r));
        }
        if (name == u"asin" || name == u"acos" || name == u"atan") {
            if (n != 1 || !allNumbers()) return std::nullopt;
            const double v = args[0].v;
            const double r = name == u"asin"   ? std::asin(v)
                             : name == u"acos" ? std::acos(v)
                                               : std::atan(v);
            // The inverse functions yield an angle, in degrees: asin(1) is 90 and fits a hue but
            // no other component. Outside their domain they give NaN, which calcValue turns into
            // 0.
            return Value{Value::Type::Angle, r * 180 / std::numbers::pi};
        }
        if (name == u"atan2") {
            // Only the ratio and the signs of the two count, so any type will do as long as both
            // share it.
            if (n != 2 || !sameType(args)) return std::nullopt;
            return Value{Value::Type::Angle,
                         std::atan2(args[0].v, args[1].v) * 180 / std::numbers::pi};
        }
        if (name == u"pow") {
            if (n != 2 || !allNumbers()) return std::nullopt;
            return number(std::pow(args[0].v, args[1].v));
        }
        if (name == u"sqrt" || name == u"exp") {
            if (n != 1 || !allNumbers()) return std::nullopt;
            return number(name == u"sqrt" ? std::sqrt(args[0].v) : std::exp(args[0].v));
        }
        if (name == u"log") {
            if ((n != 1 && n != 2) || !allNumbers()) return std::nullopt;
            const double v = std::log(args[0].v);
            // With a second argument the base is changed by division: log(8, 2) is 3.
            return number(n == 1 ? v : v / std::log(args[1].v));
        }
        return std::nullopt;
    }

    // sum: product [(" + " | " - ") product]*, the operators between blanks.
    std::optional<Value> sum(const Keywords& keywords) {
        std::optional<Value> left = product(keywords);
        if (!left) return std::nullopt;
        for (;;) {
            // The blank may turn out to be the one before a comma or a parenthesis. The position
            // is put back then, so the caller finds the tokens as they were.
            const std::size_t mark = m_i;
            if (!skipSpace() || !(isDelim(u'+') || isDelim(u'-'))) {
                m_i = mark;
                return left;
            }
            const bool minus = take().delim == u'-';
            // Without the second blank the text means something else: in "1 -2" the tokenizer has
            // already made -2 a number, so no operator is found and the leftover number is refused
            // by closes().
            if (!skipSpace()) return std::nullopt;
            const std::optional<Value> right = product(keywords);
            // Types are not converted, so "10% + 5" is refused even where the component would
            // accept either.
            if (!right || right->type != left->type) return std::nullopt;
            left->v = minus ? left->v - right->v : left->v + right->v;
        }
    }

    // product: term [("*" | "/") term]*
    std::optional<Value> product(const Keywords& keywords) {
        std::optional<Value> left = term(keywords);
        if (!left) return std::nullopt;
        for (;;) {
            // Blanks are optional around * and /, unlike + and -, but the position is put back
            // just the same: sum() needs to see the blank before its operator.
            const std::size_t mark = m_i;
            skipSpace();
            if (!(isDelim(u'*') || isDelim(u'/'))) {
                m_i = mark;
                return left;
            }
            const bool divide = take().delim == u'/';
            skipSpace();
            const std::optional<Value> right = term(keywords);
            if (!right) return std::nullopt;
            if (divide) {
                // Only a number may divide. A divisor of 0 is not refused; it gives an infinity or
                // NaN, which calcValue resolves.
                if (right->type != Value::Type::Number) return std::nullopt;
                left->v /= right->v;
            } else if (left->type == Value::Type::Number) {
                // One factor must be a plain number and the product has the type of the other: 2 *
                // 30deg is 60deg. Two percentages or two angles cannot be multiplied.
                left = Value{right->type, left->v * right->v};
            } else if (right->type == Value::Type::Number) {
                left->v *= right->v;
            } else {
                return std::nullopt;
            }
        }
    }

    std::optional<Value> term(const Keywords& keywords) {
        const Token& t = peek();
        if (t.type == Token::Type::Open) {
            // A bare parenthesis recurses like a function and so counts as a level of its own.
            const Depth guard(m_depth);
            if (m_depth > kMaxDepth) return fail(Refusal::TooDeep);
            take();
            skipSpace();
            const std::optional<Value> inner = sum(keywords);
            if (!inner || !closes()) return std::nullopt;
            return inner;
        }
        if (t.type == Token::Type::Function) {
            if (!isMathFunction(t.text)) return std::nullopt;
            return mathFunction(keywords);
        }
        if (t.type == Token::Type::Ident) {
            const QString name = t.text;
            double v = 0;
            // Channel keywords and the constants become plain numbers. "-infinity" arrives as one
            // ident because its hyphen belongs to the name.
            if (const std::optional<double> k = keyword(keywords, name))
                v = *k;
            else if (name == u"e")
                v = std::numbers::e;
            else if (name == u"pi")
                v = std::numbers::pi;
            else if (name == u"infinity")
                v = std::numeric_limits<double>::infinity();
            else if (name == u"-infinity")
                v = -std::numeric_limits<double>::infinity();
            else if (name == u"nan")
                v = std::nan("");
            else
                return std::nullopt;
            take();
            return Value{Value::Type::Number, v};
        }
        // Angles are let through in any component here, since the final type is known only once
        // the whole expression is computed; slotValue then refuses an angle outside a hue.
        return numeric(true);
    }

    // Filled by Tokenizer::all, never empty and never changed afterwards, so references returned
    // by peek() stay valid after take().
    std::vector<Token> m_t;
    std::size_t m_i = 0;
    int m_depth = 0;
    // Once set it keeps its value, and several methods read it to tell a failure from something
    // merely absent.
    Refusal m_refusal = Refusal::None;
};

} // namespace

// Defined beside the conversions it needs: the inverse P3 matrix exists only in this file. The
// result is not clipped, so channels outside sRGB may lie outside 0 to 1 here too.
Triple SrgbToDisplayP3(const Triple& rgb) {
    return fromXyzD65(Space::DisplayP3, toXyzD65(Space::Srgb, rgb));
}

Reading ReadCssColor(QStringView text) {
    // Longer than any colour a page writes; reading it would still be linear, but no paste of
    // this size is a colour.
    constexpr qsizetype kLongest = 64 * 1024;
    // The size is tested first, so an oversized text is refused before it is trimmed or cut into
    // tokens.
    if (text.size() > kLongest) return {std::nullopt, Refusal::Unreadable};
    // Blanks alone count as empty. A text that holds nothing but a comment passes this test and is
    // refused by the parser as unreadable.
    if (text.trimmed().isEmpty()) return {std::nullopt, Refusal::Empty};
    return Parser(Tokenizer(text).all()).read();
}

} // namespace csscolor
