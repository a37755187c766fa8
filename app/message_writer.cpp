#include "app/message_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace thermocheck {

void MessageWriter::add(std::string_view text) {
  while (!text.empty() && error_ == 0) {
    if (size_ == buffer_.size()) {
      write_all({buffer_.data(), size_});
      size_ = 0;
      continue;
    }
    const std::size_t count = std::min(text.size(), buffer_.size() - size_);
    std::copy_n(text.begin(), count, buffer_.begin() + static_cast<std::ptrdiff_t>(size_));
    size_ += count;
    text.remove_prefix(count);
  }
}

int MessageWriter::finish() {
  if (size_ > 0 && error_ == 0) write_all({buffer_.data(), size_});
  size_ = 0;
  return error_;
}

void MessageWriter::write_all(std::string_view bytes) {
  // The device waits out interruptions and completes short system writes itself, so one call
  // moves everything or nothing more will go. A device that takes less without a failure is,
  // like a write that moves no byte, one that cannot be completed: a full device.
  const TransferResult result = device_.write_bytes(stream_, bytes);
  if (result.count < 0) {
    error_ = result.error != 0 ? result.error : EIO;
  } else if (static_cast<std::size_t>(result.count) < bytes.size()) {
    error_ = ENOSPC;
  }
}

}  // namespace thermocheck
