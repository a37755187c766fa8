#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "device/console_device.h"

namespace thermocheck {

/// A console that hands over what is typed as UTF-16 code units, a line at a time: a read
/// returns the rest of the typed line with its line end, or as much of it as fits.
class Utf16Source {
 public:
  virtual ~Utf16Source() = default;
  /// One read of at most `units.size()` units: their count, 0 when nothing more can come, or -1
  /// and the errno of the failure.
  virtual TransferResult read_units(std::span<char16_t> units) = 0;
};

/// Typed lines from a UTF-16 console as the CP866 bytes the input code reads.
///
/// Each character becomes one byte: its CP866 byte, or kNoCp866Form for a character CP866
/// lacks, a surrogate pair (a character beyond the Basic Multilingual Plane) or a lone
/// surrogate. A read never asks the console for more units than characters are still missing,
/// so it takes the same characters that a CP866 terminal read of that size takes; it ends at the
/// typed line end (the console's CR LF), with a full buffer, or when the console hands over
/// less than was asked without cutting a surrogate pair.
class Utf16LineReader {
 public:
  explicit Utf16LineReader(Utf16Source& source) : source_(source) {}

  /// Fills `buffer` (at most kConsoleRecordSize bytes) from the console.
  TransferResult read(std::span<char> buffer);

 private:
  /// Turns one unit into bytes at the end of `buffer`; false when it did not fit and is kept
  /// for the next read.
  bool take_unit(char16_t unit, std::span<char> buffer, std::size_t& filled);

  Utf16Source& source_;
  std::array<char16_t, kConsoleRecordSize> units_{};
  /// A high surrogate whose partner has not been read yet; it has no byte yet.
  bool high_surrogate_pending_ = false;
  /// A unit that was read but found no room: the first of the next read.
  bool unit_carried_ = false;
  char16_t carried_unit_ = 0;
};

}  // namespace thermocheck
