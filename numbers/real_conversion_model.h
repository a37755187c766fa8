#pragma once

// A slow, exact second implementation of the real conversion, for differential tests only.
// It parses the text on its own and does every rounding (the 64-bit products, double, single)
// on big integers, so it shares neither code nor hardware arithmetic with convert_real.

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "numbers/exact_natural_model.h"

namespace thermocheck::model {

/// The exact binary number significand × 2^exponent.
struct Dyadic {
  ExactNatural significand;
  int exponent = 0;
};

/// Negative, zero or positive as a < b, a == b or a > b.
inline int compare(const Dyadic& a, const Dyadic& b) {
  const int low = std::min(a.exponent, b.exponent);
  const auto order =
      a.significand.shifted_left(a.exponent - low) <=> b.significand.shifted_left(b.exponent - low);
  return std::is_lt(order) ? -1 : (std::is_gt(order) ? 1 : 0);
}

/// No lower limit on the exponent of the last kept bit (the extended format).
inline constexpr int kUnboundedExponent = -1000000;

/// Rounds to `precision` significant bits, to nearest, ties to even, keeping no bit below
/// 2^lowest_exponent (subnormals). `remainder_cut_off` says the true value is a little more
/// than `value` (a quotient whose remainder was not zero); the caller supplies enough extra
/// bits that this remainder lies below the bits that decide the rounding.
inline Dyadic round_to_bits(const Dyadic& value, bool remainder_cut_off, int precision,
                            int lowest_exponent) {
  const int quantum =
      std::max(value.significand.bit_length() + value.exponent - precision, lowest_exponent);
  if (quantum <= value.exponent) {
    if (remainder_cut_off) std::abort();
    return value;
  }
  const int dropped = quantum - value.exponent;
  ExactNatural kept = value.significand.shifted_right(dropped);
  const bool half = value.significand.bit(dropped - 1);
  const bool beyond_half = remainder_cut_off || value.significand.any_bit_below(dropped - 1);
  if (half && (beyond_half || kept.bit(0))) kept = kept + ExactNatural(1);
  return {kept, quantum};
}

/// T(g, k): the extended-precision number (64-bit significand) nearest to 10^(±k·8^g).
inline Dyadic nearest_extended_power_of_ten(int decimal_exponent) {
  const int n = std::abs(decimal_exponent);
  const ExactNatural power = ExactNatural::power(10, n);
  if (decimal_exponent >= 0) return round_to_bits({power, 0}, false, 64, kUnboundedExponent);
  // 2^scale / 10^n has 72 bits or more: 64 kept, the rest decide the rounding.
  const int scale = power.bit_length() + 72;
  const auto [quotient, remainder] = divide(ExactNatural(1).shifted_left(scale), power);
  return round_to_bits({quotient, -scale}, !remainder.is_zero(), 64, kUnboundedExponent);
}

/// T(g, k) for the octal digit k of |E| at place g, all computed at the first call.
inline const Dyadic& power_of_ten_factor(int octal_place, int octal_digit, bool negative) {
  static const auto table = [] {
    std::array<std::array<std::array<Dyadic, 8>, 3>, 2> powers{};
    for (int sign = 0; sign < 2; ++sign) {
      for (int place = 0, weight = 1; place < 3; ++place, weight *= 8) {
        for (int digit = 1; digit < 8; ++digit) {
          powers[static_cast<std::size_t>(sign)][static_cast<std::size_t>(place)]
                [static_cast<std::size_t>(digit)] =
                    nearest_extended_power_of_ten((sign == 1 ? -1 : 1) * digit * weight);
        }
      }
    }
    return powers;
  }();
  return table[negative ? 1 : 0][static_cast<std::size_t>(octal_place)]
              [static_cast<std::size_t>(octal_digit)];
}

/// The model's result: the single-precision bit pattern, or the F number (6102, 6103, 6104).
struct ModelConversion {
  std::uint32_t bits = 0;
  int error = 0;
};

/// A rejected text: only the F number counts.
inline ModelConversion model_error(int error) { return {0, error}; }

/// Sign, exponent and fraction fields of a single-precision number already rounded to 24 bits
/// and to no bit below 2^−149.
inline std::uint32_t single_bits(bool negative, const Dyadic& magnitude) {
  std::uint32_t bits = negative ? 0x80000000u : 0;
  if (magnitude.significand.is_zero()) return bits;
  const int length = magnitude.significand.bit_length();
  const int top = length - 1 + magnitude.exponent;  // 2^top ≤ magnitude < 2^(top+1)
  if (top > 127) std::abort();
  if (top < -126) {
    return bits | static_cast<std::uint32_t>(
                      magnitude.significand.shifted_left(magnitude.exponent + 149).low_64());
  }
  const ExactNatural aligned = length <= 24 ? magnitude.significand.shifted_left(24 - length)
                                            : magnitude.significand.shifted_right(length - 24);
  const auto fraction = static_cast<std::uint32_t>(aligned.low_64()) & 0x7FFFFFu;
  return bits | (static_cast<std::uint32_t>(top + 127) << 23) | fraction;
}

// (2 − 2^−53) × 2^1023, halfway from the largest double to 2^1024: at or above it the
// rounding to double overflows.
inline const Dyadic kDoubleOverflowThreshold{ExactNatural((std::uint64_t{1} << 54) - 1), 970};
// 0x1.fffffe0000001p+127, the largest single plus one unit of a double:
// 340282346638528897590636046441678635008.
inline const Dyadic kSingleLimit{ExactNatural(0x1FFFFFE0000001u), 75};
static_assert(0x1FFFFFE0000001u == ((std::uint64_t{0xFFFFFF} << 29) | 1),
              "the largest single significand, widened to 53 bits, plus one unit");

inline constexpr std::size_t kModelTextLimit = 100;
inline constexpr int kModelSignificantDigits = 18;
inline constexpr int kModelLowestE = -346;
inline constexpr int kModelHighestE = 314;

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

/// The real conversion of `text`, step by step with exact arithmetic.
inline ModelConversion model_convert_real(std::string_view text) {
  if (text.size() > kModelTextLimit) return model_error(6103);
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

  std::string digits;
  int digits_before_point = 0;
  bool point_seen = false;
  for (; at < text.size(); ++at) {
    if (is_digit(text[at])) {
      digits.push_back(text[at]);
      if (!point_seen) ++digits_before_point;
    } else if (text[at] == '.') {
      if (point_seen) return model_error(digits.empty() ? 6102 : 6103);
      point_seen = true;
    } else {
      break;
    }
  }

  long exponent = 0;
  if (at < text.size()) {
    const char mark = text[at];
    const bool letter = mark == 'E' || mark == 'e' || mark == 'D' || mark == 'd';
    if (!letter && mark != '+' && mark != '-') return model_error(6103);
    ++at;
    bool exponent_negative = mark == '-';
    if (letter && at < text.size() && (text[at] == '+' || text[at] == '-')) {
      exponent_negative = text[at++] == '-';
    }
    if (at == text.size() || !is_digit(text[at])) return model_error(6103);
    for (; at < text.size() && is_digit(text[at]); ++at) {
      // Any value far beyond the clamp of E behaves alike.
      exponent = std::min(exponent * 10 + (text[at] - '0'), 1000000L);
    }
    if (at < text.size()) return model_error(6103);
    if (exponent_negative) exponent = -exponent;
  }

  const std::size_t first_significant = digits.find_first_not_of('0');
  if (first_significant == std::string::npos) return {0, 0};
  std::string significant = digits.substr(first_significant, kModelSignificantDigits);
  significant.resize(kModelSignificantDigits, '0');
  const ExactNatural m = ExactNatural::from_decimal(significant);
  // M × 10^P has its first digit where the mantissa has its first significant digit.
  const long p =
      digits_before_point - static_cast<long>(first_significant) - kModelSignificantDigits;
  const int e =
      static_cast<int>(std::clamp(exponent + p, long{kModelLowestE}, long{kModelHighestE}));

  Dyadic x{m, 0};
  for (int place = 0; place < 3; ++place) {
    const int octal_digit = (std::abs(e) >> (3 * place)) & 7;
    if (octal_digit == 0) continue;
    const Dyadic& factor = power_of_ten_factor(place, octal_digit, e < 0);
    x = round_to_bits({x.significand * factor.significand, x.exponent + factor.exponent}, false, 64,
                      kUnboundedExponent);
  }
  if (compare(x, kDoubleOverflowThreshold) >= 0) return model_error(6104);
  const Dyadic as_double = round_to_bits(x, false, 53, -1074);
  if (compare(as_double, kSingleLimit) > 0) return model_error(6104);
  return {single_bits(negative, round_to_bits(as_double, false, 24, -149)), 0};
}

}  // namespace thermocheck::model
