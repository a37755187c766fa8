#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "device/console_device.h"
#include "text/utf8_decoder.h"

namespace thermocheck {

/// Which of the dialogue's streams a Utf8ConsoleDevice translates.
struct Utf8Streams {
  bool input = true;
  bool output = true;
};

/// A console that speaks UTF-8 on another console device while the program above it sees CP866:
/// every byte written to standard output goes out as its character in UTF-8, and standard input
/// is decoded to CP866 before the free-form input sees it. Standard error, whose reports are
/// ASCII, passes as it is.
///
/// A read keeps its size counted in characters: the inner device is never asked for more bytes
/// than characters are still missing, so a file gives full reads of 132 characters and a
/// terminal one typed line a read, as the same text in CP866 would. A read stops at a short
/// inner read, at a full buffer, or (from a terminal) at the typed line end.
class Utf8ConsoleDevice final : public ConsoleDevice {
 public:
  explicit Utf8ConsoleDevice(ConsoleDevice& inner, Utf8Streams streams = {})
      : inner_(inner), streams_(streams) {}

  TransferResult read_input(std::span<char> buffer, InputSource source) override;
  WriteResult write_bytes(Stream stream, std::string_view bytes) override;
  bool is_terminal(Stream stream) override { return inner_.is_terminal(stream); }

 private:
  /// Bytes asked of the inner device at most in one read: no more than characters are still
  /// missing, and a read asks for one record at most, so the chunk never limits it.
  static constexpr std::size_t kReadChunk = kConsoleRecordSize;
  /// Characters translated for one inner write; every CP866 character takes three bytes of
  /// UTF-8 or fewer.
  static constexpr std::size_t kWriteChunk = 256;

  void end_process(int status) override { inner_.exit_now(status); }
  WriteResult write_translated(std::string_view bytes);

  ConsoleDevice& inner_;
  const Utf8Streams streams_;
  Utf8Decoder decoder_;
  /// A character decoded beyond the end of the caller's buffer, given first by the next read.
  /// There is at most one: only the byte that cuts an open sequence gives two characters, and
  /// it leaves none open.
  std::optional<char> held_;
  std::array<char, kReadChunk> raw_{};
  std::array<char, 3 * kWriteChunk> encoded_{};
};

}  // namespace thermocheck
