#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <limits>

#include "device/platform_device.h"
#include "device/raw_calls_device.h"
#include "device/utf16_line_reader.h"
#include "text/cp866_table.h"

namespace thermocheck {

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "the wide console API speaks UTF-16");

/// UTF-16 units one WriteConsoleW takes: more than the longest record or the usage text.
constexpr std::size_t kConsoleUnitsPerWrite = 2048;
static_assert(kConsoleUnitsPerWrite > kConsoleRecordSize);

/// The errno that a POSIX write or read would give for a failure with `error`, so that the
/// output code maps it to the same report: a full disk or too large a file to F6422; a
/// refused, invalid, write-protected or closed handle, and anything else, to F6421.
int errno_of(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_TOO_LARGE:
      return EFBIG;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:  // to a write: the reader of the pipe has gone
    case ERROR_PIPE_NOT_CONNECTED:
      return EPIPE;
    default:
      return EIO;
  }
}

TransferResult failure() { return {-1, errno_of(GetLastError())}; }

/// Every transfer of this program is far below the DWORD range.
DWORD dword_size(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

DWORD standard_handle_id(Stream stream) {
  switch (stream) {
    case Stream::input:
      return STD_INPUT_HANDLE;
    case Stream::output:
      return STD_OUTPUT_HANDLE;
    case Stream::error:
      return STD_ERROR_HANDLE;
  }
  return STD_ERROR_HANDLE;
}

/// The console of the running process on Windows, through the three standard handles.
///
/// A handle on which GetConsoleMode succeeds is a console: its text goes through the wide
/// console API (WriteConsoleW, ReadConsoleW) as UTF-16, so the Russian texts show whatever the
/// console's code page is, and that code page is never changed. Any other handle (a file, a
/// pipe) carries the raw CP866 bytes through ReadFile and WriteFile. The transfer rules' wait
/// is a short sleep: a pipe in non-blocking mode offers nothing to wait on. The exit is
/// ExitProcess.
class WindowsConsoleDevice final : public RawCallsDevice, private Utf16Source {
 public:
  WindowsConsoleDevice();

  bool is_terminal(Stream stream) override;

 private:
  /// One standard handle (a Win32 HANDLE) and whether it is a console, asked once.
  struct StandardHandle {
    void* handle = nullptr;
    bool console = false;
  };

  [[noreturn]] void end_process(int status) override;
  TransferResult raw_read(std::span<char> buffer) override;
  TransferResult raw_write(Stream stream, std::string_view bytes) override;
  int wait_ready(Stream stream) override;
  TransferResult read_units(std::span<char16_t> units) override;
  const StandardHandle& standard(Stream stream) const;

  std::array<StandardHandle, 3> handles_;
  Utf16LineReader typed_lines_{*this};
};

WindowsConsoleDevice::WindowsConsoleDevice() {
  for (const Stream stream : {Stream::input, Stream::output, Stream::error}) {
    StandardHandle& standard = handles_[static_cast<std::size_t>(stream)];
    standard.handle = GetStdHandle(standard_handle_id(stream));
    DWORD mode = 0;
    standard.console = GetConsoleMode(standard.handle, &mode) != 0;
  }
}

const WindowsConsoleDevice::StandardHandle& WindowsConsoleDevice::standard(Stream stream) const {
  return handles_[static_cast<std::size_t>(stream)];
}

bool WindowsConsoleDevice::is_terminal(Stream stream) { return standard(stream).console; }

// A console hands over a typed line through the UTF-16 line reader, whose failures are none
// that the transfer rules wait out, so the rules pass its result on as it is.
TransferResult WindowsConsoleDevice::raw_read(std::span<char> buffer) {
  if (standard(Stream::input).console) return typed_lines_.read(buffer);
  DWORD count = 0;
  if (ReadFile(standard(Stream::input).handle, buffer.data(), dword_size(buffer.size()), &count,
               nullptr) == 0) {
    // A pipe whose writer has closed it is at its end, as a file is.
    if (GetLastError() == ERROR_BROKEN_PIPE) return {0, 0};
    // A pipe in non-blocking mode (PIPE_NOWAIT) that holds nothing yet.
    if (GetLastError() == ERROR_NO_DATA) return {-1, EAGAIN};
    return failure();
  }
  return {static_cast<long>(count), 0};
}

int WindowsConsoleDevice::wait_ready(Stream /*stream*/) {
  Sleep(1);
  return 0;
}

TransferResult WindowsConsoleDevice::read_units(std::span<char16_t> units) {
  HANDLE console = standard(Stream::input).handle;
  for (;;) {
    DWORD count = 0;
    SetLastError(ERROR_SUCCESS);
    const BOOL done =
        ReadConsoleW(console, units.data(), dword_size(units.size()), &count, nullptr);
    // Ctrl-C or Ctrl-Break cancels the read with nothing read, while the console's default
    // handler ends the process on a thread of its own. The read is taken up again rather than
    // mistaken for the end of the input, so the interrupt ends the run without a report.
    if (count == 0 && GetLastError() == ERROR_OPERATION_ABORTED) {
      Sleep(1);
      continue;
    }
    if (done == 0) return failure();
    return {static_cast<long>(count), 0};
  }
}

// A pipe in non-blocking mode takes what fits and counts it, perhaps nothing at all.
TransferResult WindowsConsoleDevice::raw_write(Stream stream, std::string_view bytes) {
  const StandardHandle& target = standard(stream);
  if (!target.console) {
    DWORD count = 0;
    if (WriteFile(target.handle, bytes.data(), dword_size(bytes.size()), &count, nullptr) == 0) {
      return failure();
    }
    return {static_cast<long>(count), 0};
  }
  // One CP866 byte is one UTF-16 unit, so the units written are the bytes written. The units
  // are made in a buffer on the stack, which holds any record and the usage text, so that
  // such a text is one WriteConsoleW; a longer one goes in pieces of that size.
  std::array<char16_t, kConsoleUnitsPerWrite> units{};
  long written = 0;
  while (!bytes.empty()) {
    const std::size_t size = std::min(bytes.size(), units.size());
    std::transform(
        bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), units.begin(),
        [](char byte) {
          return static_cast<char16_t>(cp866_to_unicode(static_cast<unsigned char>(byte)));
        });
    DWORD count = 0;
    if (WriteConsoleW(target.handle, units.data(), dword_size(size), &count, nullptr) == 0) {
      // What went before was written: that is a short write; a failure only with nothing done.
      return written > 0 ? TransferResult{written, 0} : failure();
    }
    written += static_cast<long>(count);
    if (count < size) break;
    bytes.remove_prefix(size);
  }
  return {written, 0};
}

void WindowsConsoleDevice::end_process(int status) { ExitProcess(static_cast<UINT>(status)); }

// Made before main, when the standard handles are looked up once.
WindowsConsoleDevice process_console;

}  // namespace

ConsoleDevice& platform_device() { return process_console; }

// A console shows and reads Unicode already; only a redirected stream carries UTF-8.
Utf8Streams utf8_translated_streams(ConsoleDevice& platform) {
  return {.input = !platform.is_terminal(Stream::input),
          .output = !platform.is_terminal(Stream::output)};
}

}  // namespace thermocheck
