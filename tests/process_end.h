#pragma once

#include <ostream>
#include <string>

namespace thermocheck::end_to_end {

/// How a child process ended: an exit with a status, or a signal.
struct ProcessEnd {
  bool signaled = false;
  int value = 0;  ///< the exit status, or the signal number

  static ProcessEnd exited(int status) { return {false, status}; }
  static ProcessEnd killed_by(int signal) { return {true, signal}; }
  /// Decodes a waitpid status.
  static ProcessEnd from_wait_status(int wait_status);

  friend bool operator==(const ProcessEnd&, const ProcessEnd&) = default;
};

std::string describe(const ProcessEnd& end);
inline void PrintTo(const ProcessEnd& end, std::ostream* os) { *os << describe(end); }

}  // namespace thermocheck::end_to_end
