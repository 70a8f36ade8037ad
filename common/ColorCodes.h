#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The colour value and its two text forms.
namespace colorcodes {

inline constexpr std::int32_t kWhite = 16777215;
inline constexpr int kHtmlCodeLength = 6;

inline std::int32_t ColorValue(int red, int green, int blue) {
    return red + 256 * green + 65536 * blue;
}
inline int Red(std::int32_t color) {
    return color & 255;
}
inline int Green(std::int32_t color) {
    return (color / 256) & 255;
}
inline int Blue(std::int32_t color) {
    return (color / 65536) & 255;
}

// Six upper-case hex digits, red first: FF8000.
QString HtmlCode(int red, int green, int blue);
// The VB hex literal, blue first, whole leading zero pairs dropped, "&" when under six digits:
// &H80FF&.
QString VbCode(int red, int green, int blue);

// "#" and the HTML code of a colour value, as other programs take colours as text: #FF8000.
QString HashCode(std::int32_t color);
// The colour of a text that is such a code (the "#" may be left out; blanks around it do not
// count).
std::optional<std::int32_t> ReadHashCode(const QString& text);

// What a typed HTML code box text means: the colour, or nothing when the text does not fit six
// single-width characters (a full-width character counts as two).
std::optional<std::int32_t> ReadHtmlCode(const QString& typed);

// A whole colour as web pages write it: #rgb, #rrggbb, rgb(r, g, b) with channels 0 to 255 (commas
// or blanks between them), hsl(), hwb(), lab(), lch(), oklab() or oklch() (clipped into sRGB), or a
// CSS colour name, in any case; blanks around it do not matter. Nothing for any other text.
std::optional<std::int32_t> ReadWebColor(const QString& text);

// The text the HTML box keeps when an edit turns `before` into `after`, or nothing when the edit is
// refused (a character that is not a hex digit, a seventh digit). A leading "#" is dropped, and a
// whole colour pasted in becomes its six digits; typed digits stay as typed, so each prefix keeps
// its own reading (F is F00000).
std::optional<QString> EditedHtmlBoxText(const QString& before, const QString& after);

// The tooltip of a channel value label: 10 (0A).
QString ChannelTip(int value);

} // namespace colorcodes
