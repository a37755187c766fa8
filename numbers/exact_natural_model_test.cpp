// The oracle itself against values worked out by hand, so that the tests built on it cannot
// pass by an error of its own.

#include "numbers/exact_natural_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace thermocheck::model {
namespace {

ExactNatural decimal(std::string_view digits) { return ExactNatural::from_decimal(digits); }

TEST(ExactNaturalModel, DecimalDigitsRoundTripAcrossLimbs) {
  // The zeros inside 1000000000000000001 have to come back in full; printing an inner group of
  // digits without its leading zeros would shorten the text.
  for (const std::string_view digits :
       {"0", "1", "999999999", "1000000000", "1000000000000000001", "18446744073709551615",
        "340282346638528859811704183484516925440"}) {
    EXPECT_EQ(decimal(digits).to_decimal(), digits);
  }
  // Leading zeros are dropped on output, so this text cannot stand in the loop above, which
  // expects its input back.
  EXPECT_EQ(decimal("000120").to_decimal(), "120");
  EXPECT_EQ(ExactNatural(18446744073709551615U).to_decimal(), "18446744073709551615");
  EXPECT_THROW(decimal("12x"), std::invalid_argument);
}

TEST(ExactNaturalModel, ArithmeticCarriesAndBorrowsBetweenLimbs) {
  EXPECT_EQ(decimal("999999999999999999") + ExactNatural(1), decimal("1000000000000000000"));
  EXPECT_EQ(decimal("1000000000000000000") - ExactNatural(1), decimal("999999999999999999"));
  // Subtracting equal numbers has to give a value that compares equal to a default-constructed
  // zero, however many digits cancelled.
  EXPECT_EQ(decimal("1000000000") - decimal("1000000000"), ExactNatural());
  EXPECT_THROW(ExactNatural(1) - ExactNatural(2), std::domain_error);
  // (10^12 - 1)^2 = 10^24 - 2·10^12 + 1, which gives the digits on the right.
  EXPECT_EQ(decimal("999999999999") * decimal("999999999999"), decimal("999999999998000000000001"));
  EXPECT_EQ(ExactNatural::power(2, 64), decimal("18446744073709551616"));
  EXPECT_EQ(ExactNatural::power(5, 27), decimal("7450580596923828125"));
  EXPECT_EQ(ExactNatural() * decimal("123"), ExactNatural());
}

TEST(ExactNaturalModel, DivisionGivesQuotientAndRemainder) {
  // 10^6 = 7 × 142857 + 1, so 10^30 leaves 1 as well and its quotient repeats 142857 five times.
  const auto [quotient, remainder] = divide(ExactNatural::power(10, 30), ExactNatural(7));
  EXPECT_EQ(quotient, decimal("142857142857142857142857142857"));
  EXPECT_EQ(remainder, ExactNatural(1));
  // Dividing by 10^20 cuts the 31 decimal digits of 2^100 after the eleventh, so both results can
  // be read off the number; the remainder is itself above 2^64.
  const auto [whole, rest] = divide(ExactNatural::power(2, 100), ExactNatural::power(10, 20));
  EXPECT_EQ(whole, decimal("12676506002"));
  EXPECT_EQ(rest, decimal("28229401496703205376"));
  EXPECT_THROW(divide(ExactNatural(1), ExactNatural()), std::domain_error);
}

TEST(ExactNaturalModel, OrderComparesLengthThenDigits) {
  EXPECT_LT(decimal("999999999"), decimal("1000000000"));
  EXPECT_LT(decimal("1000000000000000000"), decimal("1000000000000000001"));
  // The leading digit decides, although every digit after it is smaller on the left.
  EXPECT_GT(decimal("2000000000"), decimal("1999999999"));
  EXPECT_LT(ExactNatural(), ExactNatural(1));
}

TEST(ExactNaturalModel, BinaryViewOfTheDecimalLimbs) {
  struct Case {
    std::string_view digits;
    int bit_length;
    // The value modulo 2^64: 2^64 + 5 keeps 5 and 2^128 keeps 0.
    std::uint64_t low_64;
  };
  const std::array cases = {
      Case{"0", 0, 0}, Case{"1", 1, 1}, Case{"1000000000", 30, 1000000000},
      // 2^59 < 10^18 < 2^60, where bit_length switches from dividing to counting.
      Case{"576460752303423488", 60, std::uint64_t{1} << 59},
      Case{"1000000000000000000", 60, 1000000000000000000},
      Case{"18446744073709551615", 64, ~std::uint64_t{0}},
      Case{"18446744073709551621", 65, 5},                      // 2^64 + 5
      Case{"340282366920938463463374607431768211456", 129, 0},  // 2^128
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digits);
    EXPECT_EQ(decimal(c.digits).bit_length(), c.bit_length);
    EXPECT_EQ(decimal(c.digits).low_64(), c.low_64);
  }
  // 2^64 + 5 = 1 0…0 101 in binary.
  const ExactNatural x = decimal("18446744073709551621");
  EXPECT_TRUE(x.bit(0));
  EXPECT_FALSE(x.bit(1));
  EXPECT_TRUE(x.bit(2));
  EXPECT_FALSE(x.bit(63));
  EXPECT_TRUE(x.bit(64));
  EXPECT_FALSE(x.bit(65));
  EXPECT_TRUE(x.any_bit_below(1));
  // The bound is exclusive: 2^70 has bit 70 alone, which lies below 71 but not below 70.
  EXPECT_FALSE(ExactNatural::power(2, 70).any_bit_below(70));
  EXPECT_TRUE(ExactNatural::power(2, 70).any_bit_below(71));
}

TEST(ExactNaturalModel, ShiftsMultiplyAndDivideByPowersOfTwo) {
  EXPECT_EQ(ExactNatural(3).shifted_left(100), decimal("3802951800684688204490109616128"));
  // The number shifted is 3·2^100 + 1; the shift drops the 1, rounding down.
  EXPECT_EQ(decimal("3802951800684688204490109616129").shifted_right(100), ExactNatural(3));
  EXPECT_EQ(ExactNatural(12345).shifted_left(0), ExactNatural(12345));
  // 2^13 = 8192 <= 12345 < 16384 = 2^14, so a shift by 14 leaves nothing and one by 13 leaves just
  // the top bit.
  EXPECT_EQ(ExactNatural(12345).shifted_right(14), ExactNatural(0));
  EXPECT_EQ(ExactNatural(12345).shifted_right(13), ExactNatural(1));
  EXPECT_EQ(ExactNatural(1).shifted_left(1074), ExactNatural::power(2, 1074));
}

}  // namespace
}  // namespace thermocheck::model
