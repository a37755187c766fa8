#include "numbers/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "numbers/big_unsigned.h"

namespace thermocheck {

namespace {

/// An unsigned integer of up to 384 bits, enough for every single-precision value scaled to an
/// integer: m * 2^e is below 2^128, and m * 5^149 (for the smallest exponent) below 2^371.
using ExactInteger = BigUnsigned<12>;

/// All decimal digits of an exact integer, most significant first (at most 113 of them).
class DecimalDigits {
 public:
  explicit DecimalDigits(ExactInteger value) {
    // Nine digits at a time, least significant group first.
    constexpr std::uint32_t kGroup = 1'000'000'000;
    std::array<std::uint32_t, 14> groups{};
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
    std::array<char, 9> chunk{};
    int length = 0;
    do {
      chunk[static_cast<std::size_t>(length++)] = static_cast<char>(group % 10);
      group /= 10;
    } while (group != 0 || (padded && length < 9));
    while (length > 0) digits_[count_++] = chunk[static_cast<std::size_t>(--length)];
  }

  std::array<char, 120> digits_{};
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
    // m * 2^e = m * 5^-e / 10^-e; 5^13 is the largest power of five below 2^32.
    constexpr std::array<std::uint32_t, 14> kPowersOfFive = {
        1,     5,      25,      125,     625,      3125,      15625,
        78125, 390625, 1953125, 9765625, 48828125, 244140625, 1220703125};
    for (int left = -e; left > 0; left -= 13) {
      scaled.multiply(kPowersOfFive[static_cast<std::size_t>(std::min(left, 13))]);
    }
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
  bool fits = true;
  const auto put = [&](char c) { fits = text.push_back(c) && fits; };
  const auto append = [&](std::string_view s) {
    for (const char c : s) put(c);
  };
  // Every push is checked, so that a form grown too long shows as a filled field, never cut.
  const auto finished = [&] {
    if (fits) return text;
    NumberText filled;
    for (bool room = true; room;) room = filled.push_back('*');
    return filled;
  };
  if (biased_exponent == 0xFF) {
    // The answer key holds no infinity or NaN; these texts only keep the output well formed.
    if (fraction != 0) {
      append("NaN");
    } else {
      append(negative ? "-Infinity" : "Infinity");
    }
    return finished();
  }
  if (biased_exponent == 0 && fraction == 0) {
    append("0.000000E+00");
    return finished();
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
    return finished();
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
  return finished();
}

}  // namespace thermocheck
