/*
 * Finds the text for an errno value by a linear search of a constant table, or else writes
 * "Unknown error " and the number into the object's own array. No locale and no allocation takes
 * part. Which of the two text() returns depends on known_ being empty, so a table entry must not
 * have an empty text.
 */
#include "app/error_text.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstddef>

namespace thermocheck {

namespace {

struct KnownError {
  int error;
  std::string_view text;
};

// The errno values of the standard C++ library that a write to a file, pipe, terminal or socket
// can give, with the text of the GNU C library.
constexpr std::array kKnownErrors = {
    KnownError{ENOSPC, "No space left on device"},
    KnownError{EFBIG, "File too large"},
    KnownError{EPIPE, "Broken pipe"},
    KnownError{EIO, "Input/output error"},
    KnownError{EBADF, "Bad file descriptor"},
    KnownError{EACCES, "Permission denied"},
    KnownError{EPERM, "Operation not permitted"},
    KnownError{EROFS, "Read-only file system"},
    KnownError{EAGAIN, "Resource temporarily unavailable"},
    KnownError{EINTR, "Interrupted system call"},
    KnownError{EINVAL, "Invalid argument"},
    KnownError{EFAULT, "Bad address"},
    KnownError{ENXIO, "No such device or address"},
    KnownError{ENODEV, "No such device"},
    KnownError{ENOMEM, "Cannot allocate memory"},
    KnownError{ENOBUFS, "No buffer space available"},
    KnownError{ECONNRESET, "Connection reset by peer"},
};

constexpr bool numbers_distinct() {
  for (std::size_t i = 0; i < kKnownErrors.size(); ++i) {
    for (std::size_t j = i + 1; j < kKnownErrors.size(); ++j) {
      if (kKnownErrors[i].error == kKnownErrors[j].error) return false;
    }
  }
  return true;
}
// Two names for one number, such as EAGAIN and EWOULDBLOCK on Linux, would stop the build here;
// the search would never reach the later one.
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
  char* const digits = std::copy(kUnknown.begin(), kUnknown.end(), unknown_.data());
  // Cannot run out of room: 14 characters and at most 11 for a 32-bit int make 25 of the 32.
  const std::to_chars_result end = std::to_chars(digits, unknown_.data() + unknown_.size(), error);
  // No NUL is added, so the size alone marks the end: 20 for 123456.
  unknown_size_ = static_cast<std::size_t>(end.ptr - unknown_.data());
}

}  // namespace thermocheck
