#pragma once

#include "device/console_device.h"
#include "device/raw_console_calls.h"

namespace thermocheck {

/// The console of the running process: read(2) on descriptor 0, write(2) on 1 and 2, each
/// under the transfer rules with poll(2) as their wait, isatty(3) for the terminal test and
/// _exit(2) for the exit.
class PosixConsoleDevice final : public ConsoleDevice, private RawConsoleCalls {
 public:
  TransferResult read_input(std::span<char> buffer, InputSource source) override;
  WriteResult write_bytes(Stream stream, std::string_view bytes) override;
  bool is_terminal(Stream stream) override;

 private:
  [[noreturn]] void end_process(int status) override;
  TransferResult raw_read(std::span<char> buffer) override;
  TransferResult raw_write(Stream stream, std::string_view bytes) override;
  int wait_ready(Stream stream) override;
};

}  // namespace thermocheck
