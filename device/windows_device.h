#pragma once

#include <array>

#include "device/console_device.h"
#include "device/raw_console_calls.h"
#include "device/utf16_line_reader.h"

namespace thermocheck {

/// The console of the running process on Windows, through the three standard handles.
///
/// A handle on which GetConsoleMode succeeds is a console: its text goes through the wide
/// console API (WriteConsoleW, ReadConsoleW) as UTF-16, so the Russian texts show whatever the
/// console's code page is, and that code page is never changed. Any other handle (a file, a
/// pipe) carries the raw CP866 bytes through ReadFile and WriteFile. Reads from a file or pipe
/// and all writes go through the transfer rules, whose wait is a short sleep: a pipe in
/// non-blocking mode offers nothing to wait on. The exit is ExitProcess.
class WindowsConsoleDevice final : public ConsoleDevice,
                                   private Utf16Source,
                                   private RawConsoleCalls {
 public:
  WindowsConsoleDevice();

  TransferResult read_input(std::span<char> buffer, InputSource source) override;
  WriteResult write_bytes(Stream stream, std::string_view bytes) override;
  bool is_terminal(Stream stream) override;

 private:
  [[noreturn]] void end_process(int status) override;
  /// One standard handle (a Win32 HANDLE) and whether it is a console, asked once.
  struct StandardHandle {
    void* handle = nullptr;
    bool console = false;
  };

  TransferResult read_units(std::span<char16_t> units) override;
  TransferResult raw_read(std::span<char> buffer) override;
  TransferResult raw_write(Stream stream, std::string_view bytes) override;
  int wait_ready(Stream stream) override;
  const StandardHandle& standard(Stream stream) const;

  std::array<StandardHandle, 3> handles_;
  Utf16LineReader typed_lines_{*this};
};

}  // namespace thermocheck
