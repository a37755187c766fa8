#pragma once

#include <array>
#include <cerrno>
#include <cstddef>
#include <string_view>

namespace thermocheck {

/// An errno value and its text.
struct KnownError {
  int error;
  std::string_view text;
};

/// The errno values of the standard C++ library that a write to a file, pipe, terminal or socket
/// can give, with the text of the GNU C library.
inline constexpr std::array kKnownErrors = {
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
