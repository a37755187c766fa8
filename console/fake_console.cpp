#include "console/fake_console.h"

#include <algorithm>

namespace thermocheck::testing {

TransferResult FakeConsole::read_input(std::span<char> buffer) {
  ++read_calls_;
  read_sizes_.push_back(buffer.size());
  if (reads_.empty()) return {0, 0};  // the end of the input
  ScriptedRead& next = reads_.front();
  if (next.error != 0) {
    const int error = next.error;
    reads_.pop_front();
    return {-1, error};
  }
  const std::size_t count = std::min(buffer.size(), next.bytes.size());
  std::copy_n(next.bytes.begin(), count, buffer.begin());
  next.bytes.erase(0, count);
  if (next.bytes.empty()) reads_.pop_front();
  return {static_cast<long>(count), 0};
}

TransferResult FakeConsole::write_bytes(Stream stream, std::string_view bytes) {
  const int error = write_errors_[stream];
  writes_.push_back({stream, std::string(bytes), error != 0});
  if (error != 0) return {-1, error};
  return {static_cast<long>(bytes.size()), 0};
}

std::string FakeConsole::written(Stream stream) const {
  std::string all;
  for (const WriteCall& call : writes_) {
    if (call.stream == stream && !call.failed) all += call.bytes;
  }
  return all;
}

}  // namespace thermocheck::testing
