#include "app/message_writer.h"

#include <algorithm>
#include <cstddef>

namespace thermocheck {

void MessageWriter::add(std::string_view text) {
  while (!text.empty() && result_.ok()) {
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

WriteResult MessageWriter::finish() {
  if (size_ > 0 && result_.ok()) write_all({buffer_.data(), size_});
  size_ = 0;
  return result_;
}

void MessageWriter::write_all(std::string_view bytes) {
  // The device waits out interruptions and completes short system writes itself, so one call
  // moves everything or names the failure after which nothing more will go.
  result_ = device_.write_bytes(stream_, bytes);
}

}  // namespace thermocheck
