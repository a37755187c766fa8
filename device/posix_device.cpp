#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "device/platform_device.h"
#include "device/raw_calls_device.h"

namespace thermocheck {

namespace {

int descriptor(Stream stream) { return static_cast<int>(stream); }

TransferResult outcome(ssize_t count) {
  if (count < 0) return {-1, errno};
  return {static_cast<long>(count), 0};
}

/// The console of the running process: read(2) on descriptor 0, write(2) on 1 and 2, poll(2)
/// for the wait, isatty(3) for the terminal test and _exit(2) for the exit.
class PosixConsoleDevice final : public RawCallsDevice {
 public:
  bool is_terminal(Stream stream) override { return ::isatty(descriptor(stream)) == 1; }

 private:
  [[noreturn]] void end_process(int status) override { ::_exit(status); }

  TransferResult raw_read(std::span<char> buffer) override {
    return outcome(::read(descriptor(Stream::input), buffer.data(), buffer.size()));
  }

  TransferResult raw_write(Stream stream, std::string_view bytes) override {
    return outcome(::write(descriptor(stream), bytes.data(), bytes.size()));
  }

  int wait_ready(Stream stream) override {
    // Any readiness will do, an error or a hang-up included: the call made again tells which.
    pollfd ready{.fd = descriptor(stream),
                 .events = static_cast<short>(stream == Stream::input ? POLLIN : POLLOUT),
                 .revents = 0};
    return ::poll(&ready, 1, -1) < 0 ? errno : 0;
  }
};

// Constant-initialised: it holds no state.
constinit PosixConsoleDevice process_console;

}  // namespace

ConsoleDevice& platform_device() { return process_console; }

Utf8Streams utf8_translated_streams(ConsoleDevice& /*platform*/) { return {}; }

}  // namespace thermocheck
