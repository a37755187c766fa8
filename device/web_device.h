#pragma once

#include "device/console_device.h"
#include "device/raw_console_calls.h"

namespace thermocheck {

/// The console of the WebAssembly program: every raw call goes to the JavaScript host the
/// module was linked with, and the transfer rules complete each transfer over them. Under node
/// (web_device_node.js) that is the process's own descriptors 0, 1 and 2, read and written as
/// raw bytes; on the page (web_device_page.js) it is the terminal view, whose reads wait for a
/// typed line without blocking the page.
class WebConsoleDevice final : public ConsoleDevice, private RawConsoleCalls {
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
