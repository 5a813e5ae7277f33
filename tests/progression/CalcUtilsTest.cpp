/*
 * Pins down how numbers are shortened for display: the suffix for each power of a thousand,
 * cutting instead of rounding, zero for values that are not finite, and the locale's decimal
 * separator.
 */
#include "progression/CalcUtils.h"
#include "support/CommaLocale.h"
#include "support/NumberLocaleScope.h"

#include <gtest/gtest.h>

#include <cmath>

using game::CalcUtils;

namespace {

struct Case {
    double input;
    const char* shown;
};

} // namespace

TEST(FormatNumber, ShortensByPowersOfAThousandCuttingToHundredths) {
    // Digits past the hundredths are dropped, so 999999 stays 999.99K and does not become 1M. 1150
    // shows 1.14K because the double nearest to 1.15 lies just below it. Anything under 1 shows as
    // 0.
    const Case cases[] = {
        {-5, "0"},           {0, "0"},
        {0.99, "0"},         {1, "1"},
        {7.5, "7.5"},        {12.999, "12.99"},
        {999, "999"},        {1000, "1K"},
        {1001, "1K"},        {1010, "1.01K"},
        {1150, "1.14K"},     {1500, "1.5K"},
        {1999, "1.99K"},     {12345, "12.34K"},
        {999999, "999.99K"}, {1000000, "1M"},
        {1234567, "1.23M"},  {999999999, "999.99M"},
        {1e9, "1B"},         {2147483647, "2.14B"},
        {1e12, "1T"},        {5e14, "500T"},
        {1e15, "1aa"},       {1e18, "1ab"},
        {1e93, "1ba"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcUtils::FormatNumber(c.input), c.shown) << "input " << c.input;
}

TEST(FormatNumber, TwoLetterSuffixesGoOnPastZ) {
    // Two-letter suffixes start with aa at k = 5, where k is the power of a thousand. So k = 30 is
    // the 26th, az, and 1e96 with k = 32 is bb.
    EXPECT_EQ(CalcUtils::FormatNumber(2.5e90), "2.5az") << "k = 30";
    EXPECT_EQ(CalcUtils::FormatNumber(1e96), "1bb");
}

TEST(FormatNumber, ValuesThatAreNotFiniteShowZero) {
    EXPECT_EQ(CalcUtils::FormatNumber(std::nan("")), "0");
    EXPECT_EQ(CalcUtils::FormatNumber(INFINITY), "0");
}

TEST(FormatNumber, TheDecimalSeparatorIsTheNumberLocales) {
    NumberLocaleScope comma(CommaLocale::inMemory());
    EXPECT_EQ(CalcUtils::FormatNumber(1500), "1,5K");
    EXPECT_EQ(CalcUtils::FormatNumber(999999), "999,99K") << "no grouping of the integer digits";
    EXPECT_EQ(CalcUtils::FormatNumber(1000), "1K");
}
