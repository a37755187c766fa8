#pragma once

namespace thermocheck {

// The numbers of the input/output error reports, each printed after the letter F.

/// The input has ended: a read brought nothing, or a line ended with Ctrl-Z.
inline constexpr int kEndOfInput = 6501;
/// The read of standard input failed.
inline constexpr int kReadFailed = 6500;
/// A typed line did not fit the terminal buffer.
inline constexpr int kTerminalLineTooLong = 6407;
/// An integer text with a character out of place.
inline constexpr int kInvalidInteger = 6101;
/// An integer beyond 32 bits, or beyond 2147483647 in decimal.
inline constexpr int kIntegerOverflow = 6100;
/// A second radix mark '#'.
inline constexpr int kMultipleRadix = 6302;
/// A radix outside 2 to 36.
inline constexpr int kIllegalRadix = 6303;
/// A number given in apostrophes or parentheses.
inline constexpr int kQuotedOrBracketedNumber = 6504;
/// A second repeat mark '*'.
inline constexpr int kMultipleRepeat = 6503;
/// A repeat count below 1.
inline constexpr int kRepeatCountBelowOne = 6502;
/// A real text that is not wholly one number, or longer than 100 characters.
inline constexpr int kInvalidReal = 6103;
/// A real text with a second decimal point before any digit.
inline constexpr int kIndefiniteReal = 6102;
/// A real beyond the single-precision range.
inline constexpr int kRealOverflow = 6104;
/// Nothing of a record's text could be written: the device is full.
inline constexpr int kNoSpaceOnDevice = 6422;
/// The output refused the write.
inline constexpr int kOutputReadOnly = 6421;
/// The console buffers could not be allocated at start-up.
inline constexpr int kHeapSpaceExceeded = 6700;

}  // namespace thermocheck
