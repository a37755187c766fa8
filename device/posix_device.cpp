#include "device/posix_device.h"

#include <unistd.h>

#include <cerrno>

#include "device/platform_device.h"

namespace thermocheck {

namespace {

int descriptor(Stream stream) { return static_cast<int>(stream); }

TransferResult outcome(ssize_t count) {
  if (count < 0) return {-1, errno};
  return {static_cast<long>(count), 0};
}

}  // namespace

TransferResult PosixConsoleDevice::read_input(std::span<char> buffer, InputSource /*source*/) {
  return outcome(::read(descriptor(Stream::input), buffer.data(), buffer.size()));
}

TransferResult PosixConsoleDevice::write_bytes(Stream stream, std::string_view bytes) {
  return outcome(::write(descriptor(stream), bytes.data(), bytes.size()));
}

bool PosixConsoleDevice::is_terminal(Stream stream) { return ::isatty(descriptor(stream)) == 1; }

void PosixConsoleDevice::end_process(int status) { ::_exit(status); }

namespace {

// Constant-initialised: it holds no state.
constinit PosixConsoleDevice process_console;

}  // namespace

ConsoleDevice& platform_device() { return process_console; }

Utf8Streams utf8_translated_streams(ConsoleDevice& /*platform*/) { return {}; }

}  // namespace thermocheck
