#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace thermocheck {

/// Digits after the decimal point, in both number forms.
inline constexpr int kRealDecimals = 6;
/// Significant digits printed for a single-precision number.
inline constexpr int kRealDigits = 7;

/// The text of one number, held without the heap.
class NumberText {
 public:
  /// The longest text: the fixed form serves 1 <= |x| < 10^7, and rounding to seven digits
  /// never carries it to an eighth integer digit (from 2^23 up every float is a whole number,
  /// so none lies in 9999999.5 <= |x| < 10^7): a sign, seven digits, the point and six
  /// decimals. The exponent form is two shorter, a sign, seven digits, the point, E, the
  /// exponent's sign and two digits (every float lies within 10^-46 and 10^39).
  static constexpr std::size_t kCapacity = 15;

  /// Appends `c`; a full text refuses it, stays as it was and says so.
  [[nodiscard]] bool push_back(char c) {
    if (length_ == kCapacity) return false;
    chars_[length_++] = c;
    return true;
  }
  std::string_view view() const { return {chars_.data(), length_}; }

 private:
  std::array<char, kCapacity> chars_{};
  std::size_t length_ = 0;
};

static_assert(1 + kRealDigits + 1 + kRealDecimals == NumberText::kCapacity);
static_assert(1 + kRealDigits + 1 + 1 + 1 + 2 <= NumberText::kCapacity);

/// The text of a single-precision value with 7 significant digits, worked out exactly from the
/// value's bits and rounded to nearest with ties away from zero:
///   131.4       -> "131.400000"      1234567.5 -> "1234568.000000"
///   0.4         -> "4.000000E-01"    29510000  -> "2.951000E+07"
///   0 and -0    -> "0.000000E+00"
/// The fixed form serves 1 <= |x| < 10^7, the exponent form every other value.
NumberText format_single(float value);

}  // namespace thermocheck
