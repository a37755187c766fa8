#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "numbers/extended_float.h"

namespace thermocheck {

namespace power_of_ten_detail {

/// An unsigned integer of up to 34 × 32 bits, enough for 5^448 < 2^1041 and twice that.
/// 10^n = 5^n × 2^n, so the powers of ten only need the powers of five.
struct BigNumber {
  static constexpr int kLimbs = 34;
  std::array<std::uint32_t, kLimbs> limbs{};  // least significant first
  int size = 0;                               // limbs in use; the top one is not zero
};

constexpr BigNumber power_of_five(int n) {
  // Thirteen fives per pass: 5^13 = 1220703125 is the largest power of five below 2^32, so a
  // limb times the factor plus the carry fits in 64 bits.
  constexpr int kFivesPerPass = 13;
  BigNumber result;
  result.limbs[0] = 1;
  result.size = 1;
  while (n > 0) {
    std::uint64_t factor = 1;
    for (int i = 0; i < kFivesPerPass && n > 0; ++i, --n) factor *= 5;
    std::uint64_t carry = 0;
    for (int i = 0; i < result.size; ++i) {
      const std::uint64_t digit = result.limbs[static_cast<std::size_t>(i)] * factor + carry;
      result.limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(digit);
      carry = digit >> 32;
    }
    if (carry != 0) {
      result.limbs[static_cast<std::size_t>(result.size++)] = static_cast<std::uint32_t>(carry);
    }
  }
  return result;
}

constexpr int bit_length(const BigNumber& number) {
  if (number.size == 0) return 0;
  std::uint32_t top = number.limbs[static_cast<std::size_t>(number.size - 1)];
  int length = (number.size - 1) * 32;
  while (top != 0) {
    top >>= 1;
    ++length;
  }
  return length;
}

constexpr bool bit_at(const BigNumber& number, int index) {
  return ((number.limbs[static_cast<std::size_t>(index / 32)] >> (index % 32)) & 1) != 0;
}

constexpr bool any_bit_below(const BigNumber& number, int index) {
  for (int i = 0; i < index; ++i) {
    if (bit_at(number, i)) return true;
  }
  return false;
}

constexpr void double_in_place(BigNumber& number) {
  std::uint32_t carry = 0;
  for (int i = 0; i < number.size; ++i) {
    const std::uint32_t limb = number.limbs[static_cast<std::size_t>(i)];
    number.limbs[static_cast<std::size_t>(i)] = (limb << 1) | carry;
    carry = limb >> 31;
  }
  if (carry != 0) number.limbs[static_cast<std::size_t>(number.size++)] = carry;
}

constexpr int compare(const BigNumber& a, const BigNumber& b) {
  if (a.size != b.size) return a.size < b.size ? -1 : 1;
  for (int i = a.size - 1; i >= 0; --i) {
    const std::uint32_t x = a.limbs[static_cast<std::size_t>(i)];
    const std::uint32_t y = b.limbs[static_cast<std::size_t>(i)];
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

/// a -= b, for a >= b.
constexpr void subtract_in_place(BigNumber& a, const BigNumber& b) {
  std::uint64_t borrow = 0;
  for (int i = 0; i < a.size; ++i) {
    const std::uint64_t y = i < b.size ? b.limbs[static_cast<std::size_t>(i)] : 0;
    const std::uint64_t x = a.limbs[static_cast<std::size_t>(i)];
    a.limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(x - y - borrow);
    borrow = x < y + borrow ? 1 : 0;
  }
  while (a.size > 0 && a.limbs[static_cast<std::size_t>(a.size - 1)] == 0) --a.size;
}

/// Rounds `significand` up by one unit when `up`, keeping the top bit at bit 63.
constexpr ExtendedFloat round_up_if(std::uint64_t significand, int exponent, bool up) {
  if (!up) return {significand, exponent};
  if (significand == ~std::uint64_t{0}) return {std::uint64_t{1} << 63, exponent + 1};
  return {significand + 1, exponent};
}

/// The extended number nearest to 10^n, ties to even.
constexpr ExtendedFloat positive_power_of_ten(int n) {
  const BigNumber five = power_of_five(n);
  const int length = bit_length(five);
  if (length <= 64) {
    std::uint64_t value = 0;
    for (int i = five.size - 1; i >= 0; --i) {
      value = (value << 32) | five.limbs[static_cast<std::size_t>(i)];
    }
    return {value << (64 - length), n - (64 - length)};
  }
  std::uint64_t significand = 0;
  for (int i = length - 1; i >= length - 64; --i) {
    significand = (significand << 1) | (bit_at(five, i) ? 1 : 0);
  }
  const bool half = bit_at(five, length - 65);
  const bool beyond_half = any_bit_below(five, length - 65);
  const bool up = half && (beyond_half || (significand & 1) != 0);
  return round_up_if(significand, n + length - 64, up);
}

/// The extended number nearest to the exact 10^-n, ties to even, for n >= 1.
constexpr ExtendedFloat negative_power_of_ten(int n) {
  // With 2^(L-1) < 5^n < 2^L, the quotient q = floor(2^(L+63) / 5^n) has exactly 64 bits and
  // 10^-n = (2^(L+63) / 5^n) × 2^(-L-63-n). Long division, one quotient bit per step.
  const BigNumber divisor = power_of_five(n);
  const int length = bit_length(divisor);
  BigNumber remainder;
  remainder.size = (length - 1) / 32 + 1;
  remainder.limbs[static_cast<std::size_t>((length - 1) / 32)] = std::uint32_t{1}
                                                                 << ((length - 1) % 32);
  std::uint64_t quotient = 0;
  for (int i = 0; i < 64; ++i) {
    double_in_place(remainder);
    const bool digit = compare(remainder, divisor) >= 0;
    if (digit) subtract_in_place(remainder, divisor);
    quotient = (quotient << 1) | (digit ? 1 : 0);
  }
  // 5^n is odd, so twice the remainder never equals it: there is no tie to break.
  double_in_place(remainder);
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
