#pragma once

#include "numbers/conversion_error_numbers.h"

namespace thermocheck {

// The numbers of the input/output error reports, each printed after the letter F. The numbers
// of a text that does not convert (61xx, 63xx) come with the conversions.

/// The input has ended: a read brought nothing, or a line ended with Ctrl-Z.
inline constexpr int kEndOfInput = 6501;
/// The read of standard input failed.
inline constexpr int kReadFailed = 6500;
/// A typed line did not fit the terminal buffer.
inline constexpr int kTerminalLineTooLong = 6407;
/// A number given in apostrophes or parentheses.
inline constexpr int kQuotedOrBracketedNumber = 6504;
/// A second repeat mark '*'.
inline constexpr int kMultipleRepeat = 6503;
/// A repeat count below 1.
inline constexpr int kRepeatCountBelowOne = 6502;
/// A record could not be written: the device is full, or the file at its size limit.
inline constexpr int kNoSpaceOnDevice = 6422;
/// A write failed for any reason but a full device (6421, whose message names only a read-only
/// file): a closed descriptor, a reader that has gone, an I/O error.
inline constexpr int kOutputWriteFailed = 6421;

}  // namespace thermocheck
