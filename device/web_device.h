#pragma once

#include "device/console_device.h"

namespace thermocheck {

/// The console of the WebAssembly program: every call goes to the JavaScript host the module
/// was linked with. Under node (web_device_node.js) that is the process's own descriptors 0, 1
/// and 2, read and written as raw bytes; on the page (web_device_page.js) it is the terminal
/// view, whose reads wait for a typed line without blocking the page.
class WebConsoleDevice final : public ConsoleDevice {
 public:
  TransferResult read_input(std::span<char> buffer, InputSource source) override;
  TransferResult write_bytes(Stream stream, std::string_view bytes) override;
  bool is_terminal(Stream stream) override;

 private:
  [[noreturn]] void end_process(int status) override;
};

}  // namespace thermocheck
