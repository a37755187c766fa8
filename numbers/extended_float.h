#pragma once

#include <bit>
#include <cstdint>

namespace thermocheck {

/// A number with a 64-bit significand, the precision in which the real conversion scales its
/// digits: significand × 2^exponent, the significand's top bit set unless the number is zero.
struct ExtendedFloat {
  std::uint64_t significand = 0;
  int exponent = 0;

  friend constexpr bool operator==(ExtendedFloat, ExtendedFloat) = default;
};

/// The exact extended number equal to `value`.
constexpr ExtendedFloat extended_from_integer(std::uint64_t value) {
  if (value == 0) return {};
  const int shift = std::countl_zero(value);
  return {value << shift, -shift};
}

namespace extended_float_detail {

/// `value` / 2^shift rounded to nearest, ties to even, for shift >= 1. The result may carry one
/// bit past the width the caller expects (all ones rounding up); the caller renormalises.
constexpr std::uint64_t shift_right_rounded(std::uint64_t value, int shift) {
  if (shift > 64) return 0;  // less than half a unit
  if (shift == 64) {
    // Less than one unit: more than half rounds up to 1, exactly half to the even 0.
    return value > (std::uint64_t{1} << 63) ? 1 : 0;
  }
  const std::uint64_t quotient = value >> shift;
  const std::uint64_t rest = value & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const bool up = rest > half || (rest == half && (quotient & 1) != 0);
  return quotient + (up ? 1 : 0);
}

/// The 128-bit product of two 64-bit numbers, from four 32 × 32-bit pieces.
struct WideProduct {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

constexpr WideProduct multiply_wide(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
  const std::uint64_t a_low = a & kLow32;
  const std::uint64_t a_high = a >> 32;
  const std::uint64_t b_low = b & kLow32;
  const std::uint64_t b_high = b >> 32;
  const std::uint64_t low_low = a_low * b_low;
  const std::uint64_t high_low = a_high * b_low;
  const std::uint64_t low_high = a_low * b_high;
  const std::uint64_t high_high = a_high * b_high;
  // The middle column cannot overflow: three 32-bit parts sum to less than 3 × 2^32.
  const std::uint64_t middle = (low_low >> 32) + (high_low & kLow32) + (low_high & kLow32);
  return {high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
          (middle << 32) | (low_low & kLow32)};
}

}  // namespace extended_float_detail

/// a × b rounded to a 64-bit significand, to nearest, ties to even.
constexpr ExtendedFloat multiply(ExtendedFloat a, ExtendedFloat b) {
  if (a.significand == 0 || b.significand == 0) return {};
  const auto [product_high, product_low] =
      extended_float_detail::multiply_wide(a.significand, b.significand);
  std::uint64_t high = product_high;
  std::uint64_t low = product_low;
  int exponent = a.exponent + b.exponent + 64;
  // Both factors are at least 2^63, so the product has 127 or 128 bits; bring its top bit to
  // bit 127 so that `high` holds the 64 bits kept and `low` the bits rounded away.
  if ((high >> 63) == 0) {
    high = (high << 1) | (low >> 63);
    low <<= 1;
    exponent -= 1;
  }
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const bool up = low > kHalf || (low == kHalf && (high & 1) != 0);
  if (up) {
    high += 1;
    if (high == 0) {  // all ones rounded up to the next power of two
      high = kHalf;
      exponent += 1;
    }
  }
  return {high, exponent};
}

/// The significand of the midpoint between the largest double and 2^1024 with the exponent 960:
/// (2 - 2^-53) × 2^1023 = (2^54 - 1) × 2^970 = ((2^54 - 1) << 10) × 2^960, and an extended
/// number whose top bit stands for 2^1023 has the exponent 1023 - 63 = 960.
inline constexpr std::uint64_t kDoubleOverflowMidpoint = ((std::uint64_t{1} << 54) - 1) << 10;

/// True when rounding `x` to double precision would overflow: |x| >= (2 - 2^-53) × 2^1023, the
/// midpoint between the largest double and 2^1024, which rounds to even, upwards.
constexpr bool overflows_double(ExtendedFloat x) {
  if (x.significand == 0) return false;
  const int top_bit = x.exponent + 63;
  return top_bit > 1023 || (top_bit == 1023 && x.significand >= kDoubleOverflowMidpoint);
}

/// `x` rounded once to double precision, to nearest, ties to even; magnitudes below the normal
/// range round directly to a subnormal number or to zero. `x` must not overflow
/// (`overflows_double`).
constexpr double round_to_double(ExtendedFloat x) {
  using extended_float_detail::shift_right_rounded;
  if (x.significand == 0) return 0.0;
  const int top_bit = x.exponent + 63;
  constexpr std::uint64_t kHiddenBit = std::uint64_t{1} << 52;
  if (top_bit >= -1022) {
    // Normal: keep 53 of the 64 bits.
    std::uint64_t significand = shift_right_rounded(x.significand, 11);
    int biased = top_bit + 1023;
    if (significand == (kHiddenBit << 1)) {
      significand = kHiddenBit;
      biased += 1;
    }
    return std::bit_cast<double>((static_cast<std::uint64_t>(biased) << 52) |
                                 (significand - kHiddenBit));
  }
  // Subnormal: count in units of 2^-1074. A count that rounds up to 2^52 is the smallest normal
  // number, whose bit pattern is that same count.
  return std::bit_cast<double>(shift_right_rounded(x.significand, -1074 - x.exponent));
}

/// The largest magnitude a typed real may round to in double precision and still be read as a
/// float: the largest single-precision number plus one unit in the last place of double
/// precision, 340282346638528897590636046441678635008. A typed real beyond it is REAL math
/// overflow. This is the reading's limit, not the arithmetic's: a computed value overflows
/// single precision only from the rounding midpoint 2^128 - 2^103 up (console/fp_environment).
inline constexpr double kLargestDoubleReadAsSingle = 0x1.fffffe0000001p+127;

/// True when `value` lies outside ±`kLargestDoubleReadAsSingle`, so it must not be read as a
/// float.
constexpr bool exceeds_single_range(double value) {
  return value > kLargestDoubleReadAsSingle || value < -kLargestDoubleReadAsSingle;
}

}  // namespace thermocheck
