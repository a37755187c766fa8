#include "device/transfer_rules.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace thermocheck {

namespace {

bool not_ready(int error) {
#if EWOULDBLOCK != EAGAIN
  if (error == EWOULDBLOCK) return true;
#endif
  return error == EAGAIN;
}

/// 0 once `stream` is ready; an interrupted wait is waited again.
int wait_until_ready(RawConsoleCalls& calls, Stream stream) {
  for (;;) {
    const int error = calls.wait_ready(stream);
    if (error != EINTR) return error;
  }
}

}  // namespace

TransferResult read_when_ready(RawConsoleCalls& calls, std::span<char> buffer) {
  for (;;) {
    const TransferResult result = calls.raw_read(buffer);
    if (result.count >= 0) return result;
    if (result.error == EINTR) continue;
    if (!not_ready(result.error)) return result;
    if (const int error = wait_until_ready(calls, Stream::input); error != 0) return {-1, error};
  }
}

WriteResult write_whole(RawConsoleCalls& calls, Stream stream, std::string_view bytes) {
  std::size_t written = 0;
  for (;;) {
    // The rest as a view of its own: the compiler cannot see here that written stays within
    // bytes, so substr's range check would stay, and bring the exception machinery into the
    // program with it. (Where substr is used, the check folds away.)
    const std::string_view rest(bytes.data() + written, bytes.size() - written);
    const TransferResult result = calls.raw_write(stream, rest);
    if (result.count > 0) {
      written += std::min(static_cast<std::size_t>(result.count), bytes.size() - written);
      if (written == bytes.size()) return WriteResult::done();
      continue;
    }
    // Nothing was to go.
    if (result.count == 0 && written == bytes.size()) return WriteResult::done();
    if (result.count < 0 && result.error == EINTR) continue;
    // A write that moved nothing without a failure is a stream not ready: a Win32 pipe in
    // non-blocking mode answers so when it is full.
    if (result.count < 0 && !not_ready(result.error)) return WriteResult::failed(result.error);
    if (const int error = wait_until_ready(calls, stream); error != 0) {
      return WriteResult::failed(error);
    }
  }
}

}  // namespace thermocheck
