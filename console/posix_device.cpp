/*
 * Passes console reads, writes, the terminal test and the exit straight to the POSIX calls, and
 * turns each transfer's result into a count with an error number.
 */
#include "console/posix_device.h"

#include <unistd.h>

#include <cerrno>

#include "console/platform_console.h"
#include "console/utf8_device.h"

namespace thermocheck {

namespace {

// Stream's enumerator values serve directly as descriptor numbers, so renumbering them would
// redirect the traffic.
int descriptor(Stream stream) { return static_cast<int>(stream); }

TransferResult outcome(ssize_t count) {
  // errno is taken here at once, before another call can overwrite it.
  if (count < 0) return {-1, errno};
  return {static_cast<long>(count), 0};
}

}  // namespace

TransferResult PosixConsoleDevice::read_input(std::span<char> buffer) {
  return outcome(::read(descriptor(Stream::input), buffer.data(), buffer.size()));
}

TransferResult PosixConsoleDevice::write_bytes(Stream stream, std::string_view bytes) {
  return outcome(::write(descriptor(stream), bytes.data(), bytes.size()));
}

bool PosixConsoleDevice::is_terminal(Stream stream) { return ::isatty(descriptor(stream)) == 1; }

// _exit runs no atexit handlers or static destructors and flushes no stdio buffers.
void PosixConsoleDevice::exit_now(int status) { ::_exit(status); }

ConsoleDevice& platform_console(TextEncoding encoding) {
  static PosixConsoleDevice device;
  if (encoding == TextEncoding::cp866) return device;
  static Utf8ConsoleDevice translated(device);
  return translated;
}

}  // namespace thermocheck
