/*
 * Turns a waitpid status into a ProcessEnd, and a ProcessEnd into text for messages.
 */
#include "tests/process_end.h"

#include <sys/wait.h>

#include <cstring>

namespace thermocheck::end_to_end {

ProcessEnd ProcessEnd::from_wait_status(int wait_status) {
  if (WIFSIGNALED(wait_status)) return killed_by(WTERMSIG(wait_status));
  // Whatever is not a signal counts as an exit, so the status must come from a child that has
  // ended.
  return exited(WEXITSTATUS(wait_status));
}

std::string describe(const ProcessEnd& end) {
  if (end.signaled)
    return "signal " + std::to_string(end.value) + " (" + strsignal(end.value) + ")";
  return "exit " + std::to_string(end.value);
}

}  // namespace thermocheck::end_to_end
