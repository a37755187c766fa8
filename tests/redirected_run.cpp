#include "tests/redirected_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/program_command.h"
#include "tests/scratch_file.h"

namespace thermocheck::end_to_end {
namespace {

/// Waits for the child, killing it once the time is up so a hung program fails the test
/// instead of the whole suite.
ProcessEnd wait_with_timeout(pid_t child, int timeout_seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return ProcessEnd::from_wait_status(status);
    if (done < 0) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      throw std::runtime_error("the program did not end within the time limit");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

RedirectedRun run(std::string_view input, const std::vector<std::string>& arguments, int output_fd,
                  int timeout_seconds) {
  const ProgramCommand command(arguments);
  const ScratchFile input_file(input);
  const ScratchFile output_file;
  const ScratchFile error_file;
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Only async-signal-safe calls from here to exec.
    const int in = open(input_file.path().c_str(), O_RDONLY);
    const int out = output_fd >= 0 ? output_fd : open(output_file.path().c_str(), O_WRONLY);
    const int err = open(error_file.path().c_str(), O_WRONLY);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) {
      _exit(126);
    }
    if (output_fd == kClosedOutput && close(1) != 0) _exit(126);
    command.exec();
    _exit(127);
  }
  RedirectedRun result;
  result.end = wait_with_timeout(child, timeout_seconds);
  if (output_fd < 0) result.output = output_file.contents();
  result.errors = error_file.contents();
  return result;
}

}  // namespace

RedirectedRun run_redirected(std::string_view input, int timeout_seconds) {
  return run(input, {}, -1, timeout_seconds);
}

RedirectedRun run_redirected(std::string_view input, const std::vector<std::string>& arguments,
                             int timeout_seconds) {
  return run(input, arguments, -1, timeout_seconds);
}

RedirectedRun run_redirected_to(std::string_view input, int output_fd, int timeout_seconds) {
  return run(input, {}, output_fd, timeout_seconds);
}

RedirectedRun run_redirected_to(std::string_view input, int output_fd,
                                const std::vector<std::string>& arguments, int timeout_seconds) {
  return run(input, arguments, output_fd, timeout_seconds);
}

}  // namespace thermocheck::end_to_end
