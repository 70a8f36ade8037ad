#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// Colours as CSS Color 4 writes them: the conversions between sRGB and the spaces a style sheet
// may name (HSL, HWB, CIE Lab and LCH at D50, OKLab and OKLCH), the codes Hueloom copies, and
// the colour functions the HTML box reads.
namespace csscolor {

using Triple = std::array<double, 3>;

// sRGB channels run from 0 to 1 (gamma encoded); values outside that range are colours outside
// sRGB and go through the extended transfer function unchanged in sign.
Triple SrgbToLinear(const Triple& rgb);
Triple LinearToSrgb(const Triple& linear);

// OKLab: L from 0 to 1, a and b around 0.
Triple SrgbToOklab(const Triple& rgb);
Triple OklabToSrgb(const Triple& lab);
// CIE Lab relative to D50: L from 0 to 100.
Triple SrgbToLab(const Triple& rgb);
Triple LabToSrgb(const Triple& lab);
// Rectangular a, b to chroma and hue in degrees [0, 360), and back.
Triple ToPolar(const Triple& lab);
Triple FromPolar(const Triple& lch);

// HSL and HWB: hue in degrees, the other two from 0 to 100 as CSS writes them.
Triple SrgbToHsl(const Triple& rgb);
Triple HslToSrgb(const Triple& hsl);
Triple HwbToSrgb(const Triple& hwb);
// Gamma-encoded display-p3 channels of sRGB ones.
Triple SrgbToDisplayP3(const Triple& rgb);

// The colour value of sRGB channels, each clipped into 0..1 first.
std::int32_t ClampedValue(const Triple& rgb);
Triple Channels(std::int32_t color);

// The codes of a colour that the Edit menu copies and `--pick` prints.
enum class CodeFormat {
    Html,  // #FF8000, as the HTML box shows it
    Hex,   // FF8000
    Rgb,   // rgb(255 128 0)
    Hsl,   // hsl(30.1 100% 50%)
    Oklch, // oklch(73.19% 0.1858 52.98)
    Vb,    // the VB literal, as the VB box shows it
    P3,    // color(display-p3 1 0.5 0)
    Lower, // #ff8000, as most style guides write it
};
inline constexpr std::array kCodeFormats{CodeFormat::Html, CodeFormat::Hex,   CodeFormat::Rgb,
                                         CodeFormat::Hsl,  CodeFormat::Oklch, CodeFormat::Vb,
                                         CodeFormat::P3,   CodeFormat::Lower};

QString Code(CodeFormat format, std::int32_t color);
// The format's name on the command line and in the settings file: html, hex, rgb, hsl, oklch,
// vb, p3, lower.
QString FormatName(CodeFormat format);
std::optional<CodeFormat> FormatNamed(const QString& name);

// Why a text is no colour the program takes; RefusalText says it in a few words.
enum class Refusal {
    None,
    Empty,          // nothing but blanks
    Unreadable,     // no colour value CSS knows
    HexLength,      // "#" and a count of hex digits other than 3, 4, 6 and 8
    ComponentCount, // a function with more or fewer components than three and an alpha
    UnknownName,    // a word that names no colour
    UnknownSpace,   // color() or color-mix() in a space CSS does not define
    CurrentColor,   // currentcolor: the colour of the text around it, which a cell has not
    SystemColor, // Canvas, ButtonFace...: the desktop's colours, which differ from one to another
    TooDeep,     // functions nested deeper than any page writes them
};

struct Reading {
    std::optional<std::int32_t> color;
    Refusal refusal = Refusal::None;
};

// A colour value as a browser reads it, in any case with blanks and comments around it: #RGB,
// #RGBA, #RRGGBB, #RRGGBBAA, the named colours and transparent, rgb(), rgba(), hsl(), hsla() in
// the comma and the blank form, hwb(), lab(), lch(), oklab(), oklch(), color() in each predefined
// space, color-mix() and relative colours ("from"), with calc() and the other math functions in
// the components. The alpha is read and dropped, since a cell has none; a colour outside sRGB is
// clipped channel by channel, as browsers paint it.
Reading ReadCssColor(QStringView text);
// A short sentence for the user: why the text was not taken.
QString RefusalText(Refusal refusal);

} // namespace csscolor
