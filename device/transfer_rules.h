#pragma once

#include <span>
#include <string_view>

#include "device/console_device.h"
#include "device/raw_console_calls.h"

namespace thermocheck {

// How the console waits out what is only for now: a call interrupted by a signal (EINTR) is
// made again; a stream that is not ready (EAGAIN or EWOULDBLOCK, as a descriptor left in
// non-blocking mode gives, or a write that moved nothing) is waited for and the call made
// again; a write that moved part of its bytes goes on with the rest. When nothing of that kind
// happens, every transfer is exactly one raw call.

/// One read of standard input: its bytes, 0 at the end of the input, or -1 and the errno of a
/// failure that waiting cannot mend. A short read is what the source has and is handed over.
TransferResult read_when_ready(RawConsoleCalls& calls, std::span<char> buffer);

/// Writes every one of `bytes` to `stream`, or gives the failure that stopped the write, with
/// the bytes before it already gone out.
WriteResult write_whole(RawConsoleCalls& calls, Stream stream, std::string_view bytes);

}  // namespace thermocheck
