#pragma once

#include <span>
#include <string_view>

#include "device/console_device.h"
#include "device/raw_console_calls.h"
#include "device/transfer_rules.h"

namespace thermocheck {

/// A platform's console device, made of its raw calls: every read and write is completed by
/// the transfer rules over them. A platform supplies the raw read and write, the wait, the
/// terminal test and the exit; it cannot take a transfer past the rules.
class RawCallsDevice : public ConsoleDevice, private RawConsoleCalls {
 public:
  TransferResult read_input(std::span<char> buffer, InputSource /*source*/) final {
    return read_when_ready(*this, buffer);
  }
  WriteResult write_bytes(Stream stream, std::string_view bytes) final {
    return write_whole(*this, stream, bytes);
  }
};

}  // namespace thermocheck
