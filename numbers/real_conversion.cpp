#include "numbers/real_conversion.h"

#include <algorithm>
#include <cstdint>

#include "numbers/conversion_error_numbers.h"
#include "numbers/extended_float.h"
#include "numbers/power_of_ten_table.h"

namespace thermocheck {
namespace {

// Exponent digits beyond this value change nothing (the decimal exponent is clamped far
// inside it), so reading them stops growing the number rather than overflowing it.
constexpr int kExponentDigitsCap = 16383;
// M has 18 digits, 10^17 <= M < 10^18: M × 10^-346 < 10^-328 rounds to zero and
// M × 10^314 >= 10^331 overflows, so clamping changes no result; it keeps |E| within the
// table's reach of 7·64 + 7·8 + 7.
constexpr int kSmallestDecimalExponent = -346;
constexpr int kLargestDecimalExponent = 314;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

// The mantissa as M × 10^P, M holding the first 18 significant digits padded with zeros.
struct Mantissa {
  std::uint64_t digits = 0;  // M
  int power = 0;             // P
  bool negative = false;
  bool nonzero = false;
};

struct ParsedReal {
  Mantissa mantissa;
  int exponent = 0;  // the written exponent, saturated at kExponentDigitsCap
  int error = 0;
};

ParsedReal parse_real(std::string_view text) {
  ParsedReal parsed;
  Mantissa& mantissa = parsed.mantissa;
  std::size_t position = 0;
  const auto at_end = [&] { return position == text.size(); };

  if (!at_end() && is_sign(text[position])) mantissa.negative = text[position++] == '-';

  bool seen_point = false;
  bool seen_digit = false;
  int kept = 0;  // significant digits in M so far
  for (; !at_end(); ++position) {
    const char c = text[position];
    if (c == '.') {
      if (!seen_point) {
        seen_point = true;
        continue;
      }
      // A second point: before any digit the text is indefinite; after one it is left over.
      if (!seen_digit) parsed.error = kIndefiniteReal;
      break;
    }
    if (!is_digit(c)) break;
    seen_digit = true;
    const int digit = c - '0';
    if (digit == 0 && !mantissa.nonzero) {
      if (seen_point) --mantissa.power;  // a leading zero after the point
      continue;
    }
    mantissa.nonzero = true;
    if (kept < kSignificantDigits) {
      mantissa.digits = mantissa.digits * 10 + static_cast<std::uint64_t>(digit);
      ++kept;
      if (seen_point) --mantissa.power;
    } else if (!seen_point) {
      ++mantissa.power;  // a dropped digit before the point still scales the number
    }
  }
  if (parsed.error != 0) return parsed;
  if (mantissa.nonzero) {
    for (; kept < kSignificantDigits; ++kept) {
      mantissa.digits *= 10;
      --mantissa.power;
    }
  }

  if (!at_end() && (is_exponent_letter(text[position]) || is_sign(text[position]))) {
    if (is_exponent_letter(text[position])) ++position;
    bool negative_exponent = false;
    if (!at_end() && is_sign(text[position])) negative_exponent = text[position++] == '-';
    if (at_end() || !is_digit(text[position])) {
      parsed.error = kInvalidReal;
      return parsed;
    }
    int exponent = 0;
    for (; !at_end() && is_digit(text[position]); ++position) {
      exponent = exponent * 10 + (text[position] - '0');
      if (exponent > kExponentDigitsCap) exponent = kExponentDigitsCap;
    }
    parsed.exponent = negative_exponent ? -exponent : exponent;
  }
  if (!at_end()) parsed.error = kInvalidReal;
  return parsed;
}

// M × 10^E with the products rounded to 64 bits, T(0, k0) first, then T(1, k1), T(2, k2).
ExtendedFloat scale_by_power_of_ten(std::uint64_t digits, int decimal_exponent) {
  ExtendedFloat x = extended_from_integer(digits);
  const bool negative = decimal_exponent < 0;
  int magnitude = negative ? -decimal_exponent : decimal_exponent;
  for (int group = 0; group < 3; ++group, magnitude /= 8) {
    const int digit = magnitude % 8;
    if (digit != 0) x = multiply(x, power_of_ten_factor(negative, group, digit));
  }
  return x;
}

}  // namespace

RealConversion convert_real(std::string_view text) {
  if (text.size() > kRealTextLimit) return {0, kInvalidReal};
  const ParsedReal parsed = parse_real(text);
  if (parsed.error != 0) return {0, parsed.error};
  const Mantissa& mantissa = parsed.mantissa;
  if (!mantissa.nonzero) return {0.0f, 0};  // +0.0 whatever the sign

  const int decimal_exponent = std::clamp(parsed.exponent + mantissa.power,
                                          kSmallestDecimalExponent, kLargestDecimalExponent);

  const ExtendedFloat x = scale_by_power_of_ten(mantissa.digits, decimal_exponent);
  if (overflows_double(x)) return {0, kRealOverflow};
  const double magnitude = round_to_double(x);
  const double value = mantissa.negative ? -magnitude : magnitude;
  if (exceeds_single_range(value)) return {0, kRealOverflow};
  // Within ±kLargestDoubleReadAsSingle the conversion rounds to nearest even and cannot overflow.
  return {static_cast<float>(value), 0};
}

}  // namespace thermocheck
