#include "numbers/power_of_ten_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "numbers/exact_natural_model.h"

namespace thermocheck {
namespace {

using model::ExactNatural;

ExactNatural distance(const ExactNatural& a, const ExactNatural& b) {
  return a >= b ? a - b : b - a;
}

// Checks that x = significand × 2^exponent is the 64-bit number nearest to a target value,
// ties to even, given twice |x - target| and one unit of x's last place, both scaled by the
// same factor so that they are integers. Below x = 2^63 × 2^exponent the numbers lie half as
// far apart, so a target rounded up to it must lie within a quarter unit.
void expect_nearest(std::uint64_t significand, bool rounded_up, const ExactNatural& twice_distance,
                    const ExactNatural& unit) {
  EXPECT_NE(significand >> 63, 0u) << "not normalised";
  EXPECT_LE(twice_distance, unit) << "farther than half a unit";
  if (twice_distance == unit) {
    EXPECT_EQ(significand % 2, 0u) << "tie not broken to even";
  }
  if (significand == std::uint64_t{1} << 63 && rounded_up) {
    EXPECT_LE(twice_distance.shifted_left(1), unit)
        << "a smaller number of the binade below is nearer";
  }
}

struct Entry {
  int group;
  int digit;
  int power;  // digit × 8^group
};

std::vector<Entry> every_entry() {
  std::vector<Entry> entries;
  for (int group = 0; group < 3; ++group) {
    for (int digit = 1; digit <= 7; ++digit) {
      entries.push_back({group, digit, digit * (1 << (3 * group))});
    }
  }
  return entries;
}

std::string describe(const Entry& entry, const ExtendedFloat& x) {
  return "T(" + std::to_string(entry.group) + ", " + std::to_string(entry.digit) + ") for 10^" +
         std::to_string(entry.power) + ": " + std::to_string(x.significand) + " * 2^" +
         std::to_string(x.exponent);
}

TEST(PowerOfTenTable, EveryPositiveEntryIsTheNearestToTheExactPower) {
  for (const Entry& entry : every_entry()) {
    const ExtendedFloat x = power_of_ten_factor(false, entry.group, entry.digit);
    SCOPED_TRACE(describe(entry, x));
    // Scaled by 2^-exponent when the exponent is negative, so that both sides are integers.
    ExactNatural approximation(x.significand);
    ExactNatural exact = ExactNatural::power(10, entry.power);
    ExactNatural unit(1);
    if (x.exponent >= 0) {
      approximation = approximation.shifted_left(x.exponent);
      unit = unit.shifted_left(x.exponent);
    } else {
      exact = exact.shifted_left(-x.exponent);
    }
    const bool rounded_up = approximation > exact;
    expect_nearest(x.significand, rounded_up, distance(approximation, exact).shifted_left(1), unit);
  }
}

TEST(PowerOfTenTable, EveryNegativeEntryIsTheNearestToTheExactReciprocalPower) {
  for (const Entry& entry : every_entry()) {
    const ExtendedFloat x = power_of_ten_factor(true, entry.group, entry.digit);
    SCOPED_TRACE(describe(entry, x));
    ASSERT_LT(x.exponent, 0);
    // x - 10^-n, scaled by 10^n × 2^-exponent: significand × 10^n - 2^-exponent.
    const ExactNatural power = ExactNatural::power(10, entry.power);
    const ExactNatural approximation = ExactNatural(x.significand) * power;
    const ExactNatural exact = ExactNatural(1).shifted_left(-x.exponent);
    const bool rounded_up = approximation > exact;
    expect_nearest(x.significand, rounded_up, distance(approximation, exact).shifted_left(1),
                   power);
  }
}

}  // namespace
}  // namespace thermocheck
