#include <climits>
#include <cstddef>

#include "device/platform_device.h"
#include "device/raw_calls_device.h"

// The host's side of the device, written in JavaScript. A read or write is one call on the
// stream and returns the bytes moved (perhaps fewer than asked, never more), or the errno of
// the failure negated; the wait returns 0 once the stream may be ready, or an errno.
extern "C" {
int thermocheck_host_read(char* buffer, int size);
int thermocheck_host_write(int stream, const char* bytes, int size);
int thermocheck_host_wait(int stream);
int thermocheck_host_is_terminal(int stream);
[[noreturn]] void thermocheck_host_exit(int status);
}

namespace thermocheck {

namespace {

TransferResult outcome(int count) {
  if (count < 0) return {-1, -count};
  return {count, 0};
}

/// A span's size as the host's int; no console buffer comes near the limit.
int host_size(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

/// The console of the WebAssembly program: every raw call goes to the JavaScript host the
/// module was linked with. Under node (web_device_node.js) that is the process's own
/// descriptors 0, 1 and 2, read and written as raw bytes; on the page (web_device_page.js) it
/// is the terminal view, whose reads wait for a typed line without blocking the page.
class WebConsoleDevice final : public RawCallsDevice {
 public:
  bool is_terminal(Stream stream) override {
    return thermocheck_host_is_terminal(static_cast<int>(stream)) != 0;
  }

 private:
  [[noreturn]] void end_process(int status) override { thermocheck_host_exit(status); }

  TransferResult raw_read(std::span<char> buffer) override {
    return outcome(thermocheck_host_read(buffer.data(), host_size(buffer.size())));
  }

  TransferResult raw_write(Stream stream, std::string_view bytes) override {
    return outcome(
        thermocheck_host_write(static_cast<int>(stream), bytes.data(), host_size(bytes.size())));
  }

  int wait_ready(Stream stream) override { return thermocheck_host_wait(static_cast<int>(stream)); }
};

// Constant-initialised: it holds no state.
constinit WebConsoleDevice process_console;

}  // namespace

ConsoleDevice& platform_device() { return process_console; }

// The page speaks UTF-8 only, so the page always starts the program with --utf-8.
Utf8Streams utf8_translated_streams(ConsoleDevice& /*platform*/) { return {}; }

}  // namespace thermocheck
