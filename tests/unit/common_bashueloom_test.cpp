/*
 * Checks a search for the last occurrence of a text and the rounding of the platform's integer
 * conversions against fixed results. The search cases run as a parameterized table, the rounding
 * ones as plain expectations in one test.
 */
#include "common/basHueloom.h"
#include "platform/base/Rounding.h"

#include <gtest/gtest.h>

namespace {

struct InStrRevCase {
    const char16_t* text;
    const char16_t* find;
    // Above 0, only this many leading units are searched; otherwise the whole text is.
    std::int32_t length;
    // Position of the last match, counted from 1 in UTF-16 units, or 0 for none: in "/写真/色.hlm"
    // the second slash is unit 4.
    std::int32_t expected;
};

class InStrRev : public ::testing::TestWithParam<InStrRevCase> {};

TEST_P(InStrRev, LastOccurrence) {
    const InStrRevCase& c = GetParam();
    EXPECT_EQ(
        basHueloom::fInStrRev(QString::fromUtf16(c.text), QString::fromUtf16(c.find), c.length, 0),
        c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InStrRev,
    ::testing::Values(InStrRevCase{u"/home/a/hueloom.hlm", u"/", -1, 8},
                      InStrRevCase{u"hueloom.hlm", u"/", -1, 0}, // none: the whole path is the name
                      InStrRevCase{u"", u"/", -1, 0},
                      InStrRevCase{u"/a/b/c", u"/", 3, 3}, // only the first three searched
                      InStrRevCase{u"/a/b/c", u"/", 0, 5}, // 0 is not above 0: whole text
                      InStrRevCase{u"abcabc", u"bc", -1, 5},
                      InStrRevCase{u"/写真/色.hlm", u"/", -1, 4},
                      InStrRevCase{u"aA", u"A", -1, 2}, // exact comparison
                      InStrRevCase{u"aa", u"A", -1, 0}));

TEST(Rounding, HalfToEvenAndIntegerDivision) {
    EXPECT_EQ(platform::CLng(7.5), 8);
    EXPECT_EQ(platform::CLng(6.5), 6);
    EXPECT_EQ(platform::CLng(-2.5), -2);
    EXPECT_EQ(platform::CLng(783.33), 783);
    EXPECT_EQ(platform::IntDiv(-7, 2), -3); // truncates toward zero
    EXPECT_EQ(platform::IntDiv(7.5, 2), 4); // 7.5 rounds to 8 first
    EXPECT_EQ(platform::IntDiv(6.5, 2), 3); // 6.5 rounds to 6 first
    EXPECT_EQ(platform::IntDiv(5, 0), 0);
    // Past the 32-bit range the result stops at the largest value instead of wrapping.
    EXPECT_EQ(platform::CLng(1e12), 2147483647);
}

} // namespace
