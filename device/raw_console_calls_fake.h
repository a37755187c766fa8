#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/console_device.h"
#include "device/console_device_fake.h"
#include "device/raw_console_calls.h"
#include "device/transfer_rules.h"

namespace thermocheck::testing {

/// What one raw call does in place of its plain success.
struct RawFault {
  enum class Kind {
    none,         ///< the call succeeds
    interrupted,  ///< EINTR, from any call
    not_ready,    ///< EAGAIN from a read or write; the stream stays not ready until a wait
    short_write,  ///< a write moves only `count` bytes (0: nothing, and the stream is full)
    failure,      ///< `error` from a read, write or wait, and from every later call on that stream
  };
  Kind kind = Kind::none;
  long count = 0;
  int error = 0;

  static RawFault interrupt() { return {Kind::interrupted}; }
  static RawFault block() { return {Kind::not_ready}; }
  static RawFault short_by(long moved) { return {Kind::short_write, moved}; }
  static RawFault fail(int error) { return {Kind::failure, 0, error}; }
};

/// The platform's raw calls for tests: standard input is scripted as ScriptedReads, each
/// stream's bytes are recorded, and each call takes the next scripted fault in the order the
/// calls are made (reads, writes and waits alike); with none left every call succeeds.
///
/// It holds what the rules above it must respect: a stream that was not ready answers EAGAIN
/// again until it has been waited for, and a stream that failed (a full disk, a reader that
/// has gone, a wait on it that failed) fails every later call the same way. A short write
/// fault on a read or a wait, and EAGAIN on a wait, are no faults there.
class RawConsoleCallsFake final : public RawConsoleCalls {
 public:
  /// One raw call as it was made.
  struct Call {
    enum class Kind { read, write, wait };
    Kind kind;
    Stream stream;
    std::size_t size;  ///< bytes offered or asked for; 0 for a wait
  };

  void add_input(std::string chunk) { reads_.add(std::move(chunk)); }
  void add_fault(RawFault fault) { faults_.push_back(fault); }

  TransferResult raw_read(std::span<char> buffer) override {
    calls_.push_back({Call::Kind::read, Stream::input, buffer.size()});
    if (const TransferResult refused = refusal(Stream::input); refused.count < 0) return refused;
    return reads_.read(buffer);
  }

  TransferResult raw_write(Stream stream, std::string_view bytes) override {
    calls_.push_back({Call::Kind::write, stream, bytes.size()});
    const RawFault fault = next_fault();
    std::size_t moved = bytes.size();
    if (const TransferResult refused = refusal(stream, fault); refused.count < 0) return refused;
    if (fault.kind == RawFault::Kind::short_write && !bytes.empty()) {
      moved = static_cast<std::size_t>(fault.count) % bytes.size();
      if (moved == 0) state(stream).not_ready = true;
    }
    written_[index(stream)].append(bytes.substr(0, moved));
    return {static_cast<long>(moved), 0};
  }

  int wait_ready(Stream stream) override {
    calls_.push_back({Call::Kind::wait, stream, 0});
    const RawFault fault = next_fault();
    if (fault.kind == RawFault::Kind::interrupted) return EINTR;
    if (fault.kind == RawFault::Kind::failure) {
      state(stream).failure = fault.error;
      return fault.error;
    }
    state(stream).not_ready = false;
    return 0;
  }

  const std::string& written(Stream stream) const { return written_[index(stream)]; }
  const std::vector<Call>& calls() const { return calls_; }
  /// The errno with which `stream` failed for good, 0 while it has not.
  int failure(Stream stream) const { return states_[index(stream)].failure; }

 private:
  struct StreamState {
    bool not_ready = false;
    int failure = 0;
  };

  static std::size_t index(Stream stream) { return static_cast<std::size_t>(stream); }
  StreamState& state(Stream stream) { return states_[index(stream)]; }

  RawFault next_fault() {
    if (faults_.empty()) return {};
    const RawFault fault = faults_.front();
    faults_.pop_front();
    return fault;
  }

  /// A read's fault, taken here.
  TransferResult refusal(Stream stream) { return refusal(stream, next_fault()); }

  /// The failure the call gives, or a count of 0 when it goes ahead.
  TransferResult refusal(Stream stream, const RawFault& fault) {
    StreamState& current = state(stream);
    if (current.failure != 0) return {-1, current.failure};
    if (current.not_ready) return {-1, EAGAIN};
    switch (fault.kind) {
      case RawFault::Kind::interrupted:
        return {-1, EINTR};
      case RawFault::Kind::not_ready:
        current.not_ready = true;
        return {-1, EAGAIN};
      case RawFault::Kind::failure:
        current.failure = fault.error;
        return {-1, fault.error};
      case RawFault::Kind::none:
      case RawFault::Kind::short_write:
        break;
    }
    return {0, 0};
  }

  ScriptedReads<char> reads_;
  std::deque<RawFault> faults_;
  std::array<std::string, 3> written_;
  std::array<StreamState, 3> states_{};
  std::vector<Call> calls_;
};

/// A console device whose reads and writes are the transfer rules over a RawConsoleCallsFake,
/// as the platform devices make them over the real calls; its exit throws ProcessExited.
class RetryingConsoleFake final : public ConsoleDevice {
 public:
  explicit RetryingConsoleFake(RawConsoleCallsFake& calls) : calls_(calls) {}

  void set_terminal(Stream stream, bool terminal) { terminals_[index(stream)] = terminal; }

  TransferResult read_input(std::span<char> buffer, InputSource /*source*/) override {
    ++transfers_;
    return read_when_ready(calls_, buffer);
  }
  WriteResult write_bytes(Stream stream, std::string_view bytes) override {
    ++transfers_;
    return write_whole(calls_, stream, bytes);
  }
  bool is_terminal(Stream stream) override { return terminals_[index(stream)]; }

  /// The reads and writes asked of this device.
  std::size_t transfers() const { return transfers_; }

 private:
  static std::size_t index(Stream stream) { return static_cast<std::size_t>(stream); }
  void end_process(int status) override { throw ProcessExited{status}; }

  RawConsoleCallsFake& calls_;
  std::array<bool, 3> terminals_{};
  std::size_t transfers_ = 0;
};

}  // namespace thermocheck::testing
