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
};
inline constexpr std::array kCodeFormats{CodeFormat::Html, CodeFormat::Hex,   CodeFormat::Rgb,
                                         CodeFormat::Hsl,  CodeFormat::Oklch, CodeFormat::Vb};

QString Code(CodeFormat format, std::int32_t color);
// The format's name on the command line: html, hex, rgb, hsl, oklch, vb.
QString FormatName(CodeFormat format);
std::optional<CodeFormat> FormatNamed(const QString& name);

// A CSS colour function other than rgb(): hsl(), hsla(), hwb(), lab(), lch(), oklab(), oklch(),
// in any case, with blanks around it allowed, angles in any CSS unit and "none" for a missing
// component. An alpha after "/" is read and left out, since a cell has none. A colour outside sRGB
// is clipped into it. Nothing for any other text.
std::optional<std::int32_t> ReadColorFunction(const QString& text);

} // namespace csscolor
