#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace thermocheck {

/// Digits after the decimal point, in both number forms.
inline constexpr int kRealDecimals = 6;
/// Significant digits printed for a single-precision number.
inline constexpr int kRealDigits = 7;

/// The text of one number, at most 15 characters, held without the heap.
class NumberText {
 public:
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

/// The text of a single-precision value with 7 significant digits, worked out exactly from the
/// value's bits and rounded to nearest with ties away from zero:
///   131.4       -> "131.400000"      1234567.5 -> "1234568.000000"
///   0.4         -> "4.000000E-01"    29510000  -> "2.951000E+07"
///   0 and -0    -> "0.000000E+00"
/// The fixed form serves 1 <= |x| < 10^7, the exponent form every other value. A text longer
/// than NumberText holds would come out as 15 asterisks, as a field too narrow for its number
/// shows; no value is that long.
NumberText format_single(float value);

}  // namespace thermocheck
