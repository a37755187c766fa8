#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace thermocheck {

/// The three console streams, by their file descriptors.
enum class Stream { input = 0, output = 1, error = 2 };

/// What one read or write call did: the bytes moved, or -1 and the errno of the failure.
struct TransferResult {
  long count = 0;
  int error = 0;
};

/// The program's one seam to the platform: every console read, write, terminal test and the
/// process exit go through it, so that tests can script the input, record each write call on
/// its own and see the exit status.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  /// One read of standard input into `buffer`.
  virtual TransferResult read_input(std::span<char> buffer) = 0;
  /// One write of `bytes` to standard output or standard error.
  virtual TransferResult write_bytes(Stream stream, std::string_view bytes) = 0;
  virtual bool is_terminal(Stream stream) = 0;
  /// Ends the process at once with `status`; nothing is flushed or run on the way out.
  [[noreturn]] virtual void exit_now(int status) = 0;
};

}  // namespace thermocheck
