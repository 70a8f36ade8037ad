/*
 * Checks colour text in both directions, writing codes from channels and reading text into one
 * integer packed as red + 256 * green + 65536 * blue. The readers differ in strictness:
 * ReadHtmlCode makes a colour even of stray characters, while ReadWebColor and ReadHashCode give
 * nothing unless the whole text is a colour. EditedHtmlBoxText instead judges a change from one
 * box text to the next. Each parameterised test takes its rows from the table instantiated below
 * it, so a new case is a new row. Packed values read backwards against the codes: FF8000 is
 * 0x0080FF.
 */
#include "common/ColorCodes.h"

#include <gtest/gtest.h>

namespace {

struct CodeCase {
    int r, g, b;
    const char* html;
    const char* vb;
};

class ColorCodeTable : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ColorCodeTable, BothCodes) {
    const CodeCase& c = GetParam();
    EXPECT_EQ(colorcodes::HtmlCode(c.r, c.g, c.b), QString::fromLatin1(c.html));
    EXPECT_EQ(colorcodes::VbCode(c.r, c.g, c.b), QString::fromLatin1(c.vb));
    // Eight characters is the longest form, "&H" and six digits. It fits only because the closing
    // "&" is left off once blue is present; with it, "&H010000" would take nine.
    EXPECT_LE(colorcodes::VbCode(c.r, c.g, c.b).size(), 8);
}

// VB digits run blue, green, red, and zero channels at the blue end are left out: 18, 52, 0 is 12
// 34 00 in hex and gives &H3412&. A channel that is written keeps both digits, so red 5 is 05, but
// black is a single 0.
INSTANTIATE_TEST_SUITE_P(Codes, ColorCodeTable,
                         ::testing::Values(CodeCase{0, 0, 0, "000000", "&H0&"},
                                           CodeCase{255, 0, 0, "FF0000", "&HFF&"},
                                           CodeCase{5, 0, 0, "050000", "&H05&"},
                                           CodeCase{0, 255, 0, "00FF00", "&HFF00&"},
                                           CodeCase{0, 5, 0, "000500", "&H0500&"},
                                           CodeCase{255, 128, 0, "FF8000", "&H80FF&"},
                                           CodeCase{18, 52, 0, "123400", "&H3412&"},
                                           CodeCase{0, 0, 1, "000001", "&H010000"},
                                           CodeCase{0, 0, 255, "0000FF", "&HFF0000"},
                                           CodeCase{18, 52, 86, "123456", "&H563412"},
                                           CodeCase{255, 255, 255, "FFFFFF", "&HFFFFFF"}));

struct TypedCase {
    const char16_t* typed;
    std::optional<std::int32_t> color; // nothing: not applied
};

class HtmlBoxReading : public ::testing::TestWithParam<TypedCase> {};

TEST_P(HtmlBoxReading, ColourOfTypedText) {
    const TypedCase& c = GetParam();
    EXPECT_EQ(colorcodes::ReadHtmlCode(QString::fromUtf16(c.typed)), c.color)
        << QString::fromUtf16(c.typed).toStdString();
}

// Short text is filled with zeros on the right, so FF8 reads as FF8000, or 255 + 256 * 128. The
// length limit is six units, counting a full-width character as two, and is separate from whether
// the characters are hex: text that fits but has no hex digit is black, and longer text gives
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Typing, HtmlBoxReading,
    ::testing::Values(TypedCase{u"ff8000", 0x0080FF}, // lower case reads as upper
                      TypedCase{u"F", 240},           // F00000: red 240
                      TypedCase{u"FF", 255}, TypedCase{u"FF8", 255 + 256 * 128},
                      TypedCase{u"", 0},        // empty: black is applied
                      TypedCase{u"12G456", 86}, // reordered 56G412 reads 56
                      TypedCase{u"00FF00", 65280},
                      TypedCase{u"zzzzzz", 0},      // no hex digit at all: black
                      TypedCase{u"12 3", 0x000312}, // a blank inside is skipped
                      TypedCase{u"ＦＦ", 0},   // two full-width characters fit (4 units), not hex
                      TypedCase{u"ＦＦ00", 0}, // six units exactly
                      TypedCase{u"ＦＦ000", std::nullopt}, // seven units: not applied
                      TypedCase{u"ｱｲｳｴｵｶ", 0},             // half-width katakana are single units
                      TypedCase{u"赤赤赤赤", std::nullopt}));

struct WebCase {
    const char16_t* text;
    std::optional<std::int32_t> color; // nothing: not a whole colour
};

class WebColorReading : public ::testing::TestWithParam<WebCase> {};

TEST_P(WebColorReading, WholeColourAsPagesWriteIt) {
    const WebCase& c = GetParam();
    // Only the colour is compared here, so a row expecting nothing does not say why the text was
    // refused.
    EXPECT_EQ(colorcodes::ReadWebColor(QString::fromUtf16(c.text)).color, c.color)
        << QString::fromUtf16(c.text).toStdString();
}

// Red sits in the lowest byte: rgb(255, 128, 0) is 255 + 32768 = 33023, or 0x0080FF. Channels are
// not range-checked, so a value above 255 would carry into the next one.
constexpr std::int32_t rgb(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}

// Three or four digits are doubled one by one: #f80 becomes FF 88 00, hence green 136, and #FF80
// is F, F, 8 and alpha 0, hence blue 0x88. Separators must be all commas or all blanks, which is
// why rgb(1, 2 3) gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Pasted, WebColorReading,
    ::testing::Values(
        WebCase{u"#FF8000", rgb(255, 128, 0)}, WebCase{u"#ff8000", rgb(255, 128, 0)},
        WebCase{u"#f80", rgb(255, 136, 0)}, WebCase{u"#123", rgb(0x11, 0x22, 0x33)},
        WebCase{u"  #123456\n", rgb(0x12, 0x34, 0x56)},
        WebCase{u"rgb(255,128,0)", rgb(255, 128, 0)},
        WebCase{u"rgb(255, 128, 0)", rgb(255, 128, 0)}, WebCase{u"RGB( 1 , 2 , 3 )", rgb(1, 2, 3)},
        WebCase{u"rgb(10 20 30)", rgb(10, 20, 30)}, WebCase{u"orange", rgb(255, 165, 0)},
        WebCase{u"Orange", rgb(255, 165, 0)}, WebCase{u"black", 0}, WebCase{u"white", 0xFFFFFF},
        WebCase{u"grey", rgb(128, 128, 128)}, WebCase{u"rebeccapurple", rgb(0x66, 0x33, 0x99)},
        WebCase{u"FF8000", std::nullopt}, // a code without "#" is the box's own reading
        // #RGBA and #RRGGBBAA, the alpha dropped; channels past the ends held to them.
        WebCase{u"#FF80", rgb(255, 255, 0x88)}, WebCase{u"#FF800080", rgb(255, 128, 0)},
        WebCase{u"rgb(256,0,0)", rgb(255, 0, 0)}, WebCase{u"rgb(1,2,3,4)", rgb(1, 2, 3)},
        WebCase{u"rgb(-1,2,3)", rgb(0, 2, 3)}, WebCase{u"transparent", 0},
        WebCase{u"#FF80001", std::nullopt}, WebCase{u"#GG0000", std::nullopt},
        WebCase{u"#", std::nullopt}, WebCase{u"rgb(1,2)", std::nullopt},
        WebCase{u"rgb(1, 2 3)", std::nullopt}, WebCase{u"rgb(50%,0,0)", std::nullopt},
        WebCase{u"light blue", std::nullopt}, WebCase{u"notacolour", std::nullopt},
        WebCase{u"", std::nullopt}));

struct EditCase {
    const char16_t* before;
    const char16_t* after;
    // An empty string differs from nullptr: the edit is accepted and leaves the box empty.
    const char16_t* kept; // nullptr: the edit is refused
};

class HtmlBoxEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(HtmlBoxEditing, KeepsOnlyHexDigits) {
    const EditCase& c = GetParam();
    const std::optional<QString> kept =
        colorcodes::EditedHtmlBoxText(QString::fromUtf16(c.before), QString::fromUtf16(c.after))
            .text;
    if (c.kept)
        EXPECT_EQ(kept, QString::fromUtf16(c.kept)) << QString::fromUtf16(c.after).toStdString();
    else
        EXPECT_EQ(kept, std::nullopt) << QString::fromUtf16(c.after).toStdString();
}

// The outcome depends on the text before as well as after. "#F80" over "F80" is a "#" typed in
// front and leaves F80, but "#f80" pasted into an empty box is a whole colour and becomes FF8800.
// Six digits keep the case they came in, while converted colours come out in upper case. A colour
// name inside other text, as in "1orange2", is refused.
INSTANTIATE_TEST_SUITE_P(
    Edits, HtmlBoxEditing,
    ::testing::Values(
        // Typed key by key: each prefix stays as typed.
        EditCase{u"", u"F", u"F"}, EditCase{u"F", u"FF", u"FF"}, EditCase{u"FF", u"FF8", u"FF8"},
        EditCase{u"ff800", u"ff8000", u"ff8000"}, EditCase{u"FF8000", u"FF8000A", nullptr},
        EditCase{u"FF", u"FFG", nullptr}, EditCase{u"FF", u"FF ", nullptr},
        EditCase{u"FF", u" FF", nullptr}, EditCase{u"", u"Ｆ", nullptr},
        EditCase{u"FF8000", u"", u""},
        // "#" typed first, or in front of what is there, is dropped.
        EditCase{u"", u"#", u""}, EditCase{u"F80", u"#F80", u"F80"},
        EditCase{u"FF8000", u"#FF8000", u"FF8000"}, EditCase{u"FF", u"F#F", nullptr},
        // Pasted into an empty box or over the whole text.
        EditCase{u"", u"#FF8000", u"FF8000"}, EditCase{u"123456", u"#ff8000", u"ff8000"},
        EditCase{u"", u"#f80", u"FF8800"}, EditCase{u"", u"#9D32", u"99DD33"},
        EditCase{u"", u"#18FA4F0B", u"18FA4F"}, EditCase{u"", u"#12345", nullptr},
        EditCase{u"", u"rgba(93, 29, 108, 0.68)", u"5D1D6C"},
        EditCase{u"", u"rgb(255,128,0)", u"FF8000"}, EditCase{u"", u"orange", u"FFA500"},
        EditCase{u"", u"FF8000\n", u"FF8000"}, EditCase{u"", u"GGHHZZ", nullptr},
        EditCase{u"", u"#FF80001", nullptr}, EditCase{u"12", u"1orange2", nullptr}));

// Only the hex part is padded: 10 gives 0A, while the decimal stays as short as it is.
TEST(ChannelTip, DecimalAndTwoHexDigits) {
    EXPECT_EQ(colorcodes::ChannelTip(10), QStringLiteral("10 (0A)"));
    EXPECT_EQ(colorcodes::ChannelTip(255), QStringLiteral("255 (FF)"));
    EXPECT_EQ(colorcodes::ChannelTip(0), QStringLiteral("0 (00)"));
}

} // namespace

namespace {

struct HashCase {
    const char16_t* text;
    std::optional<std::int32_t> color;
};

class HashCodeReading : public ::testing::TestWithParam<HashCase> {};

TEST_P(HashCodeReading, ColourOfText) {
    EXPECT_EQ(colorcodes::ReadHashCode(QString::fromUtf16(GetParam().text)), GetParam().color);
}

// Takes exactly six ASCII hex digits in either case, with at most one "#" in front and blanks
// allowed around them. Unlike ReadWebColor it accepts a bare ff8000, but no names and no other
// digit counts.
INSTANTIATE_TEST_SUITE_P(
    Texts, HashCodeReading,
    ::testing::Values(HashCase{u"#FF8000", 0x0080FF}, HashCase{u"ff8000", 0x0080FF},
                      HashCase{u"  #0a0B0c\n", 0x0C0B0A}, HashCase{u"#000000", 0},
                      HashCase{u"#FF800", std::nullopt}, HashCase{u"#FF80000", std::nullopt},
                      HashCase{u"##FF8000", std::nullopt}, HashCase{u"#GG8000", std::nullopt},
                      HashCase{u"red", std::nullopt}, HashCase{u"#ＦＦ8000", std::nullopt},
                      HashCase{u"", std::nullopt}, HashCase{u"#FF8000 #FFFFFF", std::nullopt}));

TEST(HashCode, WritesTheCodeItReads) {
    for (std::int32_t color : {0, 0xFFFFFF, 0x0080FF, 0x010203})
        EXPECT_EQ(colorcodes::ReadHashCode(colorcodes::HashCode(color)), color) << color;
    // The round trip alone would still pass if writing and reading both swapped red and blue, so
    // one code is pinned as text.
    EXPECT_EQ(colorcodes::HashCode(0x0080FF), QStringLiteral("#FF8000"));
}

} // namespace
