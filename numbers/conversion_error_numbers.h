#pragma once

namespace thermocheck {

// The numbers a conversion gives for a text that is not the number asked for; the input code
// reports each as a run-time error, after the letter F.

/// An integer text with a character out of place.
inline constexpr int kInvalidInteger = 6101;
/// An integer beyond 32 bits, or beyond 2147483647 in decimal.
inline constexpr int kIntegerOverflow = 6100;
/// A second radix mark '#'.
inline constexpr int kMultipleRadix = 6302;
/// A radix outside 2 to 36.
inline constexpr int kIllegalRadix = 6303;
/// A real text that is not wholly one number, or longer than 100 characters.
inline constexpr int kInvalidReal = 6103;
/// A real text with a second decimal point before any digit.
inline constexpr int kIndefiniteReal = 6102;
/// A real beyond the single-precision range.
inline constexpr int kRealOverflow = 6104;

}  // namespace thermocheck
