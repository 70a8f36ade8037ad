#pragma once

#include "common/CssColor.h"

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

// A whole colour as web pages write it (csscolor::ReadCssColor): what the HTML box and the contrast
// window's reference box take when a colour is pasted or typed in whole.
csscolor::Reading ReadWebColor(const QString& text);

// The text the HTML box keeps when an edit turns `before` into `after`, or nothing and why when
// the edit is refused (a character that is not a hex digit, a seventh digit, a pasted text that
// is no colour). A leading "#" typed in front of the box's digits is dropped; a whole colour
// pasted in becomes its six digits ("#" with 3, 4 or 8 digits included); typed digits stay as
// typed, so each prefix keeps its own reading (F is F00000).
struct BoxEdit {
    std::optional<QString> text;
    csscolor::Refusal refusal = csscolor::Refusal::None;
};
BoxEdit EditedHtmlBoxText(const QString& before, const QString& after);

// The tooltip of a channel value label: 10 (0A).
QString ChannelTip(int value);

} // namespace colorcodes
