#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace thermocheck {

/// The English description of an errno value, as the C library gives it in the "C" locale,
/// for the failures a write can end with; whatever locale the process runs in, the message
/// reads the same. Any other number is "Unknown error N".
class ErrorText {
 public:
  explicit ErrorText(int error);

  std::string_view text() const {
    return known_.empty() ? std::string_view(unknown_.data(), unknown_size_) : known_;
  }

 private:
  std::string_view known_;
  /// "Unknown error " and the digits of an int with its sign.
  std::array<char, 32> unknown_{};
  std::size_t unknown_size_ = 0;
};

}  // namespace thermocheck
