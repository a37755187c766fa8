#pragma once

#include <cstddef>
#include <string_view>

namespace thermocheck {

/// Longest value text that the real conversion accepts.
inline constexpr std::size_t kRealTextLimit = 100;
/// Significant digits of the mantissa that take part in the value; later ones are dropped.
inline constexpr int kSignificantDigits = 18;

/// The single-precision number a value text stands for, or the F number that rejects it.
struct RealConversion {
  float value = 0;
  /// 0 when the text is a number in range; otherwise 6102, 6103 or 6104.
  int error = 0;
};

/// Converts the text of one real value: the digits are scaled by powers of ten held with
/// 64-bit significands, then rounded to double and to single precision.
RealConversion convert_real(std::string_view text);

}  // namespace thermocheck
