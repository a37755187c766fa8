#include "numbers/extended_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>

namespace thermocheck {

// Found by argument-dependent lookup, so it must sit beside ExtendedFloat.
void PrintTo(const ExtendedFloat& x, std::ostream* os) {
  *os << std::hex << "0x" << x.significand << std::dec << " * 2^" << x.exponent;
}

namespace {

// An alias declaration cannot carry __extension__, which keeps -Wpedantic quiet here.
__extension__ typedef unsigned __int128 Wide;  // NOLINT(modernize-use-using)

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The exact product as a 128-bit number, then rounded by comparing twice the dropped part with
// one unit: a second, plainer way to the same result.
ExtendedFloat oracle_multiply(ExtendedFloat a, ExtendedFloat b) {
  Wide product = static_cast<Wide>(a.significand) * b.significand;
  int exponent = a.exponent + b.exponent;
  int dropped = 0;
  while ((product >> dropped) >> 64 != 0) ++dropped;
  const Wide unit = static_cast<Wide>(1) << dropped;
  Wide kept = product >> dropped;
  const Wide rest = product & (unit - 1);
  if (2 * rest > unit || (2 * rest == unit && (kept & 1) == 1)) ++kept;
  exponent += dropped;
  if (kept >> 64 != 0) {
    kept >>= 1;
    ++exponent;
  }
  while ((kept >> 63) == 0) {  // products of two 63-bit-or-more numbers need at most one step
    kept <<= 1;
    --exponent;
  }
  return {static_cast<std::uint64_t>(kept), exponent};
}

TEST(ExtendedFromInteger, ShiftsTheTopBitToBit63) {
  struct Case {
    std::uint64_t value;
    ExtendedFloat expected;
  };
  const Case cases[] = {
      {0, {0, 0}},
      {1, {kTopBit, -63}},
      {10, {0xA000000000000000, -60}},
      {102000000000000000, {0xB5303AD38B800000, -7}},
      {~std::uint64_t{0}, {~std::uint64_t{0}, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(extended_from_integer(c.value), c.expected);
  }
}

TEST(Multiply, MatchesTheExactProductRoundedToNearestEven) {
  std::mt19937_64 random(20240601);
  for (int i = 0; i < 200000; ++i) {
    // Low bits cleared now and then, so that exact products and ties come up as well.
    const int clear_a = static_cast<int>(random() % 64);
    const int clear_b = static_cast<int>(random() % 64);
    const ExtendedFloat a{(random() | kTopBit) >> clear_a << clear_a, -63};
    const ExtendedFloat b{(random() | kTopBit) >> clear_b << clear_b, 5};
    ASSERT_EQ(multiply(a, b), oracle_multiply(a, b))
        << std::hex << a.significand << " " << b.significand;
  }
}

TEST(Multiply, BreaksTiesToEvenAndCarriesIntoTheNextPowerOfTwo) {
  struct Case {
    const char* what;
    ExtendedFloat a;
    ExtendedFloat b;
    ExtendedFloat expected;
  };
  const Case cases[] = {
      {"exact", {0xA000000000000000, -60}, {0xA000000000000000, -60}, {0xC800000000000000, -57}},
      // (2^63 + 1) × 3·2^62 = 3·2^125 + 3·2^62: kept 3·2^62 + 1 (odd), then exactly half.
      {"tie, odd kept part goes up",
       {kTopBit + 1, 0},
       {0xC000000000000000, 0},
       {0xC000000000000002, 63}},
      // (2^63 + 3) × 3·2^62 = 3·2^125 + 9·2^62: kept 3·2^62 + 4 (even), then exactly half.
      {"tie, even kept part stays",
       {kTopBit + 3, 0},
       {0xC000000000000000, 0},
       {0xC000000000000004, 63}},
      // (2^63 + 1) × (2^64 - 2) = 2^127 - 2: 64 ones, then more than half.
      {"carry", {kTopBit + 1, 0}, {~std::uint64_t{1}, 0}, {kTopBit, 64}},
      // (2^64 - 1)^2 = 2^128 - 2^65 + 1: the top bit is bit 127, the rest is below half.
      {"largest", {~std::uint64_t{0}, 0}, {~std::uint64_t{0}, 0}, {~std::uint64_t{1}, 64}},
      {"zero", {0, 0}, {0xA000000000000000, -60}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(multiply(c.a, c.b), c.expected);
    EXPECT_EQ(multiply(c.b, c.a), c.expected);
  }
}

TEST(RoundToDouble, MatchesTheHardwareConversionInTheNormalRange) {
  // Converting a 64-bit integer to double rounds to nearest even; scaling by a power of two
  // afterwards is exact while the result stays normal.
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    const int clear = static_cast<int>(random() % 12);
    const std::uint64_t significand = (random() | kTopBit) >> clear << clear;
    const int exponent = static_cast<int>(random() % 2000) - 1085;  // top bit 2^-1022 .. 2^977
    ASSERT_EQ(round_to_double({significand, exponent}),
              std::ldexp(static_cast<double>(significand), exponent))
        << std::hex << significand << std::dec << " " << exponent;
  }
}

TEST(RoundToDouble, RoundsOnceToNearestEvenIncludingSubnormalsAndZero) {
  constexpr std::uint64_t kLargestSubnormalTie = ((std::uint64_t{1} << 53) - 1) << 11;
  struct Case {
    const char* what;
    ExtendedFloat x;
    double expected;
  };
  const Case cases[] = {
      {"zero", {0, 0}, 0.0},
      {"one", {kTopBit, -63}, 1.0},
      {"1 + 2^-53, tie to even below", {kTopBit + (1 << 10), -63}, 1.0},
      {"1 + 3·2^-53, tie to even above", {kTopBit + (3 << 10), -63}, 0x1.0000000000002p0},
      {"1 + 2^-53 + 2^-64, above the tie", {kTopBit + (1 << 10) + 1, -63}, 0x1.0000000000001p0},
      {"1 - 2^-64 carries into 1", {~std::uint64_t{0}, -64}, 1.0},
      {"smallest normal", {kTopBit, -1085}, DBL_MIN},
      {"smallest normal from below, a tie to even", {kLargestSubnormalTie, -1086}, DBL_MIN},
      {"largest subnormal", {kLargestSubnormalTie - 1, -1086}, 0x0.fffffffffffffp-1022},
      {"2^-1074", {kTopBit, -1137}, 0x1p-1074},
      {"1.5 × 2^-1074, tie to even", {0xC000000000000000, -1137}, 0x1p-1073},
      {"2.5 × 2^-1074, tie to even", {0xA000000000000000, -1136}, 0x1p-1073},
      {"2^-1075, tie to zero", {kTopBit, -1138}, 0.0},
      {"just above 2^-1075", {kTopBit + 1, -1138}, 0x1p-1074},
      {"2^-1076", {~std::uint64_t{0}, -1140}, 0.0},
      {"far below", {~std::uint64_t{0}, -5000}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(round_to_double(c.x)),
              std::bit_cast<std::uint64_t>(c.expected));
  }
}

// One unit below the midpoint still rounds to the largest double.
TEST(OverflowsDouble, StartsAtTheMidpointAboveTheLargestDouble) {
  constexpr std::uint64_t kMidpoint = kDoubleOverflowMidpoint;
  EXPECT_FALSE(overflows_double({0, 5000}));
  EXPECT_FALSE(overflows_double({kMidpoint - 1, 960}));
  EXPECT_EQ(round_to_double({kMidpoint - 1, 960}), DBL_MAX);
  EXPECT_FALSE(overflows_double({~std::uint64_t{0}, 959}));
  EXPECT_TRUE(overflows_double({kMidpoint, 960}));
  EXPECT_TRUE(overflows_double({kTopBit, 961}));  // 2^1024
  EXPECT_TRUE(overflows_double({kTopBit, 4000}));
}

TEST(ExceedsSingleRange, AllowsOneDoubleUnitAboveTheLargestFloat) {
  EXPECT_FALSE(exceeds_single_range(FLT_MAX));
  EXPECT_FALSE(exceeds_single_range(-FLT_MAX));
  EXPECT_FALSE(exceeds_single_range(0x1.fffffe0000001p+127));
  EXPECT_FALSE(exceeds_single_range(-0x1.fffffe0000001p+127));
  EXPECT_TRUE(exceeds_single_range(0x1.fffffe0000002p+127));
  EXPECT_TRUE(exceeds_single_range(-0x1.fffffe0000002p+127));
  EXPECT_TRUE(exceeds_single_range(0x1p+128));
  EXPECT_FALSE(exceeds_single_range(0.0));
}

}  // namespace
}  // namespace thermocheck
