#include "numbers/integer_conversion.h"

#include <cstdint>
#include <optional>

#include "numbers/conversion_error_numbers.h"

namespace thermocheck {

namespace {

constexpr std::uint64_t kLargestUnsigned = 0xFFFF'FFFF;  // 2^32 - 1
constexpr std::uint64_t kLargestDecimal = 0x7FFF'FFFF;   // 2147483647
/// Held by a run of digits that has left the 32-bit range, so that it can never come back.
constexpr std::uint64_t kBeyondRange = kLargestUnsigned + 1;
static_assert(kBeyondRange * 36 + 35 < UINT64_MAX, "one more digit cannot wrap the sum");

constexpr int kDefaultRadix = 16;
constexpr int kDecimalRadix = 10;
constexpr int kLargestRadix = 36;

/// The worth of `c` as a digit: 0-9, then A-Z in either case for 10-35; nothing otherwise.
/// Plain ASCII tests, so a CP866 letter is never a digit.
constexpr std::optional<int> digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return std::nullopt;
}
static_assert(digit_value('7') == 7 && digit_value('f') == 15 && digit_value('Z') == 35);
static_assert(!digit_value('#') && !digit_value(static_cast<char>(0xA5)));

/// `value` × `radix` + `digit`, held at kBeyondRange once it needs more than 32 bits.
constexpr std::uint64_t append_digit(std::uint64_t value, int radix, int digit) {
  const std::uint64_t next =
      value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
  return next > kLargestUnsigned ? kBeyondRange : next;
}

constexpr std::int32_t with_sign(std::uint64_t magnitude, bool negative) {
  // Two's complement in 32 bits: 16#FFFFFFFF is -1 and -16#80000000 is -2147483648.
  auto bits = static_cast<std::uint32_t>(magnitude);
  if (negative) bits = ~bits + 1U;
  return static_cast<std::int32_t>(bits);
}

}  // namespace

// The text is read left to right and the first fault met decides the error. A run of decimal
// digits at the start is only known to be a radix or the number itself at the character after
// it, so its fault is judged there: "99999999999#1" has an illegal radix (F6303), while
// "99999999999" and "99999999999x" overflow (F6100) before anything else is looked at.
IntegerConversion convert_integer(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }

  std::uint64_t leading = 0;  // the decimal digits before any radix mark
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c >= '0' && c <= '9') {
      leading = append_digit(leading, kDecimalRadix, c - '0');
      continue;
    }
    if (c == '#') break;
    // Not a digit and not a radix mark: the digits were the number, and this character is
    // a fault after them.
    if (leading > kLargestDecimal) return {0, kIntegerOverflow};
    return {0, kInvalidInteger};
  }
  if (at == text.size()) {
    if (leading > kLargestDecimal) return {0, kIntegerOverflow};
    return {with_sign(leading, negative), 0};
  }

  if (leading == 1 || leading > kLargestRadix) return {0, kIllegalRadix};
  // "#FF" and "0#FF" are hexadecimal.
  const int radix = leading == 0 ? kDefaultRadix : static_cast<int>(leading);
  // Decimal keeps its signed limit even when spelled 10#; every other radix has all 32 bits.
  const std::uint64_t limit = radix == kDecimalRadix ? kLargestDecimal : kLargestUnsigned;

  std::uint64_t magnitude = 0;
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '#') return {0, kMultipleRadix};
    const std::optional<int> digit = digit_value(c);
    if (!digit || *digit >= radix) return {0, kInvalidInteger};
    magnitude = append_digit(magnitude, radix, *digit);
    if (magnitude > limit) return {0, kIntegerOverflow};
  }
  return {with_sign(magnitude, negative), 0};
}

}  // namespace thermocheck
