/*
 * Records each write together with its outcome, so that a test can join what one stream received.
 */
#include "console/fake_console.h"

namespace thermocheck::testing {

TransferResult FakeConsole::write_bytes(Stream stream, std::string_view bytes) {
  // A stream with no scripted failure gets a zero entry here, which means success.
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
