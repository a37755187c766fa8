// BigUnsigned held against the decimal oracle: the same operations on both, then every bit
// compared.

#include "numbers/big_unsigned.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "numbers/exact_natural_model.h"

namespace thermocheck {
namespace {

using model::ExactNatural;
using Number = BigUnsigned<34>;

// Worked at compile time as the powers of ten are: 3 × 2^40 - 1 = 0x2FF_FFFFFFFF.
constexpr Number three_times_two_to_forty_less_one() {
  // Two limbs, 0 and 2^8; times 3 the upper one is 0x300, and taking 1 away borrows from it,
  // leaving 0xFFFFFFFF and 0x2FF, so 32 + 10 = 42 bits.
  Number x = Number::power_of_two(40);
  x.multiply(3);
  x.subtract(Number(1));
  return x;
}
static_assert(three_times_two_to_forty_less_one().bit_length() == 42);
static_assert(three_times_two_to_forty_less_one().bits_from(0) == 0x2FFFFFFFFFF);
static_assert(three_times_two_to_forty_less_one().bits_from(-4) == 0x2FFFFFFFFFF0);

// A failed ASSERT leaves only this helper, so the calling test goes on. The loop runs two bits
// past the top: those bits must read as zero, and any_bit_below at the full length covers the
// whole number.
void expect_same(const Number& actual, const ExactNatural& expected) {
  ASSERT_EQ(actual.bit_length(), expected.bit_length()) << expected.to_decimal();
  for (int i = 0; i < expected.bit_length() + 2; ++i) {
    ASSERT_EQ(actual.bit(i), expected.bit(i)) << "bit " << i << " of " << expected.to_decimal();
    ASSERT_EQ(actual.any_bit_below(i), expected.any_bit_below(i)) << "below bit " << i;
  }
}

/// 5^(13 × count): the table's factor, 5^13, multiplied in `count` times.
Number power_of_five_13(int count) {
  Number x(1);
  for (int i = 0; i < count; ++i) x.multiply(1220703125U);
  return x;
}

TEST(BigUnsigned, MultiplyCarriesIntoNewLimbs) {
  Number actual(1);
  ExactNatural expected(1);
  // 5^13, the table's factor, and 2^32 - 1, whose products carry the most: 5^260 × (2^32 - 1)^14
  // has 1052 of the 1088 bits.
  for (const std::uint32_t factor : {1220703125U, 0xFFFFFFFFU}) {
    for (int i = 0; i < (factor == 1220703125U ? 20 : 14); ++i) {
      actual.multiply(factor);
      expected = expected * ExactNatural(factor);
      SCOPED_TRACE(std::to_string(factor) + " × " + std::to_string(i));
      expect_same(actual, expected);
    }
  }
  // Every limb becomes zero and must be trimmed away: 33 untrimmed limbs would give a bit length
  // of 32 × 32 = 1024 instead of 0.
  actual.multiply(0);
  expect_same(actual, ExactNatural());
}

TEST(BigUnsigned, DoublingCarriesAcrossLimbs) {
  // The 32 ones move up as a block, so carries cross the limb boundaries, and doublings 1, 33, 65
  // and 97 each open a new limb.
  Number actual(0xFFFFFFFFU);
  ExactNatural expected(0xFFFFFFFFU);
  for (int i = 0; i < 100; ++i) {
    actual.double_in_place();
    expected = expected.shifted_left(1);
    expect_same(actual, expected);
  }
}

TEST(BigUnsigned, SubtractBorrowsAcrossLimbsAndTrims) {
  // 0 goes down to zero at once, 31 and 32 lie on either side of a limb boundary, and 1087 is the
  // top bit of the 34 limbs.
  for (const unsigned exponent : {0U, 31U, 32U, 33U, 64U, 500U, 1087U}) {
    SCOPED_TRACE(exponent);
    Number actual = Number::power_of_two(exponent);
    expect_same(actual, ExactNatural::power(2, static_cast<int>(exponent)));
    actual.subtract(Number(1));
    expect_same(actual, ExactNatural::power(2, static_cast<int>(exponent)) - ExactNatural(1));
    // The operand is the object itself: this works because subtract reads each limb before writing
    // it and trims only at the end.
    actual.subtract(actual);
    expect_same(actual, ExactNatural());
  }
  Number x = Number::power_of_two(61);
  x.subtract(power_of_five_13(2));  // 2^61 - 5^26
  expect_same(x, ExactNatural::power(2, 61) - ExactNatural::power(5, 26));
}

TEST(BigUnsigned, DivideGivesQuotientAndRemainderDownToZero) {
  Number actual = power_of_five_13(20);
  ExactNatural expected = ExactNatural::power(5, 260);
  // Divisors that leave every remainder (2^32 - 1), none (1), and the digit groups of the
  // number's text (10^9) until nothing is left.
  for (const std::uint32_t divisor : {0xFFFFFFFFU, 7U, 1U}) {
    SCOPED_TRACE(divisor);
    const auto [quotient, remainder] = divide(expected, ExactNatural(divisor));
    // divide leaves the quotient in actual and returns the remainder, so this call must come
    // before the quotients are compared.
    EXPECT_EQ(actual.divide(divisor), remainder.low_64());
    expect_same(actual, quotient);
    expected = quotient;
  }
  // The quotient left has 172 decimal digits, so this takes 20 rounds, each remainder being the
  // next nine digits from the low end.
  while (!expected.is_zero()) {
    const auto [quotient, remainder] = divide(expected, ExactNatural(1'000'000'000U));
    ASSERT_FALSE(actual.is_zero());
    EXPECT_EQ(actual.divide(1'000'000'000U), remainder.low_64());
    expect_same(actual, quotient);
    expected = quotient;
  }
  EXPECT_TRUE(actual.is_zero());
  EXPECT_EQ(actual.divide(10), 0U);
  EXPECT_TRUE(actual.is_zero());
}

TEST(BigUnsigned, CompareOrdersByLengthThenLimbs) {
  const Number two_to_32 = Number::power_of_two(32);
  const Number below(0xFFFFFFFFU);
  Number above = two_to_32;
  above.double_in_place();
  // 2^31 doubled reaches 2^32 by a carry into a new limb, and must equal the value power_of_two
  // builds directly.
  Number same = Number::power_of_two(31);
  same.double_in_place();
  EXPECT_LT(compare(below, two_to_32), 0);
  EXPECT_GT(compare(two_to_32, below), 0);
  EXPECT_LT(compare(two_to_32, above), 0);
  EXPECT_EQ(compare(two_to_32, same), 0);
  EXPECT_LT(compare(Number(), Number(1)), 0);
  EXPECT_EQ(compare(Number(0), Number()), 0);
}

TEST(BigUnsigned, BitsFromReadsAnyWindow) {
  const Number x = power_of_five_13(9);
  const ExactNatural y = ExactNatural::power(5, 117);
  // The first window, bits -70 to -7, lies wholly below bit 0 and reads as zero; the last starts
  // at 266 and runs past the top bit, 271. Steps of 7 vary the offset within a limb.
  for (int lowest = -70; lowest < y.bit_length(); lowest += 7) {
    SCOPED_TRACE(lowest);
    const ExactNatural window = lowest >= 0 ? y.shifted_right(lowest) : y.shifted_left(-lowest);
    EXPECT_EQ(x.bits_from(lowest), window.low_64());
  }
}

}  // namespace
}  // namespace thermocheck
