#include "numbers/power_of_ten_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace thermocheck {
namespace {

// A plain arbitrary-precision unsigned integer, enough to build 10^448 and compare exactly.
class Unsigned {
 public:
  explicit Unsigned(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  static Unsigned power_of_ten(int n) {
    Unsigned result(1);
    for (int i = 0; i < n; ++i) result.multiply(10);
    return result;
  }

  Unsigned& multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    trim();
    return *this;
  }

  Unsigned& multiply(const Unsigned& other) {
    std::vector<std::uint32_t> product(limbs_.size() + other.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
        const std::uint64_t sum =
            std::uint64_t{limbs_[i]} * other.limbs_[j] + product[i + j] + carry;
        product[i + j] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
      }
      product[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    limbs_ = product;
    trim();
    return *this;
  }

  Unsigned& shift_left(int bits) {
    for (int i = 0; i < bits; ++i) multiply(2);
    return *this;
  }

  friend int compare(const Unsigned& a, const Unsigned& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // |a - b|.
  friend Unsigned distance(const Unsigned& a, const Unsigned& b) {
    const bool a_larger = compare(a, b) >= 0;
    const Unsigned& larger = a_larger ? a : b;
    const Unsigned& smaller = a_larger ? b : a;
    Unsigned result = larger;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < result.limbs_.size(); ++i) {
      std::int64_t digit = std::int64_t{result.limbs_[i]} - borrow -
                           (i < smaller.limbs_.size() ? std::int64_t{smaller.limbs_[i]} : 0);
      borrow = digit < 0 ? 1 : 0;
      if (digit < 0) digit += std::int64_t{1} << 32;
      result.limbs_[i] = static_cast<std::uint32_t>(digit);
    }
    result.trim();
    return result;
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// Checks that x = significand × 2^exponent is the 64-bit number nearest to a target value,
// ties to even, given twice |x - target| and one unit of x's last place, both scaled by the
// same factor so that they are integers. Below x = 2^63 × 2^exponent the numbers lie half as
// far apart, so a target rounded up to it must lie within a quarter unit.
void expect_nearest(std::uint64_t significand, bool rounded_up, const Unsigned& twice_distance,
                    const Unsigned& unit) {
  EXPECT_NE(significand >> 63, 0u) << "not normalised";
  const int versus_half = compare(twice_distance, unit);
  EXPECT_LE(versus_half, 0) << "farther than half a unit";
  if (versus_half == 0) {
    EXPECT_EQ(significand % 2, 0u) << "tie not broken to even";
  }
  if (significand == std::uint64_t{1} << 63 && rounded_up) {
    EXPECT_LE(compare(Unsigned(twice_distance).multiply(2), unit), 0)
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
    Unsigned approximation(x.significand);
    Unsigned exact = Unsigned::power_of_ten(entry.power);
    Unsigned unit(1);
    if (x.exponent >= 0) {
      approximation.shift_left(x.exponent);
      unit.shift_left(x.exponent);
    } else {
      exact.shift_left(-x.exponent);
    }
    const bool rounded_up = compare(approximation, exact) > 0;
    expect_nearest(x.significand, rounded_up, distance(approximation, exact).multiply(2), unit);
  }
}

TEST(PowerOfTenTable, EveryNegativeEntryIsTheNearestToTheExactReciprocalPower) {
  for (const Entry& entry : every_entry()) {
    const ExtendedFloat x = power_of_ten_factor(true, entry.group, entry.digit);
    SCOPED_TRACE(describe(entry, x));
    ASSERT_LT(x.exponent, 0);
    // x - 10^-n, scaled by 10^n × 2^-exponent: significand × 10^n - 2^-exponent.
    const Unsigned power = Unsigned::power_of_ten(entry.power);
    const Unsigned approximation = Unsigned(x.significand).multiply(power);
    const Unsigned exact = Unsigned(1).shift_left(-x.exponent);
    const bool rounded_up = compare(approximation, exact) > 0;
    expect_nearest(x.significand, rounded_up, distance(approximation, exact).multiply(2), power);
  }
}

}  // namespace
}  // namespace thermocheck
