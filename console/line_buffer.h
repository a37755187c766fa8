#pragma once

#include <array>
#include <cstddef>

#include "device/console_device.h"

namespace thermocheck {

class Termination;

/// The bytes of the last record of standard input, handed out one character at a time. An
/// empty buffer is refilled with the next record, which also decides whether the input has
/// ended; every failure of a read ends the run with its report.
///
/// From a terminal a record is one read, one typed line. From any other source it is a read of
/// 132 bytes, or, where a read comes back short inside a line (a pipe ends a read wherever its
/// writer paused), as many reads into the rest of the buffer as it takes to reach a line end,
/// a full buffer or the end of the input: a line is read whole however it arrives.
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
  /// Reads the next record into the buffer: the bytes received, 0 at the end of the input.
  std::size_t receive_record();
  [[noreturn]] void fail(int number);

  ConsoleDevice& device_;
  Termination& termination_;
  /// The start-up's terminal test of standard input, kept here alone.
  const InputSource source_;
  std::array<char, kConsoleRecordSize> bytes_{};
  std::size_t count_ = 0;
  std::size_t position_ = 0;
  /// The last record filled the buffer and ended inside a line (only from a file or pipe).
  bool line_open_ = false;
  /// The report that the next refill gives without reading: the end of the input, or a failed
  /// read, met by a record after some of its bytes had come. 0 while there is none.
  int held_ending_ = 0;
};

}  // namespace thermocheck
