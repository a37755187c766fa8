#include "device/posix_device.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "device/platform_device.h"
#include "device/transfer_rules.h"

namespace thermocheck {

namespace {

int descriptor(Stream stream) { return static_cast<int>(stream); }

TransferResult outcome(ssize_t count) {
  if (count < 0) return {-1, errno};
  return {static_cast<long>(count), 0};
}

}  // namespace

TransferResult PosixConsoleDevice::read_input(std::span<char> buffer, InputSource /*source*/) {
  return read_when_ready(*this, buffer);
}

WriteResult PosixConsoleDevice::write_bytes(Stream stream, std::string_view bytes) {
  return write_whole(*this, stream, bytes);
}

TransferResult PosixConsoleDevice::raw_read(std::span<char> buffer) {
  return outcome(::read(descriptor(Stream::input), buffer.data(), buffer.size()));
}

TransferResult PosixConsoleDevice::raw_write(Stream stream, std::string_view bytes) {
  return outcome(::write(descriptor(stream), bytes.data(), bytes.size()));
}

int PosixConsoleDevice::wait_ready(Stream stream) {
  // Any readiness will do, an error or a hang-up included: the call made again tells which.
  pollfd ready{.fd = descriptor(stream),
               .events = static_cast<short>(stream == Stream::input ? POLLIN : POLLOUT),
               .revents = 0};
  return ::poll(&ready, 1, -1) < 0 ? errno : 0;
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
