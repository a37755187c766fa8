/*
 * Turns an errno number into fixed English text: a table match is kept as a view of its constant,
 * and other numbers are spelled out in the object's own buffer.
 */
#include "app/error_text.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace thermocheck {

namespace {

constexpr bool numbers_distinct() {
  for (std::size_t i = 0; i < kKnownErrors.size(); ++i) {
    for (std::size_t j = i + 1; j < kKnownErrors.size(); ++j) {
      if (kKnownErrors[i].error == kKnownErrors[j].error) return false;
    }
  }
  return true;
}
static_assert(numbers_distinct(), "each errno value has one text");

constexpr std::string_view kUnknown = "Unknown error ";

}  // namespace

ErrorText::ErrorText(int error) {
  for (const KnownError& known : kKnownErrors) {
    if (known.error == error) {
      known_ = known.text;
      return;
    }
  }
  // With a 32-bit int the longest case is INT_MIN: 14 characters and 11 more make 25 of 32.
  char* const digits = std::copy(kUnknown.begin(), kUnknown.end(), unknown_.data());
  const std::to_chars_result end = std::to_chars(digits, unknown_.data() + unknown_.size(), error);
  unknown_size_ = static_cast<std::size_t>(end.ptr - unknown_.data());
}

}  // namespace thermocheck
