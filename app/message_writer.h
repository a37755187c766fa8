#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "device/console_device.h"

namespace thermocheck {

/// The program's plain ASCII messages outside the dialogue (the usage, the version line, a
/// complaint, a write error): gathered in a fixed buffer, so that a message of several pieces
/// goes out in one write call.
///
/// A write that fails ends the message: later pieces are dropped and the failure is kept for
/// finish().
class MessageWriter {
 public:
  MessageWriter(ConsoleDevice& device, Stream stream) : device_(device), stream_(stream) {}

  /// Appends `text`, writing out the gathered bytes whenever the buffer is full.
  void add(std::string_view text);
  /// Writes what is gathered: done if every byte was written, else the failure.
  WriteResult finish();

  /// A text longer than this goes out in more than one write.
  static constexpr std::size_t kCapacity = 4096;

 private:
  /// Writes `bytes` in one device write, keeping its failure.
  void write_all(std::string_view bytes);

  ConsoleDevice& device_;
  Stream stream_;
  std::array<char, kCapacity> buffer_{};
  std::size_t size_ = 0;
  WriteResult result_ = WriteResult::done();
};

}  // namespace thermocheck
