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
    EXPECT_LE(colorcodes::VbCode(c.r, c.g, c.b).size(), 8);
}

INSTANTIATE_TEST_SUITE_P(Codes, ColorCodeTable,
                         ::testing::Values(CodeCase{0, 0, 0, "000000", "&H0&"}, CodeCase{255, 0, 0, "FF0000", "&HFF&"},
                                           CodeCase{5, 0, 0, "050000", "&H05&"}, CodeCase{0, 255, 0, "00FF00", "&HFF00&"},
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
    EXPECT_EQ(colorcodes::ReadHtmlCode(QString::fromUtf16(c.typed)), c.color) << QString::fromUtf16(c.typed).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Typing, HtmlBoxReading,
    ::testing::Values(TypedCase{u"ff8000", 0x0080FF},       // lower case reads as upper
                      TypedCase{u"F", 240},                 // F00000: red 240
                      TypedCase{u"FF", 255}, TypedCase{u"FF8", 255 + 256 * 128},
                      TypedCase{u"", 0},                    // empty: black is applied
                      TypedCase{u"12G456", 86},             // reordered 56G412 reads 56
                      TypedCase{u"00FF00", 65280},
                      TypedCase{u"zzzzzz", 0},              // no hex digit at all: black
                      TypedCase{u"12 3", 0x000312},         // a blank inside is skipped
                      TypedCase{u"ＦＦ", 0},                 // two full-width characters fit (4 units), not hex
                      TypedCase{u"ＦＦ00", 0},               // six units exactly
                      TypedCase{u"ＦＦ000", std::nullopt},   // seven units: not applied
                      TypedCase{u"ｱｲｳｴｵｶ", 0},              // half-width katakana are single units
                      TypedCase{u"赤赤赤赤", std::nullopt}));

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

INSTANTIATE_TEST_SUITE_P(
    Texts, HashCodeReading,
    ::testing::Values(HashCase{u"#FF8000", 0x0080FF}, HashCase{u"ff8000", 0x0080FF},
                      HashCase{u"  #0a0B0c\n", 0x0C0B0A}, HashCase{u"#000000", 0}, HashCase{u"#FF800", std::nullopt},
                      HashCase{u"#FF80000", std::nullopt}, HashCase{u"##FF8000", std::nullopt},
                      HashCase{u"#GG8000", std::nullopt}, HashCase{u"red", std::nullopt},
                      HashCase{u"#ＦＦ8000", std::nullopt}, HashCase{u"", std::nullopt},
                      HashCase{u"#FF8000 #FFFFFF", std::nullopt}));

TEST(HashCode, WritesTheCodeItReads) {
    for (std::int32_t color : {0, 0xFFFFFF, 0x0080FF, 0x010203})
        EXPECT_EQ(colorcodes::ReadHashCode(colorcodes::HashCode(color)), color) << color;
    EXPECT_EQ(colorcodes::HashCode(0x0080FF), QStringLiteral("#FF8000"));
}

} // namespace
