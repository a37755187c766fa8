#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "numbers/big_unsigned.h"
#include "numbers/extended_float.h"
#include "numbers/power_of_five.h"

namespace thermocheck {

namespace power_of_ten_detail {

/// 34 × 32 bits hold 5^448 < 2^1041 and twice that. 10^n = 5^n × 2^n, so the powers of ten
/// only need the powers of five.
using PowerOfFive = BigUnsigned<34>;

constexpr PowerOfFive power_of_five(int n) {
  PowerOfFive result(1);
  multiply_by_power_of_five(result, n);
  return result;
}

/// Rounds `significand` up by one unit when `up`, keeping the top bit at bit 63.
constexpr ExtendedFloat round_up_if(std::uint64_t significand, int exponent, bool up) {
  if (!up) return {significand, exponent};
  if (significand == ~std::uint64_t{0}) return {std::uint64_t{1} << 63, exponent + 1};
  return {significand + 1, exponent};
}

/// The extended number nearest to 10^n, ties to even.
constexpr ExtendedFloat positive_power_of_ten(int n) {
  const PowerOfFive five = power_of_five(n);
  const int length = five.bit_length();
  // With 64 bits or fewer the power is exact (the bits below bit 0 read as zeros).
  const std::uint64_t significand = five.bits_from(length - 64);
  const bool half = five.bit(length - 65);
  const bool beyond_half = five.any_bit_below(length - 65);
  const bool up = half && (beyond_half || (significand & 1) != 0);
  return round_up_if(significand, n + length - 64, up);
}

/// The extended number nearest to the exact 10^-n, ties to even, for n >= 1.
constexpr ExtendedFloat negative_power_of_ten(int n) {
  // With 2^(L-1) < 5^n < 2^L, the quotient q = floor(2^(L+63) / 5^n) has exactly 64 bits and
  // 10^-n = (2^(L+63) / 5^n) × 2^(-L-63-n). Long division, one quotient bit per step.
  const PowerOfFive divisor = power_of_five(n);
  const int length = divisor.bit_length();
  PowerOfFive remainder = PowerOfFive::power_of_two(static_cast<unsigned>(length - 1));
  std::uint64_t quotient = 0;
  for (int i = 0; i < 64; ++i) {
    remainder.double_in_place();
    const bool digit = compare(remainder, divisor) >= 0;
    if (digit) remainder.subtract(divisor);
    quotient = (quotient << 1) | (digit ? 1 : 0);
  }
  // 5^n is odd, so twice the remainder never equals it: there is no tie to break.
  remainder.double_in_place();
  const bool up = compare(remainder, divisor) > 0;
  return round_up_if(quotient, -length - 63 - n, up);
}

/// One constant evaluation per entry keeps each within the compilers' step limits.
template <int kExponent>
inline constexpr ExtendedFloat kPositivePower = positive_power_of_ten(kExponent);
template <int kExponent>
inline constexpr ExtendedFloat kNegativePower = negative_power_of_ten(kExponent);

template <int kGroup, std::size_t... kDigitsLessOne>
constexpr std::array<ExtendedFloat, 7> positive_row(std::index_sequence<kDigitsLessOne...>) {
  return {kPositivePower<static_cast<int>(kDigitsLessOne + 1) * (1 << (3 * kGroup))>...};
}
template <int kGroup, std::size_t... kDigitsLessOne>
constexpr std::array<ExtendedFloat, 7> negative_row(std::index_sequence<kDigitsLessOne...>) {
  return {kNegativePower<static_cast<int>(kDigitsLessOne + 1) * (1 << (3 * kGroup))>...};
}

}  // namespace power_of_ten_detail

/// The scaling factors of the real conversion: a decimal exponent |E| = k0 + 8·k1 + 64·k2 is
/// applied as the product of T(0, k0), T(1, k1) and T(2, k2), where T(g, k) is the extended
/// number nearest to 10^(k·8^g), or for a negative E nearest to the exact 10^-(k·8^g) (not the
/// reciprocal of the rounded positive entry). Row g, column k - 1.
struct PowerOfTenTable {
  std::array<std::array<ExtendedFloat, 7>, 3> positive;
  std::array<std::array<ExtendedFloat, 7>, 3> negative;
};

inline constexpr PowerOfTenTable kPowersOfTen = {
    {{power_of_ten_detail::positive_row<0>(std::make_index_sequence<7>{}),
      power_of_ten_detail::positive_row<1>(std::make_index_sequence<7>{}),
      power_of_ten_detail::positive_row<2>(std::make_index_sequence<7>{})}},
    {{power_of_ten_detail::negative_row<0>(std::make_index_sequence<7>{}),
      power_of_ten_detail::negative_row<1>(std::make_index_sequence<7>{}),
      power_of_ten_detail::negative_row<2>(std::make_index_sequence<7>{})}}};

/// T(g, k) for g = 0..2 and k = 1..7.
constexpr ExtendedFloat power_of_ten_factor(bool negative, int group, int digit) {
  const auto& rows = negative ? kPowersOfTen.negative : kPowersOfTen.positive;
  return rows[static_cast<std::size_t>(group)][static_cast<std::size_t>(digit - 1)];
}

// 10 = 0xA × 2^0 = 0xA000000000000000 × 2^-60, exact.
static_assert(power_of_ten_factor(false, 0, 1) == ExtendedFloat{0xA000000000000000, -60});
// 10^8 = 0x5F5E100, 27 bits, exact: 0x5F5E100 << 37 = 0xBEBC200000000000.
static_assert(power_of_ten_factor(false, 1, 1) == ExtendedFloat{0xBEBC200000000000, -37});
// 10^64 has 213 bits; the 65th is 0, so its top 64 bits are kept as they are (rounded down).
static_assert(power_of_ten_factor(false, 2, 1) == ExtendedFloat{0xC2781F49FFCFA6D5, 149});
// 0.1 = 0x0.CCCC... × 2^0: the 65th bit and those below it are 1100..., so the 64 bits round
// up to 0xCCCCCCCCCCCCCCCD, a little above 0.1.
static_assert(power_of_ten_factor(true, 0, 1) == ExtendedFloat{0xCCCCCCCCCCCCCCCD, -67});

}  // namespace thermocheck
