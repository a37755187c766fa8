#pragma once

#include <array>
#include <cstddef>

#include "device/console_device.h"

namespace thermocheck {

class Termination;

/// The bytes of the last read of standard input, handed out one character at a time. An empty
/// buffer is refilled by the next read, which also decides whether the input has ended; every
/// failure of a read ends the run with its report.
class InputLineBuffer {
 public:
  /// From a terminal each read brings one typed line, which must fit in the buffer.
  InputLineBuffer(ConsoleDevice& device, Termination& termination, InputSource source)
      : device_(device), termination_(termination), source_(source) {}

  /// Takes the next character, reading first when the buffer is empty.
  char take();
  /// The next character, left in place for the next take; reads first when the buffer is empty.
  char look();
  /// Drops what is left of the last read.
  void drop_rest() { position_ = count_; }
  bool empty() const { return position_ == count_; }
  bool terminal_input() const { return source_ == InputSource::terminal; }

 private:
  void refill();
  [[noreturn]] void fail(int number);

  ConsoleDevice& device_;
  Termination& termination_;
  /// The start-up's terminal test of standard input, kept here alone.
  const InputSource source_;
  std::array<char, kConsoleRecordSize> bytes_{};
  std::size_t count_ = 0;
  std::size_t position_ = 0;
  /// The last read filled the buffer and ended inside a line (only from a file).
  bool line_open_ = false;
};

}  // namespace thermocheck
