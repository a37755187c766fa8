#pragma once

#include "device/console_device.h"

namespace thermocheck {

/// The console of the running process: read(2) on descriptor 0, write(2) on 1 and 2,
/// isatty(3) for the terminal test and _exit(2) for the exit.
class PosixConsoleDevice final : public ConsoleDevice {
 public:
  TransferResult read_input(std::span<char> buffer, InputSource source) override;
  TransferResult write_bytes(Stream stream, std::string_view bytes) override;
  bool is_terminal(Stream stream) override;

 private:
  [[noreturn]] void end_process(int status) override;
};

}  // namespace thermocheck
