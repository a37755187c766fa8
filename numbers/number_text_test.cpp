#include "numbers/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "numbers/number_text_cases.h"

namespace thermocheck {
namespace {

TEST(FormatSingle, WorkedValues) {
  for (const testing::WorkedValue& worked : testing::kWorkedValues) {
    // Names the failing row, since the loop runs the whole table in one test.
    SCOPED_TRACE(worked.text);
    EXPECT_EQ(format_single(worked.value).view(), worked.text);
  }
}

TEST(FormatSingle, TieAtTheEighthDigitRoundsAwayFromZero) {
  // 8388607.5 is a float whose eighth digit is a 5 with nothing after it; 8 + 2^-21 is
  // 8.00000047683..., below the tie.
  EXPECT_EQ(format_single(8388607.5F).view(), "8388608.000000");
  // Rounding ties towards positive infinity would give -8388607 here, so the negative case pins
  // the direction as away from zero.
  EXPECT_EQ(format_single(-8388607.5F).view(), "-8388608.000000");
  EXPECT_EQ(format_single(8.0F + 0x1p-21F).view(), "8.000000");
}

TEST(FormatSingle, TheLongestTextsOfEachFormFit) {
  // The largest float below 10^7 and the first that takes the exponent form.
  EXPECT_EQ(format_single(-9999999.0F).view(), "-9999999.000000");
  EXPECT_EQ(format_single(-10000000.0F).view(), "-1.000000E+07");
  EXPECT_EQ(format_single(-0x1p-149F).view(), "-1.401298E-45");
}

TEST(NumberText, RefusesACharacterPastItsCapacity) {
  NumberText text;
  for (std::size_t i = 0; i < NumberText::kCapacity; ++i) {
    EXPECT_TRUE(text.push_back(static_cast<char>('a' + i)));
  }
  EXPECT_FALSE(text.push_back('!'));
  // The fifteen letters a to o must survive the refused push unchanged.
  EXPECT_EQ(text.view(), "abcdefghijklmno");
}

TEST(FormatSingle, InfinityAndNanHaveTextsThatFitTheField) {
  EXPECT_EQ(format_single(INFINITY).view(), "Infinity");
  EXPECT_EQ(format_single(-INFINITY).view(), "-Infinity");
  EXPECT_EQ(format_single(NAN).view(), "NaN");
}

}  // namespace
}  // namespace thermocheck
