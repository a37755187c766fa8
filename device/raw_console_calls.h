#pragma once

#include <span>
#include <string_view>

#include "device/console_device.h"

namespace thermocheck {

/// The platform's own calls on the console streams, each made exactly once: one read(2),
/// write(2) or poll(2), or their Win32 counterparts. They may be interrupted, find a stream
/// not ready or move fewer bytes than asked; transfer_rules.h waits those out above them.
class RawConsoleCalls {
 public:
  /// One read of standard input: the bytes moved, 0 at the end, or -1 and the errno.
  virtual TransferResult raw_read(std::span<char> buffer) = 0;
  /// One write to standard output or standard error: the bytes moved (perhaps fewer than
  /// given), or -1 and the errno.
  virtual TransferResult raw_write(Stream stream, std::string_view bytes) = 0;
  /// Blocks until `stream` can be read (standard input) or written: 0, or the errno of a wait
  /// that failed.
  virtual int wait_ready(Stream stream) = 0;

 protected:
  RawConsoleCalls() = default;
  RawConsoleCalls(const RawConsoleCalls&) = default;
  RawConsoleCalls& operator=(const RawConsoleCalls&) = default;
  ~RawConsoleCalls() = default;
};

}  // namespace thermocheck
