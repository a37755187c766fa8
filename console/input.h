#pragma once

#include <cstddef>
#include <cstdint>

#include "console/device.h"

namespace thermocheck {

class ConsoleOutput;
class Termination;

/// Bytes taken by one read of standard input; at a terminal, one typed line with its line end.
inline constexpr std::size_t kConsoleRecordSize = 132;
/// Characters of one value text.
inline constexpr std::size_t kValueTextCapacity = 260;

/// Reads one free-form integer or real per request from standard input: blanks and empty lines
/// before the value are passed over, the value ends at a blank, comma, slash or line end, and
/// the rest of its line is dropped. Bad or ended input ends the run with a numbered report.
class ConsoleInput {
 public:
  /// `terminal_input`: standard input is a terminal, so each read brings one typed line.
  ConsoleInput(ConsoleDevice& device, ConsoleOutput& output, Termination& termination,
               bool terminal_input);

  /// Stores a signed 32-bit integer into `target`, or leaves it as it was on a null value.
  void read_integer(std::int32_t& target);
  /// Stores a finite single-precision number into `target`, or leaves it on a null value.
  void read_real(float& target);

  bool terminal_input() const { return terminal_input_; }

 private:
  // Filled in with the line buffer and the scanner.
  ConsoleDevice& device_;
  ConsoleOutput& output_;
  Termination& termination_;
  const bool terminal_input_;
};

}  // namespace thermocheck
