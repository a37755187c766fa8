#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/device.h"

namespace thermocheck::testing {

/// Thrown by FakeConsole::exit_now so a test can see how the run ended.
struct ProcessExited {
  int status;
};

/// Runs `operation` and gives the status the run ended with, or nothing when it returned.
template <typename Operation>
std::optional<int> exit_status_of(Operation&& operation) {
  try {
    std::forward<Operation>(operation)();
  } catch (const ProcessExited& exited) {
    return exited.status;
  }
  return std::nullopt;
}

/// One write call as the program made it.
struct WriteCall {
  Stream stream;
  std::string bytes;
  bool failed = false;
};

/// A scripted console for unit tests: each scripted chunk is what one read returns (a chunk
/// longer than the read's buffer is returned over several reads), every write call is recorded
/// on its own, and the exit throws ProcessExited.
class FakeConsole final : public ConsoleDevice {
 public:
  /// The next read returns these bytes.
  void add_input(std::string chunk) { reads_.push_back({std::move(chunk), 0}); }
  /// The next read fails with `error`.
  void add_read_failure(int error) { reads_.push_back({{}, error}); }
  void set_terminal(Stream stream, bool terminal) { terminals_[stream] = terminal; }
  /// Every later write to `stream` fails with `error` (0 lets them succeed again).
  void fail_writes(Stream stream, int error) { write_errors_[stream] = error; }

  TransferResult read_input(std::span<char> buffer) override;
  TransferResult write_bytes(Stream stream, std::string_view bytes) override;
  bool is_terminal(Stream stream) override { return terminals_[stream]; }
  [[noreturn]] void exit_now(int status) override { throw ProcessExited{status}; }

  const std::vector<WriteCall>& writes() const { return writes_; }
  /// Everything written to `stream`, failed writes left out.
  std::string written(Stream stream) const;
  std::size_t read_calls() const { return read_calls_; }
  /// The sizes of the buffers the reads were given.
  const std::vector<std::size_t>& read_sizes() const { return read_sizes_; }

 private:
  struct ScriptedRead {
    std::string bytes;
    int error;
  };

  std::deque<ScriptedRead> reads_;
  std::map<Stream, bool> terminals_;
  std::map<Stream, int> write_errors_;
  std::vector<WriteCall> writes_;
  std::vector<std::size_t> read_sizes_;
  std::size_t read_calls_ = 0;
};

}  // namespace thermocheck::testing
