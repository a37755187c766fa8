#include "console/web_device.h"

#include <climits>
#include <cstddef>

#include "console/platform_console.h"
#include "console/utf8_device.h"

// The host's side of the device, written in JavaScript. Each call returns the bytes moved, or
// the errno of the failure negated; the host never moves more than `size` bytes.
extern "C" {
int thermocheck_host_read(char* buffer, int size);
int thermocheck_host_write(int stream, const char* bytes, int size);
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

}  // namespace

TransferResult WebConsoleDevice::read_input(std::span<char> buffer) {
  return outcome(thermocheck_host_read(buffer.data(), host_size(buffer.size())));
}

TransferResult WebConsoleDevice::write_bytes(Stream stream, std::string_view bytes) {
  return outcome(
      thermocheck_host_write(static_cast<int>(stream), bytes.data(), host_size(bytes.size())));
}

bool WebConsoleDevice::is_terminal(Stream stream) {
  return thermocheck_host_is_terminal(static_cast<int>(stream)) != 0;
}

void WebConsoleDevice::exit_now(int status) { thermocheck_host_exit(status); }

ConsoleDevice& platform_console(TextEncoding encoding) {
  static WebConsoleDevice device;
  if (encoding == TextEncoding::cp866) return device;
  // The page's terminal speaks UTF-8 only, so the page always starts the program this way.
  static Utf8ConsoleDevice translated(device);
  return translated;
}

}  // namespace thermocheck
