#include "numbers/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "numbers/big_unsigned.h"
#include "numbers/power_of_five.h"

namespace thermocheck {

namespace {

/// An unsigned integer of up to 384 bits, enough for every single-precision value m * 2^e
/// scaled to an integer (largest_scaled() below).
using ExactInteger = BigUnsigned<12>;

/// The largest value scaled: m * 2^e is below 2^128 (m < 2^24, e <= 104), and m * 5^-e, for
/// e < 0, at most (2^24 - 1) * 5^149 (the smallest exponent), just below 2^370. Worked out
/// while compiling, which would reject it beyond the integer's storage.
constexpr ExactInteger largest_scaled() {
  ExactInteger value(0xFFFFFF);
  multiply_by_power_of_five(value, 149);
  return value;
}

constexpr std::size_t decimal_length(ExactInteger value) {
  std::size_t length = 0;
  do {
    value.divide(10);
    ++length;
  } while (!value.is_zero());
  return length;
}

/// Decimal digits of a scaled value at most, and groups of nine of them.
constexpr std::size_t kMostDigits = decimal_length(largest_scaled());
static_assert(kMostDigits == 112);
constexpr std::size_t kGroupDigits = 9;
constexpr std::size_t kMostGroups = (kMostDigits + kGroupDigits - 1) / kGroupDigits;

/// All decimal digits of an exact integer, most significant first.
class DecimalDigits {
 public:
  explicit DecimalDigits(ExactInteger value) {
    // Nine digits at a time, least significant group first.
    constexpr std::uint32_t kGroup = 1'000'000'000;
    std::array<std::uint32_t, kMostGroups> groups{};
    std::size_t group_count = 0;
    do {
      groups[group_count++] = value.divide(kGroup);
    } while (!value.is_zero());
    append_group(groups[--group_count], false);
    while (group_count > 0) append_group(groups[--group_count], true);
  }

  int size() const { return static_cast<int>(count_); }
  /// Digit `i` (0 is the leading one); 0 past the last digit.
  int at(int i) const { return i < size() ? digits_[static_cast<std::size_t>(i)] : 0; }

 private:
  void append_group(std::uint32_t group, bool padded) {
    std::array<char, kGroupDigits> chunk{};
    int length = 0;
    do {
      chunk[static_cast<std::size_t>(length++)] = static_cast<char>(group % 10);
      group /= 10;
    } while (group != 0 || (padded && length < static_cast<int>(kGroupDigits)));
    while (length > 0) digits_[count_++] = chunk[static_cast<std::size_t>(--length)];
  }

  std::array<char, kMostDigits> digits_{};
  std::size_t count_ = 0;
};

/// |x| as d1.d2...d7 * 10^exponent, d1 not 0.
struct SignificantDigits {
  std::array<int, kRealDigits> digits{};
  int exponent = 0;
};

/// Rounds the magnitude m * 2^e to 7 significant digits, ties away from zero. Also gives the
/// decimal exponent of the unrounded value, which chooses the form.
SignificantDigits round_to_seven_digits(std::uint32_t m, int e, int& unrounded_exponent) {
  ExactInteger scaled(m);
  int point_shift = 0;  // the value is scaled / 10^point_shift
  if (e >= 0) {
    for (int left = e; left > 0; left -= 31) scaled.multiply(1U << std::min(left, 31));
  } else {
    // m * 2^e = m * 5^-e / 10^-e.
    multiply_by_power_of_five(scaled, -e);
    point_shift = -e;
  }
  const DecimalDigits all(scaled);
  unrounded_exponent = all.size() - 1 - point_shift;

  SignificantDigits result;
  result.exponent = unrounded_exponent;
  for (int i = 0; i < kRealDigits; ++i) result.digits[static_cast<std::size_t>(i)] = all.at(i);
  // A tie has 5 as its eighth digit; rounding it away from zero means that the eighth digit
  // alone decides.
  if (all.at(kRealDigits) >= 5) {
    int i = kRealDigits - 1;
    while (i >= 0 && result.digits[static_cast<std::size_t>(i)] == 9) {
      result.digits[static_cast<std::size_t>(i--)] = 0;
    }
    if (i >= 0) {
      ++result.digits[static_cast<std::size_t>(i)];
    } else {
      result.digits[0] = 1;  // 9999999|5 carried into a new leading digit
      ++result.exponent;
    }
  }
  return result;
}

char digit_char(int digit) { return static_cast<char>('0' + digit); }

}  // namespace

NumberText format_single(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const auto biased_exponent = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;

  NumberText text;
  // Every form fits the text (the bound beside its capacity).
  const auto put = [&](char c) { (void)text.push_back(c); };
  const auto append = [&](std::string_view s) {
    for (const char c : s) put(c);
  };
  if (biased_exponent == 0xFF) {
    // The answer key holds no infinity or NaN; these texts only keep the output well formed.
    if (fraction != 0) {
      append("NaN");
    } else {
      append(negative ? "-Infinity" : "Infinity");
    }
    return text;
  }
  if (biased_exponent == 0 && fraction == 0) {
    append("0.000000E+00");
    return text;
  }

  // |value| = m * 2^e exactly, with m below 2^24.
  const std::uint32_t m = biased_exponent == 0 ? fraction : (fraction | 0x800000U);
  const int e = (biased_exponent == 0 ? 1 : biased_exponent) - 150;
  int unrounded_exponent = 0;
  const SignificantDigits rounded = round_to_seven_digits(m, e, unrounded_exponent);

  if (negative) put('-');
  if (unrounded_exponent >= 0 && unrounded_exponent <= kRealDigits - 1) {
    // Fixed form: e + 1 digits, the point, then six more, zeros past the seventh digit.
    const int integer_digits = rounded.exponent + 1;
    for (int i = 0; i < integer_digits; ++i) {
      put(digit_char(i < kRealDigits ? rounded.digits[static_cast<std::size_t>(i)] : 0));
    }
    put('.');
    for (int i = integer_digits; i < integer_digits + kRealDecimals; ++i) {
      put(digit_char(i < kRealDigits ? rounded.digits[static_cast<std::size_t>(i)] : 0));
    }
    return text;
  }

  // Exponent form: d1.d2...d7E+ee.
  put(digit_char(rounded.digits[0]));
  put('.');
  for (int i = 1; i < kRealDigits; ++i) {
    put(digit_char(rounded.digits[static_cast<std::size_t>(i)]));
  }
  put('E');
  put(rounded.exponent < 0 ? '-' : '+');
  const int magnitude = rounded.exponent < 0 ? -rounded.exponent : rounded.exponent;
  put(digit_char(magnitude / 10));
  put(digit_char(magnitude % 10));
  return text;
}

}  // namespace thermocheck
