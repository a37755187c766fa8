#pragma once

#include <cstdint>
#include <string_view>

namespace thermocheck {

/// The integer a value text stands for, or the F number (without its letter) that rejects it.
struct IntegerConversion {
  std::int32_t value = 0;
  /// 0 when the text is an integer; otherwise 6100, 6101, 6302 or 6303.
  int error = 0;
};

/// Converts the text of one integer value or repeat count: an optional sign, then decimal
/// digits or a radix prefix `radix#` followed by digits of that radix.
IntegerConversion convert_integer(std::string_view text);

}  // namespace thermocheck
