#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "device/console_device.h"

namespace thermocheck::testing {

/// Thrown by ConsoleDeviceFake's exit so a test can see how the run ended.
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

/// Reads as a console hands them over: each scripted chunk is what one read returns (a chunk
/// longer than the read's buffer comes over several reads), a scripted failure fails one read,
/// and with nothing left the input has ended. Units are bytes, or UTF-16 units for the wide
/// console API.
template <typename Unit>
class ScriptedReads {
 public:
  void add(std::basic_string<Unit> chunk) { chunks_.push_back({std::move(chunk), 0}); }
  void add_failure(int error) { chunks_.push_back({{}, error}); }

  TransferResult read(std::span<Unit> buffer) {
    sizes_.push_back(buffer.size());
    if (chunks_.empty()) return handed({0, 0}, false);  // the end of the input
    Chunk& next = chunks_.front();
    if (next.error != 0) {
      const int error = next.error;
      chunks_.pop_front();
      return handed({-1, error}, false);
    }
    const std::size_t count = std::min(buffer.size(), next.units.size());
    std::copy_n(next.units.begin(), count, buffer.begin());
    const bool line_end = count > 0 && buffer[count - 1] == Unit('\n');
    next.units.erase(0, count);
    if (next.units.empty()) chunks_.pop_front();
    return handed({static_cast<long>(count), 0}, line_end);
  }

  /// What one read handed over.
  struct Handed {
    TransferResult result;
    bool line_end;  ///< its last unit is LF
  };

  /// The sizes of the buffers the reads were given, one for each read.
  const std::vector<std::size_t>& sizes() const { return sizes_; }
  /// What each read returned, one for each read.
  const std::vector<Handed>& results() const { return results_; }

 private:
  struct Chunk {
    std::basic_string<Unit> units;
    int error;
  };
  TransferResult handed(TransferResult result, bool line_end) {
    results_.push_back({result, line_end});
    return result;
  }
  std::deque<Chunk> chunks_;
  std::vector<std::size_t> sizes_;
  std::vector<Handed> results_;
};

/// One write call as the program made it.
struct WriteCall {
  Stream stream;
  std::string bytes;     ///< the bytes the call was given
  std::size_t sent = 0;  ///< how many of them went out: all of them unless the call failed
};

/// A scripted console for unit tests: its reads are ScriptedReads of bytes, every write call is
/// recorded on its own, and the exit throws ProcessExited. Like every device, a write either
/// takes all its bytes or fails with an errno.
class ConsoleDeviceFake final : public ConsoleDevice {
 public:
  /// The next read returns these bytes.
  void add_input(std::string chunk) { reads_.add(std::move(chunk)); }
  /// The next read fails with `error`.
  void add_read_failure(int error) { reads_.add_failure(error); }
  void set_terminal(Stream stream, bool terminal) { terminals_[stream] = terminal; }
  /// Every later write to `stream` fails with `error` (0 lets them succeed again).
  void fail_writes(Stream stream, int error) { write_errors_[stream] = error; }
  /// The next write to `stream` not yet scripted goes out whole.
  void pass_write(Stream stream) { scripted_writes_[stream].push_back({}); }
  /// The next write to `stream` not yet scripted sends its first `sent` bytes (all there are,
  /// if fewer) and then fails with `error`.
  void fail_write_after(Stream stream, std::size_t sent, int error) {
    scripted_writes_[stream].push_back({sent, error});
  }

  TransferResult read_input(std::span<char> buffer, InputSource source) override {
    sources_.push_back(source);
    return reads_.read(buffer);
  }
  WriteResult write_bytes(Stream stream, std::string_view bytes) override {
    ScriptedWrite next{.sent = 0, .error = write_errors_[stream]};
    if (std::deque<ScriptedWrite>& scripted = scripted_writes_[stream]; !scripted.empty()) {
      next = scripted.front();
      scripted.pop_front();
    }
    if (next.error == 0) {
      writes_.push_back({stream, std::string(bytes), bytes.size()});
      return WriteResult::done();
    }
    writes_.push_back({stream, std::string(bytes), std::min(next.sent, bytes.size())});
    return WriteResult::failed(next.error);
  }
  bool is_terminal(Stream stream) override { return terminals_[stream]; }

  const std::vector<WriteCall>& writes() const { return writes_; }
  /// Every byte that went out to `stream`, in order.
  std::string written(Stream stream) const {
    std::string all;
    for (const WriteCall& call : writes_) {
      if (call.stream == stream) all.append(call.bytes, 0, call.sent);
    }
    return all;
  }
  std::size_t read_calls() const { return reads_.sizes().size(); }
  /// The sizes of the buffers the reads were given.
  const std::vector<std::size_t>& read_sizes() const { return reads_.sizes(); }
  /// The source each read was told it reads from.
  const std::vector<InputSource>& read_sources() const { return sources_; }
  /// Whether every read offered what was left of its record: all 132 bytes, except after a
  /// read from a file or pipe that came back short inside a line, where the next read offers
  /// the rest of that read's buffer.
  bool reads_offered_room_left() const {
    std::size_t room = kConsoleRecordSize;
    for (std::size_t i = 0; i < read_sizes().size(); ++i) {
      if (read_sizes()[i] != room) return false;
      const auto& [result, line_end] = reads_.results()[i];
      const bool short_inside_a_line = sources_[i] != InputSource::terminal && result.count > 0 &&
                                       static_cast<std::size_t>(result.count) < room && !line_end;
      room =
          short_inside_a_line ? room - static_cast<std::size_t>(result.count) : kConsoleRecordSize;
    }
    return true;
  }

 private:
  void end_process(int status) override { throw ProcessExited{status}; }

  ScriptedReads<char> reads_;
  std::vector<InputSource> sources_;
  std::map<Stream, bool> terminals_;
  std::map<Stream, int> write_errors_;
  /// A scripted write: whole when `error` is 0, else `sent` bytes and the failure.
  struct ScriptedWrite {
    std::size_t sent = 0;
    int error = 0;
  };
  std::map<Stream, std::deque<ScriptedWrite>> scripted_writes_;
  std::vector<WriteCall> writes_;
};

}  // namespace thermocheck::testing
